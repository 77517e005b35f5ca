#include "dialogs/help.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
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

// The programs that open a file as the desktop would, the first found on
// PATH is run. xdg-open hands the file to the desktop's own tool or, on a
// bare X session, to the default application for PDF files; it says by its
// exit status whether one was found, which is what decides the message.
// Where xdg-utils is missing, GLib's gio does the same.
struct Opener {
  const char* program;
  const char* argument;  // before the file, or null
};
constexpr Opener kOpeners[] = {{"xdg-open", nullptr}, {"gio", "open"}};

void ShowMessage(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Information, QObject::tr("Help"), text, QMessageBox::Ok, parent);
  // The path can be copied to open the manual by hand.
  box.setTextInteractionFlags(Qt::TextSelectableByMouse);
  box.exec();
}

QString NoViewerText(const QString& manual) {
  return QObject::tr("No program to open PDF files was found. The manual is the file\n%1")
      .arg(QDir::toNativeSeparators(manual));
}

// Shows the message once the modal loop runs again, over parent while it
// is still there: the opener ends after the call that started it returned.
void ShowLater(QWidget* parent, const QString& text) {
  QPointer<QWidget> owner(parent);
  QMetaObject::invokeMethod(
      parent,
      [owner, text] {
        if (owner) ShowMessage(owner, text);
      },
      Qt::QueuedConnection);
}

void OpenWithDesktop(QWidget* parent, const QString& path) {
  if (!QFileInfo(path).isFile()) {
    ShowMessage(parent, QObject::tr("The manual is missing: it should be the file\n%1")
                            .arg(QDir::toNativeSeparators(path)));
    return;
  }
  for (const Opener& opener : kOpeners) {
    const QString program = QStandardPaths::findExecutable(QString::fromLatin1(opener.program));
    if (program.isEmpty()) continue;
    QStringList arguments;
    if (opener.argument) arguments << QString::fromLatin1(opener.argument);
    // As a URL, the form the desktop's own open requests take.
    arguments << QString::fromUtf8(QUrl::fromLocalFile(path).toEncoded());
    // Owned by the application, not the dialog: a viewer that xdg-open
    // waits for must not go when the dialog closes.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QPointer<QWidget> owner(parent);
    QObject::connect(process, &QProcess::finished, process,
                     [process, owner, path](int code, QProcess::ExitStatus status) {
                       process->deleteLater();
                       if (status == QProcess::NormalExit && code == 0) return;
                       if (owner) ShowLater(owner, NoViewerText(path));
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, owner, path](QProcess::ProcessError error) {
                       if (error != QProcess::FailedToStart) return;
                       process->deleteLater();
                       if (owner) ShowLater(owner, NoViewerText(path));
                     });
    process->start(program, arguments);
    return;
  }
  ShowMessage(parent, NoViewerText(path));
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

void OpenHelpFile(QWidget* parent) {
  const HelpSeam& seam = Seam();
  const QString module = seam.modulePath ? seam.modulePath() : OwnModulePath();
  const QString manual = HelpFilePath(module);
  if (manual.isEmpty()) return;
  if (seam.open) {
    seam.open(manual);
  } else {
    OpenWithDesktop(parent, manual);
  }
}

void SetHelpSeam(HelpSeam seam) { Seam() = std::move(seam); }
