#include "dialogs/help.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "platform/module_path.h"

namespace {

HelpSeam& Seam() {
  static HelpSeam seam;
  return seam;
}

QString OwnModulePath() {
  return QString::fromStdString(ModuleFilePath(reinterpret_cast<const void*>(&OpenHelpFile)));
}

void OpenWithDesktop(const QString& path) {
  // Asking the desktop to open a missing file would show its own error.
  if (!QFileInfo(path).isFile()) return;
  QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace

QString HelpFilePath(const QString& modulePath) {
  // Only the file name changes: a folder whose name holds ".cvx" is still
  // the folder the manual lies in.
  const qsizetype slash = modulePath.lastIndexOf(u'/');
  const QString folder = modulePath.left(slash + 1);
  QString name = modulePath.mid(slash + 1);
  const QString original = name;
  // The longest extension first, so that ".cvx64" is replaced whole.
  name.replace(QStringLiteral(".cvx64"), QStringLiteral(".pdf"));
  name.replace(QStringLiteral(".cvx"), QStringLiteral(".pdf"));
  name.replace(QStringLiteral(".ucvx"), QStringLiteral(".pdf"));
  if (name == original) return {};
  return folder + name;
}

void OpenHelpFile() {
  const HelpSeam& seam = Seam();
  const QString module = seam.modulePath ? seam.modulePath() : OwnModulePath();
  const QString manual = HelpFilePath(module);
  if (manual.isEmpty()) return;
  if (seam.open) {
    seam.open(manual);
  } else {
    OpenWithDesktop(manual);
  }
}

void SetHelpSeam(HelpSeam seam) { Seam() = std::move(seam); }
