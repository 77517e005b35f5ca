// CColorPicker: a push button that shows a colour and opens the colour popup
// below itself. It draws itself: a frame, a swatch of its colour, the focus
// rectangle and, at the right, a drop-down arrow in the look of a combo box.
//
// It tells its parent what happens through signals that stand for the
// private messages PICK_DROPDOWN, PICK_CLOSEUP, PICK_ACCEPT, PICK_CANCEL and
// PICK_HOVER, each with the colour and the picker's control id.
//
// Its height is fixed by the system metrics (the frame and the arrow square),
// whatever height a dialog template gives it; the template only sets the
// position and a width, which never drops below what the arrow needs.
#pragma once

#include <QPointer>
#include <QPushButton>

#include "platform/cstring.h"
#include "platform/win_types.h"

class CColorPaletteWnd;
class QStyle;

// What a picker looks like at one moment; rectangles in widget coordinates.
struct ColorPickerLook {
  QRect rect;
  QRect arrow;
  COLORREF color = 0;
  bool selected = false;  // pressed, or its popup is open
  bool disabled = false;
  bool focus = false;
  // The arrow as the style draws a combo box's drop-down button; otherwise
  // the classic scroll-bar down arrow.
  bool themed = true;
  COLORREF shadow = 0x00808080;
  COLORREF face = 0x00C0C0C0;
};

// The value that stands for "no colour": the swatch shows the button face.
constexpr COLORREF kNoColor = 0xFF000000;

void PaintColorPicker(QPainter& painter, const QStyle& style, const QWidget* widget,
                      const ColorPickerLook& look);

// The side of the arrow square, s, and the edge width, from the metrics.
struct PickerMetrics {
  int arrowSide;
  int edge;
  int edgeY;
};
PickerMetrics ColorPickerMetrics();
// The arrow's box in a picker of the given size.
QRect ColorPickerArrowRect(QSize size, const PickerMetrics& metrics);

class CColorPicker : public QPushButton {
  Q_OBJECT

 public:
  CColorPicker(QWidget* parent, int controlId);
  ~CColorPicker() override;

  int GetDlgCtrlID() const { return controlId_; }
  COLORREF GetColor() const { return color_; }
  // Stores the colour and repaints at once.
  void SetColor(COLORREF color);

  // The data exchange for a picker on a dialog: towards the members the
  // variable takes the picker's colour, otherwise the picker takes the
  // variable. False when the dialog holds no picker with that id.
  static bool ExchangeColor(QWidget* dialog, bool saveAndValidate, int controlId, COLORREF& value);

  bool IsPopupOpen() const { return popupOpen_; }
  // The open popup, or null.
  CColorPaletteWnd* Popup() const;
  QRect ArrowRect() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  void pickDropDown(COLORREF color, int controlId);
  void pickCloseUp(COLORREF color, int controlId);
  void pickAccept(COLORREF color, int controlId);
  void pickCancel(COLORREF color, int controlId);
  void pickHover(COLORREF color, int controlId);

 protected:
  // Makes the popup at a screen point; null when no popup can be shown
  // (there is no screen to show it on).
  virtual CColorPaletteWnd* CreatePopup(QPoint at);

  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void OpenPopup();
  void OnPopupAccept(COLORREF color);
  void OnPopupCancel(COLORREF color);
  bool Themed() const;

  int controlId_;
  bool popupOpen_ = false;
  COLORREF color_;
  CString customText_;
  QPointer<CColorPaletteWnd> popup_;
};
