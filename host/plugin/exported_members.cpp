#include "host/plugin/exported_members.h"

#include <dlfcn.h>

namespace {

// The members' names as the compiler spells them in the module's symbol
// table (Itanium C++ ABI); they change only with the declarations.
constexpr const char* kGetIconSvgSymbol = "_ZN17CCorvaneExtension10GetIconSVGEPKDs";
constexpr const char* kGetIconFontMapSymbol =
    "_ZN17CCorvaneExtension14GetIconFontMapEPKDsR12CStringArray";

}  // namespace

bool ExportedMembers::Resolve(const Plugin& plugin, std::string& error) {
  const std::string& path = plugin.path();
  std::string open_path = path.find('/') == std::string::npos ? "./" + path : path;
  // The module is loaded already; this only finds its handle again.
  void* handle = dlopen(open_path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle == nullptr) {
    error = "cannot reach the loaded plug-in " + path;
    return false;
  }
  getIconSvg_ = reinterpret_cast<GetIconSvgFn>(dlsym(handle, kGetIconSvgSymbol));
  getIconFontMap_ = reinterpret_cast<GetIconFontMapFn>(dlsym(handle, kGetIconFontMapSymbol));
  dlclose(handle);
  if (getIconSvg_ == nullptr || getIconFontMap_ == nullptr) {
    error = path + ": the plug-in does not export the icon operations";
    return false;
  }
  return true;
}

CString ExportedMembers::GetIconSVG(CCorvaneExtension& object, const char16_t* iconName) const {
  return getIconSvg_(&object, iconName);
}

void ExportedMembers::GetIconFontMap(CCorvaneExtension& object, const char16_t* library,
                                     CStringArray& entries) const {
  getIconFontMap_(&object, library, entries);
}
