#include "dialogs/help.h"

#include <gtest/gtest.h>

#include <QStringList>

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
  OpenHelpFile();
  module = QStringLiteral("/plugins/Player.ucvx");
  OpenHelpFile();
  module = QStringLiteral("/plugins/lumora");  // not a plug-in file: nothing to open
  OpenHelpFile();
  SetHelpSeam({});
  EXPECT_EQ(opened, QStringList({"/plugins/Player.pdf", "/plugins/Player.pdf"}));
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
