// A test hook: the end-to-end tests end or stop a command at a named point
// to reproduce a hard kill or a pause there, which timing alone cannot hit
// reliably. LUMORA_TEST_HOOK=kill:POINT sends the process SIGKILL when it
// reaches POINT; stop:POINT sends it SIGSTOP (the test continues it with
// SIGCONT), the first time only. Nothing else reads the variable; it is not
// meant for users.
//
// Points: project-read (a command has read the project it will save),
// project-written (a save's temporary file is complete, not yet renamed),
// site-file-written (a publish's temporary file likewise), clean-checked
// (publish --clean has checked a file it removes, not yet removed it).
#pragma once

#include <signal.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

inline void TestHook(const char* point) {
  const char* hook = std::getenv("LUMORA_TEST_HOOK");
  if (hook == nullptr) return;
  const char* colon = std::strchr(hook, ':');
  if (colon == nullptr || std::strcmp(colon + 1, point) != 0) return;
  static std::atomic<bool> reached{false};
  if (reached.exchange(true)) return;
  const std::size_t length = static_cast<std::size_t>(colon - hook);
  if (length == 4 && std::strncmp(hook, "kill", 4) == 0) raise(SIGKILL);
  if (length == 4 && std::strncmp(hook, "stop", 4) == 0) raise(SIGSTOP);
}
