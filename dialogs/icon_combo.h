// CIconCombo: a drop-down list of icon names that shows each entry's glyph,
// drawn in the icon library's font at 12 points, followed by the name.
//
// The page fills it with names and tells it the icon library and the font
// folder; the face name that draws the glyphs follows from those two alone,
// so the list works it out once for each pair rather than once per entry.
// The first entry is drawn without a glyph.
#pragma once

#include <QComboBox>

#include "platform/cstring.h"
#include "platform/win_types.h"

class CDC;

struct IconItemLook {
  COLORREF window = 0x00FFFFFF;
  COLORREF windowText = 0;
  COLORREF highlight = 0x00D77800;
  COLORREF highlightText = 0x00FFFFFF;
};

// Where an item's parts go at a dpi: the glyph box and the name's box.
RECT IconItemGlyphRect(const RECT& item, int dpi);
RECT IconItemNameRect(const RECT& item, int dpi);
// Every item, and the selection field, is this tall.
int IconItemHeight(int dpi);

// Draws one item: index -1 is an empty selection field (a focus rectangle
// only), index 0 has no glyph. The glyph is the Font Awesome code point of
// the name in faceName at 12 points on the device's vertical resolution; the
// name goes in the device's current font.
void PaintIconItem(CDC& dc, const RECT& item, int index, bool selected, const CString& iconName,
                   const CString& faceName, int dpi, const IconItemLook& look);

class CIconCombo : public QComboBox {
  Q_OBJECT

 public:
  CIconCombo(QWidget* parent, int controlId);

  int GetDlgCtrlID() const { return controlId_; }

  void SetIconLibrary(const CString& library);
  void SetFontFolder(const CString& folder);
  const CString& GetIconLibrary() const { return iconLibrary_; }
  const CString& GetFontFolder() const { return fontFolder_; }
  // The face that draws the glyphs: the extension's family name for the
  // library and folder.
  const CString& FaceName() const;

  int GetDpi() const { return dpi_; }
  // The dpi is the screen's when the list is made; a page laid out for
  // another screen, or a test, may set it.
  void SetDpi(int dpi);

  // The selection field's height, the combo box's own frame not counted.
  int GetSelectionFieldHeight() const { return fieldHeight_; }
  void SetSelectionFieldHeight(int height);
  // Makes the whole box that tall, as another drop-down list of the page is,
  // its selection field taking what the frame leaves.
  void SetBoxHeight(int height);

  IconItemLook Look() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void UpdateHeight();

  int controlId_;
  int dpi_;
  int fieldHeight_;
  CString iconLibrary_;
  CString fontFolder_;
  mutable CString faceName_;
  mutable bool faceKnown_ = false;
};
