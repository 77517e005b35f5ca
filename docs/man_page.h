// The man page: the manual's chapter that carries "@man", written as roff
// for the man macros, with the command reference from the host's own help.
#ifndef LUMORA_DOCS_MAN_PAGE_H_
#define LUMORA_DOCS_MAN_PAGE_H_

#include <string>
#include <string_view>
#include <vector>

#include "docs/command_help.h"
#include "docs/manual_source.h"

namespace docs {

// The blocks of the chapter that holds the "@man" block, from its heading up
// to the next chapter; empty when no chapter has one.
std::vector<Block> ManChapter(const std::vector<Block>& blocks);

// chapter: as ManChapter returns it. date and version go into the title line.
std::string WriteManPage(const std::vector<Block>& chapter, const HostHelp& help,
                         std::string_view version, std::string_view date);

// Text made safe inside a roff line: a backslash stays a backslash, "-" is a
// minus (so that options can be copied) and characters beyond ASCII are named
// by their code point. (The writer also keeps a line from beginning with "."
// or "'", which would make it a request.)
std::string RoffText(std::string_view text);

// The inline markup of the source (`code`, **bold**, *italic*) as roff fonts.
std::string RoffInline(std::string_view markdown);

// A usage form with options in bold and the words the user replaces (upper
// case, such as PROJECT) in italics.
std::string RoffSynopsis(std::string_view usage);

}  // namespace docs

#endif  // LUMORA_DOCS_MAN_PAGE_H_
