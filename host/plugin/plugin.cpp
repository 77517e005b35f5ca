/*
 * Finds the plug-in module, opens it with dlopen and turns its exports into function pointers
 * through which objects are made, read and written. Locate picks a path, Load opens it and fills
 * the pointers, and the remaining non-static methods call through those pointers unchecked, so a
 * successful Load must come first. Objects travel as byte records: LoadObject rebuilds one from a
 * record and StoreObject writes one back, both through the object's own Serialize.
 */
#include "host/plugin/plugin.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>

#include "host/project/program_files.h"
#include "host/project/project_limits.h"
#include "platform/archive.h"

namespace {

constexpr const char* kModuleName = "Lumora.cvx64";

template <typename Fn>
bool Resolve(void* handle, const char* name, Fn& fn, const std::string& path, std::string& error) {
  fn = reinterpret_cast<Fn>(dlsym(handle, name));
  if (fn) return true;
  error = path + ": not a Lumora plug-in: export " + name + " is missing";
  return false;
}

// The export is given the capacity in char16_t units, 512 here, not the 1024 bytes the buffer
// takes.
std::string ExportText(GetTextFn fn) {
  char16_t buffer[512];
  fn(buffer, sizeof buffer / sizeof buffer[0]);
  return CString(buffer).ToUtf8();
}

}  // namespace

std::string Plugin::Locate(const std::string& option_path) {
  if (!option_path.empty()) return option_path;
  // A LUMORA_PLUGIN that is set but empty counts as unset, so the search goes on to the program's
  // own files.
  if (const char* env = std::getenv("LUMORA_PLUGIN"); env && *env) return env;
  return ProgramFilePath(kModuleName);
}

bool Plugin::Load(const std::string& path, std::string& error) {
  path_ = path;
  if (path.empty()) {
    error = std::string("cannot find the plug-in: ") + kNoProgramFolder +
            "; give one with --plugin or LUMORA_PLUGIN";
    return false;
  }
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    error =
        "cannot load plug-in " + path + ": no such file (give one with --plugin or LUMORA_PLUGIN)";
    return false;
  }
  // dlopen searches the library path for a bare name; a file we found is
  // meant, so give it a whole path. The plug-in finds its manual from the
  // path it was opened by, which must hold when `edit` changes the current
  // folder.
  std::string open_path = std::filesystem::absolute(path, ec).lexically_normal().string();
  // If no absolute path can be made, a bare name still gets "./", since a slash is what keeps
  // dlopen from searching.
  if (ec) open_path = path.find('/') == std::string::npos ? "./" + path : path;
  // RTLD_NOW makes an unresolved symbol fail here, where it can be reported, and not at a later
  // call.
  handle_ = dlopen(open_path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* reason = dlerror();
    error = "cannot load plug-in " + path + ": " + (reason ? reason : "unknown error");
    return false;
  }
  // The chain stops at the first missing export, so error names that one.
  return Resolve(handle_, "CreateExtensionObject", create_, path, error) &&
         Resolve(handle_, "DeleteExtensionObject", delete_, path, error) &&
         Resolve(handle_, "GetDescription", description_, path, error) &&
         Resolve(handle_, "GetToolbarText", toolbar_text_, path, error) &&
         Resolve(handle_, "GetToolbarBitmap", bitmap_, path, error);
}

std::string Plugin::Description() const { return ExportText(description_); }
std::string Plugin::ToolbarText() const { return ExportText(toolbar_text_); }

// The deleter carries the module's own delete function, so an early return in LoadObject also
// hands a half-read object back to the module.
ObjectPtr Plugin::NewObject() const { return ObjectPtr(create_(), ObjectDeleter{delete_}); }

ObjectPtr Plugin::LoadObject(const std::vector<std::uint8_t>& record, std::string& error) const {
  ObjectPtr object = NewObject();
  if (!object) {
    error = "the plug-in could not create an object";
    return nullptr;
  }
  CArchive ar(record.data(), record.size());
  // The record's lists are its tracks and its breakpoint entries; a longer
  // one is refused before the object allocates room for it.
  ar.SetCountLimit(kMaxProjectTracks);
  try {
    object->Serialize(ar);
  } catch (const CArchiveException& e) {
    error = e.m_cause == CArchiveException::badIndex
                ? "the object's record holds a list of more than " +
                      std::to_string(kMaxProjectTracks) + " entries"
                : "the object's record ends early";
    return nullptr;
  } catch (const std::exception& e) {
    error = std::string("the object's record cannot be read: ") + e.what();
    return nullptr;
  }
  // A record of 100 bytes of which Serialize reads 96 is refused with 4 left over.
  if (ar.GetRemaining() != 0) {
    error = "the object's record has " + std::to_string(ar.GetRemaining()) +
            " bytes left over after its last field";
    return nullptr;
  }
  return object;
}

// The archive's store mode makes the same Serialize write into record instead of reading.
std::vector<std::uint8_t> Plugin::StoreObject(CCorvaneExtension& object) {
  std::vector<std::uint8_t> record;
  CArchive ar(record, CArchive::store);
  object.Serialize(ar);
  return record;
}
