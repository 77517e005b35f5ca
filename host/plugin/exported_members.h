// Operations the plug-in exports with its class but that are not part of the
// virtual interface (the icon glyphs and maps). The host resolves them by
// their symbol names in the loaded module, as it resolves the five exports,
// and calls them on objects the module created.
#pragma once

#include <string>

#include "extension/corvane_extension.h"
#include "host/plugin/plugin.h"

class ExportedMembers {
 public:
  // False with one line in error when the module lacks one of them.
  bool Resolve(const Plugin& plugin, std::string& error);

  CString GetIconSVG(CCorvaneExtension& object, const char16_t* iconName) const;
  void GetIconFontMap(CCorvaneExtension& object, const char16_t* library,
                      CStringArray& entries) const;

 private:
  // A non-virtual member takes the object as its first argument; the result
  // is returned as a free function's would be.
  using GetIconSvgFn = CString (*)(CCorvaneExtension*, const char16_t*);
  using GetIconFontMapFn = void (*)(CCorvaneExtension*, const char16_t*, CStringArray&);

  GetIconSvgFn getIconSvg_ = nullptr;
  GetIconFontMapFn getIconFontMap_ = nullptr;
};
