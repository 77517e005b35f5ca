// The design-view drawing is not built yet; Draw paints nothing until the
// preview code replaces this file.
#include "extension/corvane_extension.h"

void CCorvaneExtension::Draw(HDC, RECT*) {}
