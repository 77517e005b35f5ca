// The plug-in as the host sees it: a module loaded with dlopen, its five
// exports resolved by name, and objects created, loaded, stored and deleted
// only through those exports and the object's virtual interface.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "extension/exports.h"

class Plugin;

// Deletes through the module's DeleteExtensionObject, so that the module's own
// allocator frees what it allocated.
struct ObjectDeleter {
  DeleteExtensionObjectFn destroy = nullptr;
  void operator()(CCorvaneExtension* object) const {
    if (destroy) destroy(object);
  }
};
using ObjectPtr = std::unique_ptr<CCorvaneExtension, ObjectDeleter>;

class Plugin {
 public:
  // Where to look: the path given with --plugin, else $LUMORA_PLUGIN, else
  // Lumora.cvx64 among the program's own files (ProgramFilePath); empty
  // when the program's folder cannot be told, which Load refuses.
  static std::string Locate(const std::string& option_path);

  // Loads the module and resolves every export. On failure returns false with
  // one line in error that names the file and what went wrong.
  bool Load(const std::string& path, std::string& error);
  const std::string& path() const { return path_; }

  std::string Description() const;
  std::string ToolbarText() const;
  // The toolbar bitmap, owned by the caller (free with DeleteBitmap).
  HBITMAP ToolbarBitmap() const { return bitmap_(); }

  // A new object in its default state; null when the module cannot allocate.
  ObjectPtr NewObject() const;
  // A new object that has read the record with Serialize. The record must be
  // consumed exactly; a record that ends early or leaves bytes over is
  // refused with a reason in error.
  ObjectPtr LoadObject(const std::vector<std::uint8_t>& record, std::string& error) const;
  // The record Serialize writes for the object.
  static std::vector<std::uint8_t> StoreObject(CCorvaneExtension& object);

 private:
  std::string path_;
  void* handle_ = nullptr;  // kept loaded until the process ends
  CreateExtensionObjectFn create_ = nullptr;
  DeleteExtensionObjectFn delete_ = nullptr;
  GetTextFn description_ = nullptr;
  GetTextFn toolbar_text_ = nullptr;
  GetToolbarBitmapFn bitmap_ = nullptr;
};
