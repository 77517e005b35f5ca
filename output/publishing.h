// File-system side of publishing. Paths arrive as the host and the playlist
// give them, with "\" or "/" between components; they reach the disk with "/".
#pragma once

#include "platform/cstring.h"
#include "platform/file_find.h"  // DiskPath

// True for either path separator.
inline bool IsPathSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

// Creates every folder along the path, the whole path last. Folders that exist
// or cannot be created are passed over.
void CreateFolderPath(const CString& path);

// Writes the bytes of the module resource into the folder under the name in
// lower case. A missing resource writes nothing and counts as success; returns
// 0 only when the file cannot be created or written.
int WriteResourceFile(const char16_t* name, const char16_t* type, const CString& folder);
