// The one application object that Qt's widgets need, made on demand. Plain
// code (the host) calls this without seeing Qt; the dialogs call it before
// they show anything.
#pragma once

#include <string>

// Makes sure a widgets application exists. When none exists yet, first
// checks that Qt can open its display, because Qt ends the process when its
// platform fails to start; then makes the application, which lives until the
// process ends. Returns false with one line in error when there is no
// display (or another kind of application already runs).
bool EnsureWidgetsApplication(std::string& error);

// Keeps Qt's warnings and informational messages off standard error; only
// critical and fatal messages still show, as "lumora: ..." lines.
void QuietQtMessages();
