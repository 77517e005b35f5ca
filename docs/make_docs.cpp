// Writes the manual (PDF) and the man page from the manual's source:
//
//   lumora_docs --source docs/manual.md --host bin/lumora --version 1.0
//               [--pdf bin/Lumora.pdf] [--man bin/lumora.1] [--figures DIR]
//
// The command reference in both comes from the built host's own --help, so
// the documentation cannot describe a command or option that is not there.
// An error in the source fails the build, naming the file and line; a
// missing picture does not (it is drawn as a placeholder and listed).
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "docs/command_help.h"
#include "docs/man_page.h"
#include "docs/manual_source.h"
#include "docs/pdf_manual.h"

namespace {

void Fail(const QString& message) {
  std::fprintf(stderr, "lumora_docs: %s\n", qPrintable(message));
  std::exit(1);
}

// The standard output of the host run with args, or false when it does not
// answer as a help text should.
bool RunHost(const QString& host, const QStringList& args, std::string* out) {
  QProcess process;
  process.setProgram(host);
  process.setArguments(args);
  process.start();
  if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0) {
    return false;
  }
  *out = process.readAllStandardOutput().toStdString();
  return true;
}

// Without the main help there is no reference at all, and the build stops; a
// command whose own help fails is listed by its one-line summary instead, so
// that one faulty command does not stop every build.
docs::HostHelp ReadHostHelp(const QString& host) {
  docs::HostHelp help;
  std::string text;
  if (!RunHost(host, {QStringLiteral("--help")}, &text))
    Fail(QStringLiteral("'%1 --help' did not answer with its help").arg(host));
  help.main = docs::ParseHelp(text);
  for (const docs::HelpEntry& entry : help.main.entries) {
    docs::CommandHelp command;
    command.name = entry.term;
    command.summary = entry.text;
    const QString name = QString::fromStdString(entry.term);
    if (RunHost(host, {name, QStringLiteral("--help")}, &text)) {
      command.help = docs::ParseHelp(text);
    } else {
      std::fprintf(stderr, "lumora_docs: warning: '%s %s --help' failed; listed by its summary\n",
                   qPrintable(host), qPrintable(name));
      command.help.usages.push_back("lumora " + entry.term);
      command.help.paragraphs.push_back(entry.text);
    }
    help.commands.push_back(std::move(command));
  }
  if (help.commands.empty()) Fail(QStringLiteral("'%1 --help' lists no commands").arg(host));
  return help;
}

void WriteText(const QString& path, const std::string& text) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(text.data(), static_cast<qint64>(text.size())) !=
          static_cast<qint64>(text.size()) ||
      !file.commit()) {
    Fail(QStringLiteral("cannot write %1").arg(path));
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Fonts need a GUI application; no display is needed to write files. The
  // toolkit wants a private runtime folder and complains without one.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir runtime;
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid()) {
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
  }
  QGuiApplication app(argc, argv);
  QString source, host, pdf, man, figures, version = QStringLiteral("1.0");
  const QStringList args = app.arguments();
  for (int i = 1; i < args.size(); ++i) {
    const QString& a = args[i];
    bool hasValue = i + 1 < args.size();
    if (a == QLatin1String("--source") && hasValue)
      source = args[++i];
    else if (a == QLatin1String("--host") && hasValue)
      host = args[++i];
    else if (a == QLatin1String("--pdf") && hasValue)
      pdf = args[++i];
    else if (a == QLatin1String("--man") && hasValue)
      man = args[++i];
    else if (a == QLatin1String("--version") && hasValue)
      version = args[++i];
    else if (a == QLatin1String("--figures") && hasValue)
      figures = args[++i];
    else {
      std::fprintf(stderr,
                   "usage: lumora_docs --source FILE --host LUMORA [--pdf OUT.pdf] "
                   "[--man OUT.1] [--version V] [--figures DIR]\n");
      return 2;
    }
  }
  if (source.isEmpty() || host.isEmpty() || (pdf.isEmpty() && man.isEmpty())) {
    std::fprintf(stderr, "lumora_docs: --source, --host and --pdf or --man are needed\n");
    return 2;
  }

  QFile file(source);
  if (!file.open(QIODevice::ReadOnly)) Fail(QStringLiteral("cannot read %1").arg(source));
  const std::string text = file.readAll().toStdString();
  docs::ParseResult parsed = docs::ParseManual(text);
  if (!parsed.errors.empty()) {
    for (const std::string& e : parsed.errors)
      std::fprintf(stderr, "%s:%s\n", qPrintable(source), e.c_str());
    return 1;
  }
  const docs::HostHelp help = ReadHostHelp(host);

  if (!man.isEmpty()) {
    std::vector<docs::Block> chapter = docs::ManChapter(parsed.blocks);
    if (chapter.empty()) Fail(QStringLiteral("%1 has no chapter marked @man").arg(source));
    WriteText(man, docs::WriteManPage(chapter, help, version.toStdString(),
                                      QDate::currentDate().toString(Qt::ISODate).toStdString()));
  }
  if (!pdf.isEmpty()) {
    docs::PdfOptions options;
    options.title = QStringLiteral("Lumora");
    options.subtitle = QStringLiteral("An audio player for your pages: the manual");
    options.version = version;
    options.sourceFolder = QFileInfo(source).absolutePath();
    options.figuresFolder = figures;
    QStringList missing;
    QString error;
    // Written beside the target and renamed, so that a failed run leaves no
    // half-written manual that the build would take as current.
    const QString partial = pdf + QStringLiteral(".partial");
    if (!docs::WritePdfManual(parsed.blocks, help, options, partial, &missing, &error)) Fail(error);
    QFile::remove(pdf);
    if (!QFile::rename(partial, pdf)) Fail(QStringLiteral("cannot write %1").arg(pdf));
    if (!missing.isEmpty())
      std::fprintf(stdout, "lumora_docs: placeholders for the pictures not yet made: %s\n",
                   qPrintable(missing.join(QStringLiteral(", "))));
  }
  return 0;
}
