// The pieces of HTML's tokenizer that a pass over a page's text needs to
// find its tags as a browser finds them: where a tag, a comment or the text
// of a raw text element (a script, a style, a title) ends.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

bool HtmlSpace(char c);
bool AsciiLetter(char c);
char LowerAscii(char c);

struct HtmlTag {
  std::string name;        // lower case
  std::string_view attrs;  // as written
  bool selfClosing = false;
  size_t end = 0;  // after its ">"; past the text when the text ends inside it
};

// A tag from its name on (from is just past "<" or "</"), its attributes
// read as the tokenizer reads them: a quoted value may hold ">".
HtmlTag ReadHtmlTag(std::string_view text, size_t from);

// Where a comment whose "<!--" ends at from ends: after "-->" or "--!>", or
// at once as "<!-->" or "<!--->".
size_t HtmlCommentEnd(std::string_view text, size_t from);

// Where the end tag of the raw text element name, whose content starts at
// from, starts: its content is text, whatever it holds.
size_t RawTextEnd(std::string_view text, size_t from, std::string_view name);

// The same for a script, which "</script" ends except inside "<!--", where
// a "<script" opens text that its own "</script" closes.
size_t ScriptEnd(std::string_view text, size_t from);

// After the next c from from on, else the end of the text.
size_t AfterNext(std::string_view text, char c, size_t from);
