// The dialog tests run real widgets, which need one application object.
#include <gtest/gtest.h>

#include <QApplication>

namespace {

QtMessageHandler g_standard = nullptr;

// The offscreen platform says it cannot pass size hints on; nothing here
// depends on them.
void SkipPlatformNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.contains(QStringLiteral("propagateSizeHints"))) return;
  if (g_standard) g_standard(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  g_standard = qInstallMessageHandler(SkipPlatformNotes);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
