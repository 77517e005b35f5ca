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

std::vector<FontFamilyInfo> InstalledFontFamilies() {
  std::vector<FontFamilyInfo> families;
  for (const QString& family : QFontDatabase::families()) {
    FontFamilyInfo info;
    info.family = family;
    const QFont font(family);
    // Every TrueType and OpenType file carries a "head" table; Type 1 and
    // bitmap formats have none.
    info.outline =
        QFontDatabase::isScalable(family) && !QRawFont::fromFont(font).fontTable("head").isEmpty();
    info.symbol = QFontDatabase::writingSystems(family).contains(QFontDatabase::Symbol);
    info.alias = QFontInfo(font).family() != family;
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
