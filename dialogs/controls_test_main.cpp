// The custom controls' tests run real widgets, offscreen unless a display is
// asked for (QT_QPA_PLATFORM=xcb under Xvfb runs them with real windows).
#include <gtest/gtest.h>

#include <QApplication>

namespace {

QtMessageHandler defaultHandler = nullptr;

// The offscreen platform warns about every window feature it lacks (raising,
// grabbing the keyboard); those lines say nothing about the code under test.
void QuietOffscreenWarnings(QtMsgType type, const QMessageLogContext& context,
                            const QString& message) {
  if (message.startsWith("This plugin does not support")) return;
  if (defaultHandler != nullptr) defaultHandler(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  defaultHandler = qInstallMessageHandler(QuietOffscreenWarnings);
  QApplication app(argc, argv);
  // One style everywhere, so that metrics and pictures do not depend on the
  // desktop the tests happen to run on.
  QApplication::setStyle("Fusion");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
