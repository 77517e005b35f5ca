/*
 * Reports on standard error what led to std::terminate and then ends the process. OnTerminate
 * treats std::bad_alloc apart, with a fixed message and an exit status; everything else gets the
 * line from TerminateMessage and an abort.
 */
#include "host/cli/terminate_handler.h"

#include <cxxabi.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <typeinfo>

#include "host/cli/command.h"

namespace {

// A constant array, so that reporting exhausted memory needs no allocation.
constexpr char kOutOfMemory[] = "lumora: out of memory\n";

// write may take only part of the text, so the loop goes on with the rest and gives up on an
// error.
void WriteError(const char* text, size_t size) {
  while (size > 0) {
    const ssize_t n = write(STDERR_FILENO, text, size);
    if (n <= 0) return;
    text += n;
    size -= static_cast<size_t>(n);
  }
}

// The type's name as the source spells it, else as the compiler does.
std::string Demangled(const std::type_info* type) {
  if (!type) return "exception of an unknown type";
  int status = 0;
  // __cxa_demangle returns a buffer from malloc, which has to be released with free.
  const std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), &std::free);
  return status == 0 && name ? name.get() : type->name();
}

[[noreturn]] void OnTerminate() {
  if (std::exception_ptr current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::bad_alloc&) {
      WriteError(kOutOfMemory, sizeof kOutOfMemory - 1);
      // _exit skips destructors and atexit handlers, which should not run in this state.
      _exit(kExitBadInput);
    } catch (...) {
    }
  }
  const std::string message = TerminateMessage() + "\n";
  WriteError(message.data(), message.size());
  std::abort();
}

}  // namespace

std::string TerminateMessage() {
  const std::string prefix = "lumora: internal error: ";
  const std::exception_ptr current = std::current_exception();
  if (!current) return prefix + "ended without an exception (std::terminate called)";
  // The type comes from the C++ runtime, so that even a thrown int, which has no what(), can be
  // named.
  const std::string type = Demangled(abi::__cxa_current_exception_type());
  try {
    std::rethrow_exception(current);
  } catch (const std::exception& e) {
    return prefix + "uncaught " + type + ": " + e.what();
  } catch (...) {
  }
  return prefix + "uncaught " + type + " (not a std::exception: no message)";
}

void InstallTerminateHandler() { std::set_terminate(OnTerminate); }
