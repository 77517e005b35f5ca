// Texts between the object's CString and Qt's QString: both are UTF-16, so
// nothing is lost either way.
#pragma once

#include <QString>

#include "platform/cstring.h"

inline QString ToQString(const CString& text) { return QString::fromStdU16String(text.str()); }
inline CString FromQString(const QString& text) { return CString(text.toStdU16String()); }
