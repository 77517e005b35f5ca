// The manual's source format: a small Markdown subset, read into blocks that
// both writers (the PDF and the man page) walk.
//
//   # Title            chapter (starts a page in the PDF); ## section; ### subsection
//   text lines         a paragraph; consecutive lines are joined with one space
//   - item             a bullet item; "1. item" a numbered item; lines indented
//                      by two or more spaces continue the item
//   | a | b |          a table; the first row is the heading, the second a rule
//                      (|---|---|); every row has the same number of cells
//   ```                a fenced block shown as it stands, in a fixed-width font;
//                      its lines must fit the page (88 characters)
//   ![Caption](images/name.png)
//                      a picture on its own line, with its caption
//   @commands          the host's command reference, taken from its own --help
//   @man NAME SECTION SUMMARY
//                      in a chapter: that chapter is also the man page NAME(SECTION)
//   <!-- ... -->       a comment on lines of its own
//
// Inline: `code`, **bold**, *italic*; a backslash makes the next character
// plain ("\*" is a star). Markers that are not closed stay as they stand.
#ifndef LUMORA_DOCS_MANUAL_SOURCE_H_
#define LUMORA_DOCS_MANUAL_SOURCE_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace docs {

// The characters of fixed-width text that fit across a page of the manual.
inline constexpr size_t kCodeColumns = 88;

struct Block {
  enum Kind {
    kHeading,
    kParagraph,
    kBullets,
    kNumbered,
    kTable,
    kCode,
    kFigure,
    kCommands,
    kExitStatus,  // the exit status table of the host's main help
    kMan
  };
  Kind kind = kParagraph;
  int level = 0;                   // headings: 1 to 3
  int line = 0;                    // where the block starts in the source, from 1
  std::string text;                // heading, paragraph, code, figure caption; man page summary
  std::string path;                // figure: the picture's path as written; man page: its name
  std::string extra;               // man page: its section
  std::vector<std::string> items;  // list items
  std::vector<std::vector<std::string>> rows;  // table rows, the heading first
};

struct ParseResult {
  std::vector<Block> blocks;
  std::vector<std::string> errors;  // "LINE: message", in source order
};

ParseResult ParseManual(std::string_view source);

struct Span {
  std::string text;
  bool bold = false;
  bool italic = false;
  bool code = false;
  bool operator==(const Span&) const = default;
};

// The spans of one paragraph, heading, item or table cell.
std::vector<Span> ParseInline(std::string_view text);

// The text of the spans without their markers.
std::string PlainText(std::string_view text);

}  // namespace docs

#endif  // LUMORA_DOCS_MANUAL_SOURCE_H_
