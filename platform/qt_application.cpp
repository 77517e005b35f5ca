#include "platform/qt_application.h"

#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QGuiApplication>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

int g_argc = 1;
char g_name[] = "lumora";
char* g_argv[] = {g_name, nullptr};

// The probe's own diagnostics are not shown; its fatal message ends it
// without the abort's core dump.
void DropMessages(QtMsgType type, const QMessageLogContext&, const QString&) {
  if (type == QtFatalMsg) _exit(1);
}

void CriticalOnly(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) {
    std::fprintf(stderr, "lumora: %s\n", message.toLocal8Bit().constData());
  }
}

// Starts Qt's platform in a child process: if it fails there, Qt's abort
// ends only the child.
bool DisplayOpens() {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    qInstallMessageHandler(DropMessages);
    QGuiApplication probe(g_argc, g_argv);
    _exit(0);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string NoDisplayReason() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((!platform || !*platform) && (!display || !*display) && (!wayland || !*wayland)) {
    return "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
  }
  if (platform && *platform) {
    return std::string("no display: Qt's platform '") + platform + "' could not start";
  }
  return std::string("no display: cannot open the display ") +
         (display && *display ? display : wayland);
}

}  // namespace

bool EnsureWidgetsApplication(std::string& error) {
  if (QCoreApplication::instance()) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) return true;
    error = "the running Qt application cannot show widgets";
    return false;
  }
  if (!DisplayOpens()) {
    error = NoDisplayReason();
    return false;
  }
  // Never deleted: widgets and the plug-in may use it until the very end.
  new QApplication(g_argc, g_argv);
  return true;
}

void QuietQtMessages() { qInstallMessageHandler(CriticalOnly); }
