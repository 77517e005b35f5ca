// The sheet's Help: the PDF manual that lies next to the plug-in file.
#pragma once

#include <QString>
#include <functional>

class QWidget;

// Opens the manual with the desktop's program for PDF files, whose output
// goes nowhere (it would land in the terminal of the host). When the manual
// is missing, or no such program is there or it reports a failure, a
// message over parent names the manual's path instead.
void OpenHelpFile(QWidget* parent);

// The manual's path for the plug-in file's path: in the file name every
// ".cvx64", then every ".cvx", then every ".ucvx" becomes ".pdf". Empty when
// the name holds none of them, since the path then names no manual.
QString HelpFilePath(const QString& modulePath);

// Replaces where OpenHelpFile finds the plug-in file and what it does with
// the manual's path, so that tests can record the path instead of opening
// it. An empty function restores the real one.
struct HelpSeam {
  std::function<QString()> modulePath;
  std::function<void(const QString& path)> open;
};
void SetHelpSeam(HelpSeam seam);
