#include "dialogs/color_picker.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>

#include "dialogs/color_palette_wnd.h"
#include "dialogs/focus_rect.h"
#include "dialogs/system_metrics.h"
#include "platform/qt_dc.h"

namespace {

void SetEnabledState(QStyleOption& option, bool enabled) {
  if (enabled) {
    option.state |= QStyle::State_Enabled;
    option.palette.setCurrentColorGroup(QPalette::Active);
  } else {
    option.state &= ~QStyle::State_Enabled;
    option.palette.setCurrentColorGroup(QPalette::Disabled);
  }
}

void PaintThemedArrow(QPainter& painter, const QStyle& style, const QWidget* widget,
                      const ColorPickerLook& look) {
  // A combo box as wide as the picker and as tall as the arrow, moved so that
  // its drop-down button sits centred on the arrow square; only the button
  // is drawn, clipped to the square.
  QStyleOptionComboBox option;
  if (widget != nullptr) option.initFrom(widget);
  option.rect = QRect(look.rect.left(), look.arrow.top(), look.arrow.right() - look.rect.left() + 1,
                      look.arrow.height());
  option.subControls = QStyle::SC_ComboBoxArrow;
  option.editable = false;
  option.frame = false;
  option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
  SetEnabledState(option, !look.disabled);
  if (look.selected) {
    option.state |= QStyle::State_Sunken | QStyle::State_On;
    option.activeSubControls = QStyle::SC_ComboBoxArrow;
  }
  const QRect button =
      style.subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, widget);
  option.rect.translate(look.arrow.center().x() - button.center().x(), 0);
  painter.save();
  painter.setClipRect(look.arrow, Qt::IntersectClip);
  style.drawComplexControl(QStyle::CC_ComboBox, &option, &painter, widget);
  painter.restore();
}

void PaintClassicArrow(QPainter& painter, const QStyle& style, const QWidget* widget,
                       const ColorPickerLook& look) {
  // A scroll bar's down button: a bevelled panel with the arrow inside.
  QStyleOption option;
  if (widget != nullptr) option.initFrom(widget);
  option.rect = look.arrow;
  option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
  SetEnabledState(option, !look.disabled);
  option.state |= look.selected ? QStyle::State_Sunken : QStyle::State_Raised;
  style.drawPrimitive(QStyle::PE_PanelButtonBevel, &option, &painter, widget);
  option.rect = look.arrow.adjusted(2, 2, -2, -2);
  if (look.selected) option.rect.translate(1, 1);
  style.drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &painter, widget);
}

}  // namespace

void PaintColorPicker(QPainter& painter, const QStyle& style, const QWidget* widget,
                      const ColorPickerLook& look) {
  if (look.themed)
    PaintThemedArrow(painter, style, widget, look);
  else
    PaintClassicArrow(painter, style, widget, look);

  CQtDC dc(painter);
  const RECT item{look.rect.left(), look.rect.top(), look.rect.left() + look.rect.width(),
                  look.rect.top() + look.rect.height()};
  {
    CPen pen(PS_SOLID, 1, look.shadow);
    CPen* oldPen = dc.SelectObject(&pen);
    CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(&item);
    dc.SelectObject(oldPen);
    dc.SelectObject(static_cast<CBrush*>(oldBrush));
  }
  RECT swatch{item.left + 3, item.top + 3, item.right - 3 - look.arrow.width(),
              item.bottom - 3 + 1};
  const bool noColor = look.disabled || look.color == kNoColor;
  {
    CBrush brush(noColor ? look.face : look.color);
    CGdiObject* oldPen = dc.SelectStockObject(NULL_PEN);
    CBrush* oldBrush = dc.SelectObject(&brush);
    dc.Rectangle(&swatch);
    dc.SelectObject(static_cast<CPen*>(oldPen));
    dc.SelectObject(oldBrush);
  }
  if (look.focus) {
    swatch = RECT{swatch.left + 1, swatch.top + 1, swatch.right - 1, swatch.bottom - 1};
    DrawFocusRect(dc, swatch, noColor ? look.face : look.color);
  }
}

PickerMetrics ColorPickerMetrics() {
  const int edgeX = GetSystemMetrics(SM_CXEDGE);
  const int edgeY = GetSystemMetrics(SM_CYEDGE);
  const int side = std::max(std::max(GetSystemMetrics(SM_CXHTHUMB), 5 * edgeX),
                            std::max(GetSystemMetrics(SM_CYVTHUMB), 5 * edgeY));
  return PickerMetrics{side, edgeX, edgeY};
}

QRect ColorPickerArrowRect(QSize size, const PickerMetrics& m) {
  const int right = size.width();
  const int bottom = size.height();
  return QRect(QPoint(right - m.arrowSide - m.edge, m.edgeY),
               QPoint(right - m.edge - 1, bottom - m.edgeY - 1));
}

CColorPicker::CColorPicker(QWidget* parent, int controlId)
    : QPushButton(parent),
      controlId_(controlId),
      color_(GetSysColor(COLOR_BTNFACE)),
      customText_(u"More Colors...") {
  setAutoDefault(false);
  setFocusPolicy(Qt::StrongFocus);
  // The size rules: a fixed height, and a width no narrower than the arrow
  // square with its edges on both sides. A template's position stays.
  const PickerMetrics m = ColorPickerMetrics();
  setFixedHeight(m.arrowSide + 2 * m.edgeY);
  setMinimumWidth(2 * (m.arrowSide + m.edge));
  connect(this, &QAbstractButton::clicked, this, &CColorPicker::OpenPopup);
}

CColorPicker::~CColorPicker() {
  if (popup_ != nullptr) delete popup_.data();
}

QSize CColorPicker::sizeHint() const {
  // Placed by a template, a picker keeps the template's width; in a layout
  // it asks for a swatch a few arrows wide.
  const QSize minimum = minimumSizeHint();
  return QSize(3 * minimum.width(), minimum.height());
}

QSize CColorPicker::minimumSizeHint() const {
  const PickerMetrics m = ColorPickerMetrics();
  return QSize(2 * (m.arrowSide + m.edge), m.arrowSide + 2 * m.edgeY);
}

CColorPaletteWnd* CColorPicker::Popup() const { return popup_.data(); }

QRect CColorPicker::ArrowRect() const { return ColorPickerArrowRect(size(), ColorPickerMetrics()); }

void CColorPicker::SetColor(COLORREF color) {
  color_ = color;
  if (isVisible())
    repaint();
  else
    update();
}

bool CColorPicker::ExchangeColor(QWidget* dialog, bool saveAndValidate, int controlId,
                                 COLORREF& value) {
  if (dialog == nullptr) return false;
  for (CColorPicker* picker : dialog->findChildren<CColorPicker*>()) {
    if (picker->GetDlgCtrlID() != controlId) continue;
    if (saveAndValidate)
      value = picker->GetColor();
    else
      picker->SetColor(value);
    return true;
  }
  return false;
}

bool CColorPicker::Themed() const {
  // The style can draw a combo box's drop-down button when it gives the
  // button a place; without one the classic arrow stands in. A style needs
  // no theme handle, so nothing is opened or kept between paints.
  QStyleOptionComboBox option;
  option.initFrom(this);
  option.rect = QRect(QPoint(0, 0), size());
  option.subControls = QStyle::SC_ComboBoxArrow;
  return style()
      ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this)
      .isValid();
}

void CColorPicker::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  ColorPickerLook look;
  look.rect = rect();
  look.arrow = ArrowRect();
  look.color = color_;
  look.selected = isDown() || popupOpen_;
  look.disabled = !isEnabled();
  look.focus = hasFocus();
  look.themed = Themed();
  look.shadow = GetSysColor(COLOR_BTNSHADOW);
  look.face = GetSysColor(COLOR_BTNFACE);
  PaintColorPicker(painter, *style(), this, look);
}

void CColorPicker::keyPressEvent(QKeyEvent* event) {
  // Enter opens the popup like Space; it must not press the dialog's
  // default button instead.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    if (!popupOpen_) click();
    return;
  }
  QPushButton::keyPressEvent(event);
}

CColorPaletteWnd* CColorPicker::CreatePopup(QPoint at) {
  if (QGuiApplication::primaryScreen() == nullptr) return nullptr;
  return new CColorPaletteWnd(at.x(), at.y(), color_, this, customText_);
}

void CColorPicker::OpenPopup() {
  if (popupOpen_) return;
  popupOpen_ = true;
  repaint();
  popup_ = CreatePopup(mapToGlobal(QPoint(0, height())));
  if (popup_ == nullptr) {
    // Nothing opened, so no answer will come to clear the state; the colour
    // stays as it was and the parent hears nothing.
    popupOpen_ = false;
    update();
    return;
  }
  connect(popup_, &CColorPaletteWnd::pickAccept, this,
          [this](COLORREF color, int) { OnPopupAccept(color); });
  connect(popup_, &CColorPaletteWnd::pickCancel, this,
          [this](COLORREF color, int) { OnPopupCancel(color); });
  connect(popup_, &CColorPaletteWnd::pickHover, this,
          [this](COLORREF color, int) { emit pickHover(color, controlId_); });
  emit pickDropDown(color_, controlId_);
}

void CColorPicker::OnPopupAccept(COLORREF color) {
  popupOpen_ = false;
  SetColor(color);
  emit pickCloseUp(color, controlId_);
  emit pickAccept(color, controlId_);
}

void CColorPicker::OnPopupCancel(COLORREF color) {
  popupOpen_ = false;
  SetColor(color);
  emit pickCloseUp(color, controlId_);
  emit pickCancel(color, controlId_);
}
