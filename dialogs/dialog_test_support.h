// Driving modal dialogs from a test: a modal loop blocks the test until the
// dialog closes, so the test queues steps that run from inside that loop,
// each once the dialog it expects is the active modal window.
#pragma once

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <ostream>

#include "platform/cstring.h"

class ModalDriver {
 public:
  ModalDriver() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
  }
  ~ModalDriver() { timer_.stop(); }

  // Queues a step that acts on the next active modal widget of type W.
  template <typename W>
  ModalDriver& When(std::function<void(W*)> act) {
    steps_.push_back([act](QWidget* modal) {
      W* widget = dynamic_cast<W*>(modal);
      if (!widget) return false;
      act(widget);
      return true;
    });
    return *this;
  }

  // True when every queued step has run.
  bool Done() const { return steps_.empty() && !timedOut_; }

 private:
  void Poll() {
    if (steps_.empty()) return;
    if (++ticks_ > kMaxTicks) {
      // A dialog that never came (or never left): close every modal window
      // so that the test ends and reports the steps that did not run.
      timedOut_ = true;
      while (QWidget* modal = QApplication::activeModalWidget()) modal->close();
      return;
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || busy_) return;
    if (!modal->isActiveWindow()) {
      // The offscreen platform has no window manager to activate a dialog
      // that opens over another one.
      modal->activateWindow();
      return;
    }
    busy_ = true;
    if (steps_.front()(modal)) steps_.pop_front();
    busy_ = false;
  }

  static constexpr int kMaxTicks = 2000;  // ten seconds
  QTimer timer_;
  std::deque<std::function<bool(QWidget*)>> steps_;
  int ticks_ = 0;
  bool busy_ = false;
  bool timedOut_ = false;
};

// Runs an action after the current step has returned, for actions that open
// a modal dialog of their own (which would block the step).
inline void Later(std::function<void()> action) { QTimer::singleShot(0, std::move(action)); }

// The control with that template id below root.
template <typename T>
T* Control(const QWidget* root, int id) {
  return root->findChild<T*>(QString::number(id));
}

// A key press where a user's would go: to the focused widget.
inline void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* target = QApplication::focusWidget();
  if (!target) target = QApplication::activeModalWidget();
  QTest::keyClick(target, key, modifiers);
}

// Alt and a button's mnemonic letter. The button shows itself pressed for a
// moment before it clicks, so this waits for the click; a click that opens
// a modal dialog returns here only once that dialog closed.
inline void PressMnemonic(Qt::Key letter) {
  PressKey(letter, Qt::AltModifier);
  QTest::qWait(250);
}

// Readable texts in test failures.
inline void PrintTo(const CString& text, std::ostream* out) { *out << '"' << text.ToUtf8() << '"'; }
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& texts, std::ostream* out) {
  *out << '{';
  for (qsizetype i = 0; i < texts.size(); ++i) {
    *out << (i ? ", " : "");
    PrintTo(texts[i], out);
  }
  *out << '}';
}
