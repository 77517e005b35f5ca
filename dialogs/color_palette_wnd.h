// CColorPaletteWnd: the colour popup that a colour picker opens below itself.
// A grid of the 140 named colours in 14 columns, a tooltip naming each cell,
// and below the grid a custom entry ("More Colors...") that opens the
// desktop's colour dialog.
//
// The popup is a Qt::Popup window: while it is open it has the mouse and the
// keyboard to itself, without a modal loop of its own, so keys never reach
// the dialog behind it. It reports to its owner through three signals that
// stand for the private messages PICK_HOVER, PICK_ACCEPT and PICK_CANCEL,
// with the same two parameters (the colour, and 0 from the popup). Exactly
// one of pickAccept and pickCancel ends every popup, after which the popup
// closes and deletes itself. The grab lasts the popup's whole life, so there
// is no mouse capture to take back after a loss of focus.
//
// The layout, the hit test, the key table and the painting are plain
// functions of the layout and the look, so that they can be checked without
// a window.
#pragma once

#include <QImage>
#include <QWidget>

#include "platform/cstring.h"
#include "platform/win_types.h"

class CDC;

// Entries: 0 to 139 are the grid cells (the rows of namedColorTable).
constexpr int kNoEntry = -1;
constexpr int kCustomEntry = -2;

constexpr int kPaletteColumns = 14;
constexpr int kPaletteRows = 10;

// The fill and frame of the hot and the chosen entry.
constexpr COLORREF kPaletteLitFill = 0x00C2F1FC;
constexpr COLORREF kPaletteLitFrame = 0x003695F2;

struct PaletteLayout {
  int cellSize = 0;
  int margin = 0;
  RECT windowRect{};  // screen coordinates
  RECT customRect{};  // client coordinates
};

// Lays out a popup opened at a screen point: dpi scales the 18-pixel cells
// and the edge width; textSize is the custom text measured in the popup's
// font. The popup is kept on the screen: shifted left at the right edge,
// right at the left edge, and opened above its owner (ownerHeight pixels
// tall) when it would leave the screen at the bottom.
PaletteLayout LayOutPalette(POINT at, int dpi, int edge, SIZE textSize, const RECT& screen,
                            int ownerHeight);

// A grid cell's square, client coordinates.
RECT PaletteCellRect(const PaletteLayout& layout, int cell);

// The entry under a client point as the mouse finds it: kCustomEntry, a cell,
// or kNoEntry where there is neither (the margins around the grid).
int PaletteEntryAt(const PaletteLayout& layout, POINT client);

enum class PaletteArrow { kDown, kUp, kRight, kLeft };

// The entry an arrow key makes hot, starting from the hot entry.
int PaletteArrowTarget(int hot, PaletteArrow arrow);

// The first row that holds the colour exactly, else kCustomEntry.
int PaletteChosenEntry(COLORREF color);

struct PaletteLook {
  int hot = kNoEntry;
  int chosen = kNoEntry;
  COLORREF window = 0x00FFFFFF;
  COLORREF windowText = 0;
  COLORREF shadow = 0x00808080;
  COLORREF highlight = 0x00FFFFFF;
  CString customText;
};

// Draws one entry (a cell or kCustomEntry) where it belongs.
void PaintPaletteEntry(CDC& dc, const PaletteLayout& layout, const PaletteLook& look, int entry);
// Draws the whole client area: background, cells, custom entry, border.
void PaintPalette(CDC& dc, const PaletteLayout& layout, const PaletteLook& look);

class CColorPaletteWnd : public QWidget {
  Q_OBJECT

 public:
  // Creates the popup at a screen point and shows it at once. The owner is
  // the picker that receives the signals and below which the popup opens.
  CColorPaletteWnd(int x, int y, COLORREF initialColor, QWidget* owner, const CString& customText);
  ~CColorPaletteWnd() override;

  int HotEntry() const { return hot_; }
  int ChosenEntry() const { return chosen_; }
  COLORREF SelectedColor() const { return selectedColor_; }
  const PaletteLayout& Layout() const { return layout_; }
  // True while the desktop's colour dialog runs.
  bool IsDialogOpen() const { return dialogOpen_; }

 signals:
  void pickHover(COLORREF color, int zero);
  void pickAccept(COLORREF color, int zero);
  void pickCancel(COLORREF color, int zero);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void MakeHot(int entry);
  void End(bool accept);
  // Runs the desktop's colour dialog; false when it was cancelled.
  bool RunColorDialog(COLORREF& color);
  PaletteLook Look() const;
  void RenderAll();
  void RenderEntry(int entry);
  RECT EntryRect(int entry) const;

  int dpi_;
  int hot_ = kNoEntry;
  int chosen_ = kNoEntry;
  CString customText_;
  PaletteLayout layout_;
  COLORREF initialColor_;
  COLORREF selectedColor_;
  QWidget* owner_;
  bool dialogOpen_ = false;
  bool ended_ = false;
  QImage buffer_;
};
