// Which entry the Settings page's drop-down lists select for a stored value.
// The lists show the nearest entry they have; the stored value itself is
// never changed by the choice, only by the user picking an entry.
#pragma once

#include <QStringList>

// The font sizes the size list offers, in list order.
inline constexpr int kFontSizes[] = {6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 18, 20,
                                     22, 24, 26, 28, 32, 36, 40, 48, 56, 64, 72, 80, 96};

// An edit's text as an integer: an optionally signed run of decimal digits,
// spaces around it allowed; false for anything else or a number out of the
// 32-bit range.
bool ReadDecimalInteger(const QString& text, int& value);

// The first entry, in list order, that begins with the text, compared
// without regard to case; -1 when none does.
int FindPrefixEntry(const QStringList& entries, const QString& prefix);

// The font list: the first entry that begins with the font name; else one
// that begins with "Arial", searched from the second entry to the end and
// then the first; else -1 (nothing selected).
int FontNameChoice(const QStringList& entries, const QString& fontName);

// An icon list: the first entry that begins with the icon name, else the
// first entry.
int IconNameChoice(const QStringList& entries, const QString& iconName);

// The size list: the entry whose value equals the size, else -1.
int FontSizeChoice(int fontSize);
