// CFontNameCombo: a drop-down list of the installed font families that a
// page can use, filled once when the list is made.
//
// A family is listed when its glyphs are outlines in a TrueType or OpenType
// file and it is not a symbol font. Bitmap fonts, Type 1 fonts, symbol fonts
// (icon fonts among them) and the generic names that the font configuration
// maps to another family ("Sans Serif") are left out. A family that comes
// from several foundries is listed once, by its own name. The list is sorted
// without regard to case, as a sorted list control keeps it.
#pragma once

#include <QComboBox>
#include <QStringList>
#include <vector>

// One installed family, as the font database describes it.
struct FontFamilyInfo {
  QString family;
  bool outline = false;  // scalable glyphs from a TrueType or OpenType file
  bool symbol = false;   // a symbol character set
  bool alias = false;    // a name that resolves to another family
};

// The families that the list shows, in list order.
QStringList FontListNames(const std::vector<FontFamilyInfo>& families);

// A family name as the font database lists it when the family comes from
// more than one foundry ("Nimbus Sans [URW ]"), without the foundry, which
// no browser knows.
QString FamilyWithoutFoundry(const QString& name);

// Every family of the font database, by its own name: a family of several
// foundries once for each of them.
std::vector<FontFamilyInfo> InstalledFontFamilies();

// Drops a scrolling list of at most maxVisibleItems entries below the box,
// as a list control does, in place of the menu that some styles show over
// it, which grows as tall as the screen for long lists.
void UseListPopup(QComboBox* combo);

class CFontNameCombo : public QComboBox {
  Q_OBJECT

 public:
  CFontNameCombo(QWidget* parent, int controlId);

  int GetDlgCtrlID() const { return controlId_; }

 private:
  int controlId_;
};
