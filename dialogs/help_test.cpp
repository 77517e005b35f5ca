#include "dialogs/help.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>

#include "dialogs/dialog_test_support.h"
#include "platform/module_path.h"

namespace {

TEST(HelpFilePath, ReplacesThePlugInExtensionsLongestFirst) {
  const struct {
    const char* module;
    const char* manual;
  } cases[] = {
      {"/opt/site/Player.cvx64", "/opt/site/Player.pdf"},
      {"/opt/site/Player.cvx", "/opt/site/Player.pdf"},
      {"/opt/site/Player.ucvx", "/opt/site/Player.pdf"},
      // Every occurrence in the name, but the folder stays the manual's folder.
      {"/opt/a.cvx64/Player.cvx.cvx64", "/opt/a.cvx64/Player.pdf.pdf"},
      // Case-sensitive, as the replacement is.
      {"/opt/site/Player.CVX64", ""},
      // A module with no plug-in extension names no manual.
      {"/opt/site/lumora", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HelpFilePath(QString::fromUtf8(c.module)), QString::fromUtf8(c.manual)) << c.module;
  }
}

TEST(OpenHelpFile, OpensTheManualBesideThePlugInFile) {
  QStringList opened;
  QString module = QStringLiteral("/plugins/Player.cvx64");
  SetHelpSeam({[&] { return module; }, [&](const QString& path) { opened << path; }});
  OpenHelpFile(nullptr);
  module = QStringLiteral("/plugins/Player.ucvx");
  OpenHelpFile(nullptr);
  module = QStringLiteral("/plugins/lumora");  // not a plug-in file: nothing to open
  OpenHelpFile(nullptr);
  SetHelpSeam({});
  EXPECT_EQ(opened, QStringList({"/plugins/Player.pdf", "/plugins/Player.pdf"}));
}

// Sends this process's standard output and error into a file while it
// lives, so that a test sees what a child it starts would print.
class CapturedOutput {
 public:
  explicit CapturedOutput(const QString& file) : file_(file) {
    std::fflush(nullptr);
    const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    for (int i = 0; i < 2; ++i) {
      saved_[i] = ::dup(i + 1);
      ::dup2(fd, i + 1);
    }
    ::close(fd);
  }
  // Restores both and returns what was written meanwhile.
  QByteArray Stop() {
    std::fflush(nullptr);
    for (int i = 0; i < 2; ++i) {
      ::dup2(saved_[i], i + 1);
      ::close(saved_[i]);
    }
    QFile in(file_);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("(unreadable)");
  }

 private:
  QString file_;
  int saved_[2] = {-1, -1};
};

// The opener programs a test puts on PATH: each notes its arguments, prints
// on both outputs and exits with the given status.
void WriteOpener(const QString& folder, const QString& name, int status) {
  QFile script(folder + u'/' + name);
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  script.write(QStringLiteral("#!/bin/sh\n"
                              "printf '%s\\n' \"$*\" >> \"$0.args\"\n"
                              "echo 'opener says hello'\n"
                              "echo 'opener complains' >&2\n"
                              "exit %1\n")
                   .arg(status)
                   .toUtf8());
  script.close();
  script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(OpenHelpFile, WithoutAViewerSaysWhereTheManualIsAndTheOpenerStaysQuiet) {
  const struct {
    const char* name;
    const char* xdgOpen;  // the xdg-open on PATH: exit status, or none
    const char* gio;
    bool manual;           // the manual exists
    const char* openedBy;  // the program that received the manual, or none
    const char* message;   // a part of the message shown, or none
  } cases[] = {
      {"no opener on PATH", nullptr, nullptr, true, nullptr, "No program to open PDF files"},
      {"xdg-open finds no viewer", "3", nullptr, true, "xdg-open", "No program to open PDF files"},
      {"xdg-open opens it", "0", "0", true, "xdg-open", nullptr},
      {"only gio, which opens it", nullptr, "0", true, "gio", nullptr},
      {"only gio, which finds no viewer", nullptr, "1", true, "gio",
       "No program to open PDF files"},
      {"no manual", "0", nullptr, false, nullptr, "The manual is missing"},
  };
  const QByteArray path = qgetenv("PATH");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const QString bin = dir.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    if (c.xdgOpen) WriteOpener(bin, QStringLiteral("xdg-open"), QString(c.xdgOpen).toInt());
    if (c.gio) WriteOpener(bin, QStringLiteral("gio"), QString(c.gio).toInt());
    const QString manual = dir.filePath(QStringLiteral("Lumora.pdf"));
    if (c.manual) {
      QFile file(manual);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    SetHelpSeam({[&] { return dir.filePath(QStringLiteral("Lumora.cvx64")); }, {}});
    qputenv("PATH", QFile::encodeName(bin));

    QWidget owner;
    owner.show();
    QString shown;
    QWidget* shownOver = nullptr;
    ModalDriver driver;
    driver.When<QMessageBox>([&](QMessageBox* box) {
      shown = box->text();
      shownOver = box->parentWidget();
      box->accept();
    });
    CapturedOutput output(dir.filePath(QStringLiteral("output")));
    OpenHelpFile(&owner);
    // Until the opener has ended and what it reported has been shown.
    const bool ended = QTest::qWaitFor([&] {
      return qApp->findChildren<QProcess*>(Qt::FindDirectChildrenOnly).isEmpty() &&
             (!c.message || !shown.isEmpty());
    });
    QTest::qWait(50);
    const QByteArray printed = output.Stop();
    qputenv("PATH", path);
    SetHelpSeam({});

    EXPECT_TRUE(ended);
    EXPECT_EQ(QString::fromUtf8(printed), QString());
    const QString xdgArgs = ReadFile(bin + QStringLiteral("/xdg-open.args"));
    const QString gioArgs = ReadFile(bin + QStringLiteral("/gio.args"));
    const QString openedBy = QString::fromUtf8(c.openedBy ? c.openedBy : "");
    const QString url = QUrl::fromLocalFile(manual).toString() + u'\n';
    EXPECT_EQ(xdgArgs, openedBy == u"xdg-open" ? url : QString());
    EXPECT_EQ(gioArgs, openedBy == u"gio" ? QStringLiteral("open ") + url : QString());
    if (c.message) {
      EXPECT_TRUE(shown.contains(QString::fromUtf8(c.message))) << shown.toStdString();
      EXPECT_TRUE(shown.contains(manual)) << shown.toStdString();
      EXPECT_EQ(shownOver, &owner);
    } else {
      EXPECT_EQ(shown, QString());
    }
  }
}

TEST(ModuleFilePath, NamesTheFileThatHoldsTheCode) {
  // Here the code is linked into the test program itself.
  const std::string path = ModuleFilePath(reinterpret_cast<const void*>(&OpenHelpFile));
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.front(), '/');
  EXPECT_NE(path.find("dialogs_test"), std::string::npos) << path;
  EXPECT_EQ(ModuleFilePath(nullptr), "");
}

}  // namespace
