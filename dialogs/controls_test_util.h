// Helpers shared by the custom controls' tests.
#pragma once

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "platform/text_helpers.h"
#include "platform/win_types.h"

// Signals as readable lines, "accept #FF0000 9007", in the order they came.
class PickLog {
 public:
  template <typename Sender, typename Signal>
  void Listen(Sender* sender, Signal signal, const char* name) {
    QObject::connect(sender, signal, [this, name](COLORREF color, int id) {
      lines_.push_back(std::string(name) + " " + ColorToHex(color).ToUtf8() + " " +
                       std::to_string(id));
    });
  }
  const std::vector<std::string>& Lines() const { return lines_; }
  void Clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
};

// Runs the action on the first modal dialog that opens from now on, once
// the dialog's event loop is running.
inline void OnNextModalDialog(std::function<void(QWidget*)> action) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, action]() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) return;
    timer->stop();
    timer->deleteLater();
    action(modal);
  });
  timer->start();
}

// Saves a picture for people to look at; the folder is made on demand.
inline void SaveScreenshot(const QImage& image, const char* name) {
  QDir().mkpath(LUMORA_SCREENSHOT_DIR);
  image.save(QString(LUMORA_SCREENSHOT_DIR) + "/" + name);
}

// Lets deferred deletions and posted events happen.
inline void ProcessPostedEvents() {
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
}

// Mouse input as the window system delivers it, through the widget's window,
// so that Qt's popup routing takes part and nothing depends on the real
// pointer (moving it is asynchronous on a real display).
inline void MouseAt(QTest::MouseAction action, QWidget* widget, QPoint pos) {
  QWidget* window = widget->window();
  QTest::mouseEvent(action, window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, pos));
}
inline void MoveMouse(QWidget* widget, QPoint pos) {
  QTest::mouseMove(widget->window()->windowHandle(), widget->mapTo(widget->window(), pos));
}
inline void PressMouse(QWidget* widget, QPoint pos) { MouseAt(QTest::MousePress, widget, pos); }
inline void ReleaseMouse(QWidget* widget, QPoint pos) { MouseAt(QTest::MouseRelease, widget, pos); }
inline void ClickMouse(QWidget* widget, QPoint pos) { MouseAt(QTest::MouseClick, widget, pos); }
inline void ClickMouse(QWidget* widget) { ClickMouse(widget, widget->rect().center()); }
