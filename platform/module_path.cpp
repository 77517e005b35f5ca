#include "platform/module_path.h"

#include <dlfcn.h>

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
