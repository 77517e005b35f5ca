/*
 * Builds both candidates from the executable's folder and makes a single existence check, so the
 * fallback path is returned unverified.
 */
#include "host/project/program_files.h"

#include <filesystem>
#include <system_error>

#include "platform/module_path.h"

#ifndef LUMORA_PRIVATE_LIBDIR
#define LUMORA_PRIVATE_LIBDIR "../lib/lumora"
#endif

const char kNoProgramFolder[] =
    "lumora cannot tell its own folder (/proc/self/exe cannot be read and it was not "
    "started by an absolute path)";

std::string ProgramFilePath(const std::string& name) {
  const std::string folder = ExecutableFolder();
  if (folder.empty()) return {};
  const std::filesystem::path beside = std::filesystem::path(folder) / name;
  std::error_code ec;
  if (std::filesystem::exists(beside, ec)) return beside.string();
  // Folds the dots by text alone: from /opt/bin, the default gives /opt/lib/lumora/name.
  return (std::filesystem::path(folder) / LUMORA_PRIVATE_LIBDIR / name).lexically_normal().string();
}
