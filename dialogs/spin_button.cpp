/*
 * Steps a number that lives as text in a line edit. Mouse presses, the repeat timer and the edit's
 * Up and Down keys all end in Step, which reads the edit, moves by one and leaves the writing back
 * to SetPos. The edit's text is the value that counts; pos_ is the fallback while that text is no
 * number. pressed_ links the mouse handlers to the timer and to the half painted as sunken.
 */
#include "dialogs/spin_button.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>

#include "dialogs/settings_choices.h"

namespace {

constexpr int kFirstRepeatMs = 400;
constexpr int kRepeatMs = 60;

}  // namespace

CSpinButtonCtrl::CSpinButtonCtrl(QWidget* parent, int controlId)
    : QWidget(parent), controlId_(controlId) {
  setFocusPolicy(Qt::NoFocus);
  repeat_.setInterval(kFirstRepeatMs);
  // The timer runs on after its first tick, so the interval drops here: a hold steps on the press,
  // again after 400 ms and then every 60 ms.
  connect(&repeat_, &QTimer::timeout, this, [this]() {
    repeat_.setInterval(kRepeatMs);
    if (pressed_ != 0) Step(pressed_);
  });
}

void CSpinButtonCtrl::SetBuddy(QLineEdit* buddy) {
  if (buddy_ != nullptr) buddy_->removeEventFilter(this);
  buddy_ = buddy;
  if (buddy_ == nullptr) return;
  buddy_->installEventFilter(this);
  // At the buddy's right edge, as tall as the buddy; the buddy narrows by
  // the spin's width so that both fit where the buddy stood.
  const QRect edit = buddy_->geometry();
  // At most the edit's width less one, so an edit of two or more pixels keeps at least one. A
  // 60-pixel edit at x 10 with a 16-pixel spin shrinks to 44, and the spin starts at 54.
  const int width = std::min(this->width() > 0 ? this->width() : sizeHint().width(),
                             std::max(edit.width() - 1, 1));
  buddy_->setGeometry(edit.x(), edit.y(), edit.width() - width, edit.height());
  setGeometry(edit.x() + edit.width() - width, edit.y(), width, edit.height());
  ReadDecimalInteger(buddy_->text(), pos_);
}

void CSpinButtonCtrl::SetRange(int lower, int upper) {
  lower_ = lower;
  upper_ = upper;
}

int CSpinButtonCtrl::GetPos() const {
  int value = pos_;
  if (buddy_ != nullptr) ReadDecimalInteger(buddy_->text(), value);
  return value;
}

void CSpinButtonCtrl::SetPos(int pos) {
  // std::clamp needs the smaller bound first, and SetRange takes the bounds in either order.
  pos_ = std::clamp(pos, std::min(lower_, upper_), std::max(lower_, upper_));
  if (buddy_ != nullptr) buddy_->setText(QString::number(pos_));
}

void CSpinButtonCtrl::Step(int delta) {
  const int low = std::min(lower_, upper_);
  const int high = std::max(lower_, upper_);
  const int from = std::clamp(GetPos(), low, high);
  // A range given upper first counts downward with the up arrow.
  const int direction = lower_ <= upper_ ? delta : -delta;
  // Widened so that a step up from the largest int cannot overflow before it is clamped.
  const long long to = static_cast<long long>(from) + direction;
  SetPos(static_cast<int>(std::clamp<long long>(to, low, high)));
}

QSize CSpinButtonCtrl::sizeHint() const {
  return QSize(style()->pixelMetric(QStyle::PM_ScrollBarExtent), 20);
}

QRect CSpinButtonCtrl::UpRect() const { return QRect(0, 0, width(), height() / 2); }

QRect CSpinButtonCtrl::DownRect() const {
  // An odd height gives its spare pixel to this half: 21 splits into 10 and 11.
  return QRect(0, height() / 2, width(), height() - height() / 2);
}

bool CSpinButtonCtrl::eventFilter(QObject* watched, QEvent* event) {
  if (watched == buddy_ && event->type() == QEvent::KeyPress && isEnabled()) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
      Step(key->key() == Qt::Key_Up ? 1 : -1);
      // Swallowed, so the edit does not act on the key as well; a disabled spin lets it through.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void CSpinButtonCtrl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const struct {
    QRect rect;
    int delta;
    QStyle::PrimitiveElement arrow;
  } kHalves[] = {{UpRect(), 1, QStyle::PE_IndicatorArrowUp},
                 {DownRect(), -1, QStyle::PE_IndicatorArrowDown}};
  for (const auto& half : kHalves) {
    QStyleOption option;
    option.initFrom(this);
    option.rect = half.rect;
    // These states belong to the whole widget and would mark both halves alike.
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    option.state |= pressed_ == half.delta ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &option, &painter, this);
    option.rect = half.rect.adjusted(2, 1, -2, -1);
    style()->drawPrimitive(half.arrow, &option, &painter, this);
  }
}

void CSpinButtonCtrl::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  pressed_ = UpRect().contains(event->position().toPoint()) ? 1 : -1;
  Step(pressed_);
  // An earlier hold may have left the interval at 60 ms.
  repeat_.setInterval(kFirstRepeatMs);
  repeat_.start();
  update();
}

void CSpinButtonCtrl::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  pressed_ = 0;
  repeat_.stop();
  update();
}
