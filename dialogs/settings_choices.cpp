/*
 * Reads typed integers and picks the list entry that stands for a stored setting, with -1 for no
 * choice. Names match by prefix, ignoring case, before any fallback applies.
 */
#include "dialogs/settings_choices.h"

#include <climits>
#include <iterator>

bool ReadDecimalInteger(const QString& text, int& value) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return false;
  // Digits only after the sign: toLongLong alone would also take "0x1F".
  const qsizetype start = trimmed[0] == u'+' || trimmed[0] == u'-' ? 1 : 0;
  if (start == trimmed.size()) return false;
  for (qsizetype i = start; i < trimmed.size(); ++i) {
    if (trimmed[i] < u'0' || trimmed[i] > u'9') return false;
  }
  bool ok = false;
  const long long number = trimmed.toLongLong(&ok, 10);
  // Text such as "3000000000" fits long long but not int, so it is refused here; value stays
  // untouched on every failure.
  if (!ok || number < INT_MIN || number > INT_MAX) return false;
  value = static_cast<int>(number);
  return true;
}

int FindPrefixEntry(const QStringList& entries, const QString& prefix) {
  for (int i = 0; i < entries.size(); ++i) {
    // The first match wins, and an empty prefix matches the first entry.
    if (entries[i].startsWith(prefix, Qt::CaseInsensitive)) return i;
  }
  return -1;
}

int FontNameChoice(const QStringList& entries, const QString& fontName) {
  const int match = FindPrefixEntry(entries, fontName);
  if (match >= 0) return match;
  // The fallback search starts after the first entry and wraps round to it.
  for (int n = 1; n <= entries.size(); ++n) {
    // With three entries the order is 1, 2, 0. An empty list skips the loop, so the remainder
    // never divides by zero.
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
