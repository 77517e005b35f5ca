#include "dialogs/settings_choices.h"

#include <iterator>

int FindPrefixEntry(const QStringList& entries, const QString& prefix) {
  for (int i = 0; i < entries.size(); ++i) {
    if (entries[i].startsWith(prefix, Qt::CaseInsensitive)) return i;
  }
  return -1;
}

int FontNameChoice(const QStringList& entries, const QString& fontName) {
  const int match = FindPrefixEntry(entries, fontName);
  if (match >= 0) return match;
  // The fallback search starts after the first entry and wraps round to it.
  for (int n = 1; n <= entries.size(); ++n) {
    const int i = n % entries.size();
    if (entries[i].startsWith(QStringLiteral("Arial"), Qt::CaseInsensitive)) return i;
  }
  return -1;
}

int IconNameChoice(const QStringList& entries, const QString& iconName) {
  const int match = FindPrefixEntry(entries, iconName);
  if (match >= 0) return match;
  return entries.isEmpty() ? -1 : 0;
}

int FontSizeChoice(int fontSize) {
  for (int i = 0; i < static_cast<int>(std::size(kFontSizes)); ++i) {
    if (kFontSizes[i] == fontSize) return i;
  }
  return -1;
}
