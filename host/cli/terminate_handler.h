// What lumora does when an exception reaches std::terminate (a worker
// thread, a noexcept function, a destructor during unwinding): it says what
// ended it, on standard error, before it aborts.
#pragma once

#include <string>

// The line the handler writes for the exception being handled, if any:
// "lumora: internal error: uncaught std::runtime_error: what it said".
std::string TerminateMessage();

// Installs the handler. An allocation that failed ends the process as one
// caught in main does (a message, status 1); any other exception is named
// with its type and what() (or as unknown) and the process aborts, so that
// a core dump or the report of a crash is still made.
void InstallTerminateHandler();
