/*
 * Picks a locale name from the environment and orders UTF-8 names by it. The constructor sets up
 * one Qt collator, which every comparison then uses.
 */
#include "host/library/name_order.h"

#include <QCollator>
#include <QLocale>
#include <QString>
#include <cstdlib>

std::string UserCollationLocale() {
  for (const char* name : {"LC_ALL", "LC_COLLATE", "LANG"}) {
    // A variable set to an empty string is passed over like an unset one.
    const char* value = std::getenv(name);
    if (value && *value) return value;
  }
  return {};
}

NameOrder::NameOrder(const std::string& locale) {
  // "sv_SE.UTF-8@euro": the language and country alone name the collation.
  std::string name = locale.substr(0, locale.find_first_of(".@"));
  QLocale chosen(QString::fromStdString(name));
  if (chosen.language() == QLocale::C) chosen = QLocale(QLocale::English, QLocale::UnitedStates);
  collator_ = std::make_unique<QCollator>(chosen);
  collator_->setNumericMode(true);
}

// Defined here because unique_ptr needs the complete QCollator to delete it.
NameOrder::~NameOrder() = default;

bool NameOrder::Less(std::string_view a, std::string_view b) const {
  const int order =
      collator_->compare(QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size())),
                         QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())));
  return order != 0 ? order < 0 : a < b;
}
