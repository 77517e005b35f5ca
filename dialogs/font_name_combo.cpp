#include "dialogs/font_name_combo.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>
#include <algorithm>

QStringList FontListNames(const std::vector<FontFamilyInfo>& families) {
  QStringList names;
  for (const FontFamilyInfo& info : families) {
    if (info.outline && !info.symbol && !info.alias && !info.family.isEmpty())
      names.push_back(info.family);
  }
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    const int folded = QString::compare(a, b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a < b;
  });
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

QString FamilyWithoutFoundry(const QString& name) {
  // As the font database itself reads such a name: from the first "[" to
  // the last "]", and the space before it.
  const qsizetype open = name.indexOf(u'[');
  if (open < 0 || name.lastIndexOf(u']') < open) return name;
  return name.left(open > 0 && name[open - 1] == u' ' ? open - 1 : open);
}

std::vector<FontFamilyInfo> InstalledFontFamilies() {
  std::vector<FontFamilyInfo> families;
  for (const QString& name : QFontDatabase::families()) {
    // Each foundry's fonts of the family are looked at by the name with the
    // foundry; the list shows the family's own name, once.
    FontFamilyInfo info;
    info.family = FamilyWithoutFoundry(name);
    const QFont font(name);
    // Every TrueType and OpenType file carries a "head" table; Type 1 and
    // bitmap formats have none.
    info.outline =
        QFontDatabase::isScalable(name) && !QRawFont::fromFont(font).fontTable("head").isEmpty();
    info.symbol = QFontDatabase::writingSystems(name).contains(QFontDatabase::Symbol);
    // The family found may carry the foundry too.
    info.alias = FamilyWithoutFoundry(QFontInfo(font).family()) != info.family;
    families.push_back(info);
  }
  return families;
}

void UseListPopup(QComboBox* combo) { combo->setStyleSheet("QComboBox { combobox-popup: 0; }"); }

CFontNameCombo::CFontNameCombo(QWidget* parent, int controlId)
    : QComboBox(parent), controlId_(controlId) {
  setEditable(false);
  UseListPopup(this);
  addItems(FontListNames(InstalledFontFamilies()));
}
