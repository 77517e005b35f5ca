// The property sheet is not built yet; Properties changes nothing until the
// dialogs replace this file.
#include "extension/corvane_extension.h"

void CCorvaneExtension::Properties(HWND) {}
