/*
 * Runs the terminate handler in death tests, where a child process installs it and dies while the
 * parent checks how it ended and what it wrote. One test covers the endings by abort, the other
 * the plain exit after a failed allocation.
 */
#include "host/cli/terminate_handler.h"

#include <gtest/gtest.h>

#include <csignal>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

// Not derived from std::exception, so the handler has a type to name but no message.
struct LostTrack {};

// Where no handler can catch what thrower throws.
void ThroughNoexcept(void (*thrower)()) noexcept { thrower(); }

// The expected line as a regular expression that matches it exactly.
std::string Literally(const std::string& line) {
  // Characters special to regular expressions get a backslash, so "int (not" becomes "int \(not".
  // The anchors make any additional output fail the match.
  std::string pattern = "^";
  for (char c : line) {
    if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) pattern += '\\';
    pattern += c;
  }
  return pattern + "\n$";
}

TEST(TerminateHandlerDeathTest, SaysWhatEndedTheProcessBeforeItAborts) {
  // This style runs the test binary anew for the child instead of continuing after a fork, which
  // suits a case that starts a thread.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const struct {
    const char* what;
    void (*run)();
    const char* line;
  } cases[] = {
      {"a standard exception past a noexcept function",
       [] { ThroughNoexcept([] { throw std::runtime_error("the disk said no"); }); },
       "lumora: internal error: uncaught std::runtime_error: the disk said no"},
      {"an exception of a worker thread",
       [] { std::thread([] { throw std::logic_error("no track 7"); }).join(); },
       "lumora: internal error: uncaught std::logic_error: no track 7"},
      {"a class of our own", [] { ThroughNoexcept([] { throw LostTrack(); }); },
       "lumora: internal error: uncaught (anonymous namespace)::LostTrack (not a std::exception: "
       "no message)"},
      {"a plain value", [] { ThroughNoexcept([] { throw 42; }); },
       "lumora: internal error: uncaught int (not a std::exception: no message)"},
      {"no exception at all", [] { std::terminate(); },
       "lumora: internal error: ended without an exception (std::terminate called)"},
  };
  for (const auto& c : cases) {
    // The handler is installed inside the statement, so it takes effect in the child and the test
    // process keeps its own.
    EXPECT_EXIT(
        {
          InstallTerminateHandler();
          c.run();
        },
        testing::KilledBySignal(SIGABRT), Literally(c.line))
        << c.what;
  }
}

TEST(TerminateHandlerDeathTest, AFailedAllocationEndsAsOneCaughtInMain) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The expected ending is exit status 1 and not SIGABRT, because the handler leaves through _exit
  // for std::bad_alloc.
  EXPECT_EXIT(
      {
        InstallTerminateHandler();
        ThroughNoexcept([] { throw std::bad_alloc(); });
      },
      testing::ExitedWithCode(1), Literally("lumora: out of memory"));
}

}  // namespace
