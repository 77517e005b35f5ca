#include "platform/module_path.h"

#include <dlfcn.h>
#include <sys/auxv.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>

std::string ModuleFilePath(const void* address) {
  Dl_info info{};
  if (dladdr(address, &info) == 0 || !info.dli_fname || !info.dli_fname[0]) return {};
  // A module loaded by a relative path reports that path; the folder it is
  // relative to is the current one, so it is resolved now.
  std::error_code ec;
  const std::filesystem::path path = std::filesystem::absolute(info.dli_fname, ec);
  return ec ? std::string() : path.lexically_normal().string();
}

std::string ExecutableFolder() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || !exe.is_absolute()) {
    // Without /proc (a private mount namespace, a bare container) the name
    // the kernel ran the program by is the witness left. Only an absolute
    // one is taken: a relative name would be read against a current folder
    // that may since have changed. dladdr on the program's own symbols is
    // no help, as it reports argv[0], which the caller chooses freely.
    const char* ran = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
    if (ran == nullptr || ran[0] != '/') return {};
    char resolved[PATH_MAX];
    if (realpath(ran, resolved) == nullptr) return {};
    exe = resolved;
  }
  return exe.parent_path().string();
}
