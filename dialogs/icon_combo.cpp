/*
 * Paints a drop-down whose entries are an icon glyph followed by its name, using one routine for
 * the rows of the open list and for the closed box, so that the two look alike. Rows reach it
 * through the item delegate, the box through paintEvent, and both take face, DPI and colours from
 * the combo. Changing the library or the font folder just marks the cached face as unknown, and
 * the next paint looks it up. The heights of box and field depend on each other through the frame
 * that the style adds.
 */
#include "dialogs/icon_combo.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include "dialogs/focus_rect.h"
#include "dialogs/font_name_combo.h"
#include "dialogs/system_metrics.h"
#include "icons/icon_fonts.h"
#include "icons/icon_tables.h"
#include "platform/qt_dc.h"

namespace {

// DT_VCENTER takes effect only together with DT_SINGLELINE.
constexpr UINT kOneLineCentred = DT_SINGLELINE | DT_VCENTER;

// Rounds to the nearest integer by moving the product half a denominator away from zero before the
// division, which truncates. The product is 64-bit, so it cannot overflow. For example, 12 * 100 /
// 72 gives (1200 + 36) / 72 = 17.
int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  const long long product = static_cast<long long>(number) * numerator;
  const long long half = denominator / 2;
  return static_cast<int>(product >= 0 ? (product + half) / denominator
                                       : (product - half) / denominator);
}

CString ToCString(const QString& text) {
  return CString(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<int>(text.size()));
}

// Draws the list's entries with PaintIconItem, in the list's font.
class IconItemDelegate : public QAbstractItemDelegate {
 public:
  explicit IconItemDelegate(CIconCombo* combo) : QAbstractItemDelegate(combo), combo_(combo) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    painter->save();
    painter->setFont(combo_->font());
    CQtDC dc(*painter);
    const QRect& r = option.rect;
    // QRect::right() is the last pixel inside, while a RECT ends one past it, hence left plus
    // width.
    const RECT item{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    PaintIconItem(dc, item, index.row(), (option.state & QStyle::State_Selected) != 0,
                  ToCString(index.data(Qt::DisplayRole).toString()), combo_->FaceName(),
                  combo_->GetDpi(), combo_->Look());
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    return QSize(option.rect.width(), IconItemHeight(combo_->GetDpi()));
  }

 private:
  CIconCombo* combo_;
};

}  // namespace

int IconItemHeight(int dpi) { return ScaleForDpi(24, dpi); }

// The width is set from the unshifted left edge, then both edges move: with sizes left unscaled,
// an item starting at 0 gets a glyph from 2 to 20.
RECT IconItemGlyphRect(const RECT& item, int dpi) {
  RECT r = item;
  r.right = r.left + ScaleForDpi(18, dpi);
  const int shift = ScaleForDpi(2, dpi);
  r.left += shift;
  r.right += shift;
  return r;
}

// Both edges move, so the width stays the item's: unscaled, 0 to 200 becomes 24 to 224. In the
// closed box, paintEvent's clip cuts off what runs past the field.
RECT IconItemNameRect(const RECT& item, int dpi) {
  RECT r = item;
  const int shift = ScaleForDpi(24, dpi);
  r.left += shift;
  r.right += shift;
  return r;
}

void PaintIconItem(CDC& dc, const RECT& item, int index, bool selected, const CString& iconName,
                   const CString& faceName, int dpi, const IconItemLook& look) {
  dc.SetBkMode(TRANSPARENT);
  dc.FillSolidRect(&item, selected ? look.highlight : look.window);
  dc.SetTextColor(selected ? look.highlightText : look.windowText);
  // With no entry selected there is just the background and the focus rectangle; entry 0, further
  // down, gets its name but no glyph.
  if (index == -1) {
    DrawFocusRect(dc, item, selected ? look.highlight : look.window);
    return;
  }
  if (index != 0) {
    LOGFONTW logFont{};
    // A negative height asks for the character height, not the cell height: 12 points at 96 dots
    // per inch give -16.
    logFont.lfHeight = -MulDiv(12, dc.GetDeviceCaps(LOGPIXELSY), 72);
    logFont.lfWeight = FW_NORMAL;
    SetFaceName(logFont, faceName.GetString());
    CFont font;
    font.CreateFontIndirect(&logFont);
    CFont* oldFont = dc.SelectObject(&font);
    RECT glyph = IconItemGlyphRect(item, dpi);
    dc.DrawText(FindFontAwesomeGlyph(iconName.GetString()), &glyph, kOneLineCentred);
    // The earlier font returns before the local one is destroyed, and the name below is drawn with
    // it.
    dc.SelectObject(oldFont);
  }
  RECT name = IconItemNameRect(item, dpi);
  dc.DrawText(iconName, &name, kOneLineCentred);
}

CIconCombo::CIconCombo(QWidget* parent, int controlId)
    : QComboBox(parent), controlId_(controlId), dpi_(ScreenDpi()) {
  fieldHeight_ = IconItemHeight(dpi_);
  setEditable(false);
  UseListPopup(this);
  setItemDelegate(new IconItemDelegate(this));
  UpdateHeight();
}

void CIconCombo::SetIconLibrary(const CString& library) {
  iconLibrary_ = library;
  faceKnown_ = false;
  update();
}

void CIconCombo::SetFontFolder(const CString& folder) {
  fontFolder_ = folder;
  faceKnown_ = false;
  update();
}

const CString& CIconCombo::FaceName() const {
  if (!faceKnown_) {
    faceName_ = IconFamilyName(fontFolder_, iconLibrary_.GetString());
    faceKnown_ = true;
  }
  return faceName_;
}

// Resets the field height as well, so a height given to SetSelectionFieldHeight or SetBoxHeight
// has to be set again afterwards.
void CIconCombo::SetDpi(int dpi) {
  dpi_ = dpi;
  fieldHeight_ = IconItemHeight(dpi_);
  UpdateHeight();
  // The view caches item sizes; ask it to measure again.
  if (view() != nullptr) view()->doItemsLayout();
}

void CIconCombo::SetSelectionFieldHeight(int height) {
  if (height <= 0) return;
  fieldHeight_ = height;
  UpdateHeight();
}

// Goes the opposite way to UpdateHeight: the box is fixed first, and the field becomes what the
// style leaves inside it.
void CIconCombo::SetBoxHeight(int height) {
  if (height <= 0) return;
  setFixedHeight(height);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  option.rect = QRect(0, 0, width(), height);
  const QRect field =
      style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  if (field.height() > 0) fieldHeight_ = field.height();
}

IconItemLook CIconCombo::Look() const {
  IconItemLook look;
  look.window = GetSysColor(COLOR_WINDOW);
  look.windowText = GetSysColor(COLOR_WINDOWTEXT);
  look.highlight = GetSysColor(COLOR_HIGHLIGHT);
  look.highlightText = GetSysColor(COLOR_HIGHLIGHTTEXT);
  return look;
}

QSize CIconCombo::sizeHint() const {
  QStyleOptionComboBox option;
  initStyleOption(&option);
  const QSize field(QComboBox::sizeHint().width(), fieldHeight_);
  return style()->sizeFromContents(QStyle::CT_ComboBox, &option, field, this);
}

QSize CIconCombo::minimumSizeHint() const {
  return QSize(QComboBox::minimumSizeHint().width(), sizeHint().height());
}

void CIconCombo::UpdateHeight() {
  // The box is as tall as its selection field and the style's frame around
  // it, whatever height a template gives.
  setFixedHeight(sizeHint().height());
  updateGeometry();
}

void CIconCombo::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  // Without text and icon the style draws the control's frame and arrow, and PaintIconItem fills
  // the field.
  option.currentText.clear();
  option.currentIcon = QIcon();
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  const QRect field =
      style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  painter.setFont(font());
  painter.setClipRect(field);
  CQtDC dc(painter);
  const RECT item{field.left(), field.top(), field.left() + field.width(),
                  field.top() + field.height()};
  const int index = currentIndex();
  if (index < 0 && !hasFocus()) {
    // An empty field shows its focus rectangle only while it has the focus.
    dc.FillSolidRect(&item, Look().window);
    return;
  }
  // While the list is open the highlight belongs to its rows, so the field is painted plain.
  const bool selected = hasFocus() && !view()->isVisible();
  PaintIconItem(dc, item, index, selected && index >= 0,
                index >= 0 ? ToCString(itemText(index)) : CString(), FaceName(), dpi_, Look());
}
