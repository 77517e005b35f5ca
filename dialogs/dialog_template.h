// Dialog templates as data, and the one builder that lays them out.
//
// A template is a resource of the plug-in (type "DIALOG", integer id), a
// UTF-8 text file in dialogs/res/. Blank lines and lines starting with "#"
// are ignored. The first other line is the header, every further line one
// control, in template order (which is also the tab order):
//
//   DIALOG ID "Caption" CX CY "Font face" POINTS
//   KIND ID "Text" X Y CX CY [FLAG]...
//
// Texts are double-quoted; inside them \" is a quote and \\ a backslash.
// Numbers are decimal; a control without an id has id -1. Positions and
// sizes are dialog units of the dialog font: a horizontal unit is a quarter
// of the font's average character width, a vertical unit an eighth of its
// height. KIND and FLAG are the names in kControlKinds and kStyleFlags
// (dialog_template.cpp). A drop-down list's CY is the height of its open
// list; its field takes the height the widget asks for.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

enum class ControlKind {
  kStatic,      // a label
  kGroupBox,    // a frame with a title around the controls that follow it
  kEdit,        // a single-line edit
  kPushButton,  // a push button
  kListView,    // a list of rows with columns
  kComboBox,    // a drop-down list
  kUpDown,      // a spin's arrows, beside the control before it
};

// Style flags of a control, one bit each.
enum StyleFlag : std::uint32_t {
  kTabStop = 1u << 0,             // reached with Tab
  kBorder = 1u << 1,              // drawn with a frame
  kVScroll = 1u << 2,             // a vertical scroll bar
  kAutoHScroll = 1u << 3,         // an edit's text scrolls sideways
  kCenterVertically = 1u << 4,    // a label's text is centred vertically
  kDefaultButton = 1u << 5,       // the button that Enter presses
  kReport = 1u << 6,              // a list view with columns
  kShowSelAlways = 1u << 7,       // the selection shows without focus
  kNoSortHeader = 1u << 8,        // clicking the header does not sort
  kSingleSel = 1u << 9,           // one row at a time
  kDropDownList = 1u << 10,       // a drop-down list without typing
  kSort = 1u << 11,               // the list keeps its items sorted
  kOwnerDrawVariable = 1u << 12,  // the owner draws items of varying height
  kHasStrings = 1u << 13,         // owner-drawn items still hold their texts
  kAutoBuddy = 1u << 14,          // a spin takes the control before it as buddy
  kSetBuddyInt = 1u << 15,        // a spin writes its position into the buddy
  kAlignRight = 1u << 16,         // a spin sits at its buddy's right edge
  kArrowKeys = 1u << 17,          // a spin answers the arrow keys
  kNoThousands = 1u << 18,        // a spin writes no thousands separators
};

struct DialogControl {
  int id = -1;
  ControlKind kind = ControlKind::kStatic;
  QString text;
  int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  std::uint32_t style = 0;

  bool Has(std::uint32_t flag) const { return (style & flag) != 0; }
};

struct DialogTemplate {
  int id = 0;
  QString caption;
  int cx = 0, cy = 0;  // dialog units
  QString fontFace;
  int pointSize = 8;
  std::vector<DialogControl> controls;
};

// Parses a template; returns false with "line N: reason" in error.
bool ParseDialogTemplate(std::string_view text, DialogTemplate& out, std::string& error);

// The template resource with that id, parsed once; null when the module has
// none or it does not parse (a build fault that the tests catch).
const DialogTemplate* FindDialogTemplate(int id);

// The face when it is installed, else the desktop's default sans-serif font,
// at that point size.
QFont DialogFont(const QString& face, int points);

// Dialog units of one font, converted to pixels as the platform does.
struct DialogUnits {
  int baseX = 1;  // average character width in pixels
  int baseY = 1;  // character height in pixels

  int X(int units) const;
  int Y(int units) const;
  QRect Rect(int x, int y, int cx, int cy) const { return QRect(X(x), Y(y), X(cx), Y(cy)); }
};
DialogUnits DialogUnitsOf(const QFont& font);

// Makes the widget for one control, or returns null for the builder's own.
using ControlFactory = std::function<QWidget*(const DialogControl& control, QWidget* parent)>;

// The controls of a laid-out dialog, in template order.
struct DialogItems {
  std::vector<std::pair<int, QWidget*>> controls;

  // The control with that id, or null.
  QWidget* Item(int id) const;
  // The first and the last control that Tab reaches, or null.
  QWidget* FirstTabStop() const;
  QWidget* LastTabStop() const;
};

// Lays the template out on dialog: gives it the dialog font and the
// template's size, creates every control as a child (through the factory
// when it returns one), places it, and chains the tab stops in template
// order. A label whose text has a mnemonic ("&F") passes the focus to the
// next tab stop after it, as the platform's labels do.
DialogItems BuildDialog(QWidget* dialog, const DialogTemplate& dialogTemplate,
                        const ControlFactory& factory = {});

// The template's size in pixels of its own dialog font.
QSize DialogPixelSize(const DialogTemplate& dialogTemplate);
