/*
 * Reads the manual source in one forward pass. The parser cuts the text into lines, picks a block
 * reader by the start of the current line, and that reader moves the shared position past the
 * lines it used. Mistakes are collected as messages beside the blocks, and reading goes on after
 * them. Inline markup stays raw in the block text until a separate call splits one piece of text
 * into styled spans.
 */
#include "docs/manual_source.h"

#include <cctype>
#include <cstddef>

namespace docs {
namespace {

// The result is a view into the caller's text, which must outlive it. The casts are needed because
// isspace is undefined for negative char values, which bytes above 127 can be.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool IsBlank(std::string_view line) { return Trim(line).empty(); }

// Counts spaces only: a line led by a tab has indent 0 and so does not continue a list item.
int Indent(std::string_view line) {
  int n = 0;
  while (n < static_cast<int>(line.size()) && line[n] == ' ') ++n;
  return n;
}

// "## Setup" gives 2; "#### Setup", "#Setup" and a bare "#" give 0 and are read as paragraph text.
int HeadingLevel(std::string_view line) {
  int level = 0;
  while (level < static_cast<int>(line.size()) && line[level] == '#') ++level;
  if (level == 0 || level > 3 || level >= static_cast<int>(line.size()) || line[level] != ' ')
    return 0;
  return level;
}

bool IsBullet(std::string_view line) { return line.starts_with("- "); }

// The length of a "12. " marker, or 0.
size_t NumberMarker(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) ++i;
  // For "12. Open" i stops at 2 and the marker is 4 long; "3.5 mm" is no marker, since no space
  // follows the dot.
  if (i == 0 || i + 1 >= line.size() || line[i] != '.' || line[i + 1] != ' ') return 0;
  return i + 2;
}

bool IsTableRow(std::string_view line) { return line.starts_with("|"); }

bool IsFigure(std::string_view line) { return line.starts_with("!["); }

// Must accept the same line starts that Parser::Run dispatches on; one left out here would be
// swallowed by the paragraph above it.
bool StartsBlock(std::string_view line) {
  return HeadingLevel(line) || IsBullet(line) || NumberMarker(line) || IsTableRow(line) ||
         line.starts_with("```") || IsFigure(line) || line.starts_with("@") ||
         line.starts_with("<!--");
}

// The cells of "| a | b |"; a "\|" stays in its cell as "|".
std::vector<std::string> Cells(std::string_view row) {
  // The row must start with "|", which callers check with IsTableRow; that first bar is dropped
  // unseen.
  row = Trim(row);
  row.remove_prefix(1);
  // The closing bar is optional, and an escaped one belongs to the last cell.
  if (row.ends_with('|') && !row.ends_with("\\|")) row.remove_suffix(1);
  std::vector<std::string> cells;
  std::string cell;
  for (size_t i = 0; i < row.size(); ++i) {
    // Only the escaped bar is resolved here; other backslashes stay in the cell for ParseInline.
    if (row[i] == '\\' && i + 1 < row.size() && row[i + 1] == '|') {
      cell += '|';
      ++i;
    } else if (row[i] == '|') {
      cells.emplace_back(Trim(cell));
      cell.clear();
    } else {
      cell += row[i];
    }
  }
  // The last cell has no bar behind it, so it is added here; even a lone "|" gives one empty cell.
  cells.emplace_back(Trim(cell));
  return cells;
}

bool IsRule(const std::vector<std::string>& cells) {
  for (const std::string& c : cells) {
    if (c.empty() || c.find_first_not_of("-: ") != std::string::npos) return false;
  }
  return true;
}

// The words of a directive line; a "quoted text" is one word.
std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    if (i >= line.size()) break;
    std::string word;
    if (line[i] == '"') {
      size_t end = line.find('"', i + 1);
      // Without a closing quote the word runs to the end of the line.
      if (end == std::string_view::npos) end = line.size();
      word = line.substr(i + 1, end - i - 1);
      i = end + 1;
    } else {
      size_t end = line.find(' ', i);
      if (end == std::string_view::npos) end = line.size();
      word = line.substr(i, end - i);
      i = end;
    }
    words.push_back(word);
  }
  return words;
}

// Holds views into the source, not copies, so the source must outlive the parser.
class Parser {
 public:
  explicit Parser(std::string_view source) {
    size_t start = 0;
    while (start <= source.size()) {
      size_t end = source.find('\n', start);
      if (end == std::string_view::npos) end = source.size();
      std::string_view line = source.substr(start, end - start);
      if (line.ends_with('\r')) line.remove_suffix(1);
      lines_.push_back(line);
      if (end == source.size()) break;
      start = end + 1;
    }
  }

  // Each branch must move at_ forward, or the loop would not end. The result is moved out at the
  // end, so a parser can run once.
  ParseResult Run() {
    while (at_ < lines_.size()) {
      std::string_view line = lines_[at_];
      if (IsBlank(line)) {
        ++at_;
      } else if (int level = HeadingLevel(line)) {
        Block b = Start(Block::kHeading);
        b.level = level;
        b.text = Trim(line.substr(level));
        Add(std::move(b));
        ++at_;
      } else if (line.starts_with("<!--")) {
        Comment();
      } else if (line.starts_with("```")) {
        Code();
      } else if (IsBullet(line) || NumberMarker(line)) {
        List();
      } else if (IsTableRow(line)) {
        Table();
      } else if (IsFigure(line)) {
        Figure(line);
      } else if (line.starts_with("@")) {
        Directive(line);
      } else {
        Paragraph();
      }
    }
    return std::move(result_);
  }

 private:
  // Call before at_ moves on, since the block's line number is taken from it.
  Block Start(Block::Kind kind) const {
    Block b;
    b.kind = kind;
    b.line = static_cast<int>(at_) + 1;
    return b;
  }

  void Add(Block b) { result_.blocks.push_back(std::move(b)); }

  void Error(size_t index, const std::string& message) {
    result_.errors.push_back(std::to_string(index + 1) + ": " + message);
  }

  // The opening line is searched too, so a comment may close where it began. Text after --> on the
  // closing line is dropped.
  void Comment() {
    size_t first = at_;
    while (at_ < lines_.size() && lines_[at_].find("-->") == std::string_view::npos) ++at_;
    if (at_ == lines_.size()) {
      Error(first, "comment not closed with -->");
      return;
    }
    ++at_;
  }

  void Code() {
    Block b = Start(Block::kCode);
    size_t first = at_++;
    bool closed = false;
    while (at_ < lines_.size()) {
      std::string_view line = lines_[at_++];
      if (Trim(line) == "```") {
        closed = true;
        break;
      }
      // at_ is already past this line, hence the minus one. A line that is too long is reported
      // but kept.
      if (line.size() > kCodeColumns)
        Error(at_ - 1, "code line longer than " + std::to_string(kCodeColumns) +
                           " characters would be cut off");
      b.text += std::string(line) + "\n";
    }
    if (!closed) Error(first, "code block not closed with ```");
    while (b.text.ends_with("\n")) b.text.pop_back();
    Add(std::move(b));
  }

  void List() {
    bool numbered = NumberMarker(lines_[at_]) > 0;
    Block b = Start(numbered ? Block::kNumbered : Block::kBullets);
    while (at_ < lines_.size()) {
      std::string_view line = lines_[at_];
      size_t marker = numbered ? NumberMarker(line) : (IsBullet(line) ? 2 : 0);
      // Only markers at the start of a line count: "  - sub" is joined to the item above as text.
      // A blank line or the other kind of marker ends the list.
      if (marker) {
        b.items.emplace_back(Trim(line.substr(marker)));
      } else if (!IsBlank(line) && Indent(line) >= 2 && !b.items.empty()) {
        b.items.back() += ' ';
        b.items.back() += Trim(line);
      } else {
        break;
      }
      ++at_;
    }
    Add(std::move(b));
  }

  void Table() {
    Block b = Start(Block::kTable);
    b.rows.push_back(Cells(lines_[at_++]));
    // If the rule is missing, the line stays unread, so a table row there becomes the first data
    // row.
    if (at_ >= lines_.size() || !IsTableRow(lines_[at_]) || !IsRule(Cells(lines_[at_]))) {
      Error(at_ - 1, "table heading not followed by a rule (|---|)");
    } else {
      ++at_;
    }
    while (at_ < lines_.size() && IsTableRow(lines_[at_])) {
      std::vector<std::string> cells = Cells(lines_[at_]);
      if (cells.size() != b.rows[0].size()) {
        Error(at_, "table row has " + std::to_string(cells.size()) + " cells, its heading " +
                       std::to_string(b.rows[0].size()));
      }
      b.rows.push_back(std::move(cells));
      ++at_;
    }
    Add(std::move(b));
  }

  void Figure(std::string_view line) {
    Block b = Start(Block::kFigure);
    line = Trim(line);
    size_t close = line.find("](");
    // A malformed picture gives an error and no block, while an empty path gives an error and
    // still a block.
    if (close == std::string_view::npos || !line.ends_with(")")) {
      Error(at_, "picture must read ![Caption](path)");
    } else {
      b.text = line.substr(2, close - 2);
      // The 3 stands for "](" and the final ")": in "![A](b)" close is 3 and the size 7, which
      // leaves a path of length 1.
      b.path = line.substr(close + 2, line.size() - close - 3);
      if (b.path.empty()) Error(at_, "picture without a path");
      Add(std::move(b));
    }
    ++at_;
  }

  void Directive(std::string_view line) {
    std::vector<std::string> words = Words(Trim(line));
    // The well-formed directives are tested first, so the later branches on the same names see
    // only a wrong number of words.
    if (words[0] == "@commands" && words.size() == 1) {
      Add(Start(Block::kCommands));
    } else if (words[0] == "@exitstatus" && words.size() == 1) {
      Add(Start(Block::kExitStatus));
    } else if (words[0] == "@man" && words.size() == 4) {
      Block b = Start(Block::kMan);
      b.path = words[1];
      b.extra = words[2];
      b.text = words[3];
      Add(std::move(b));
    } else if (words[0] == "@man") {
      Error(at_, "@man needs NAME SECTION \"SUMMARY\"");
    } else if (words[0] == "@commands" || words[0] == "@exitstatus") {
      Error(at_, words[0] + " takes no arguments");
    } else {
      Error(at_, "unknown directive " + words[0]);
    }
    ++at_;
  }

  void Paragraph() {
    Block b = Start(Block::kParagraph);
    while (at_ < lines_.size() && !IsBlank(lines_[at_]) &&
           (b.text.empty() || !StartsBlock(lines_[at_]))) {
      if (!b.text.empty()) b.text += ' ';
      b.text += Trim(lines_[at_]);
      ++at_;
    }
    Add(std::move(b));
  }

  std::vector<std::string_view> lines_;
  size_t at_ = 0;
  ParseResult result_;
};

}  // namespace

ParseResult ParseManual(std::string_view source) { return Parser(source).Run(); }

std::vector<Span> ParseInline(std::string_view text) {
  std::vector<Span> spans;
  Span current;
  // Ends the current span but keeps its bold and italic flags for the text that follows. Empty
  // spans are not stored.
  auto flush = [&] {
    if (!current.text.empty()) spans.push_back(current);
    current.text.clear();
  };
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    // Only punctuation can be escaped, so the backslash in "C:\dir" stays.
    if (c == '\\' && i + 1 < text.size() && std::ispunct(static_cast<unsigned char>(text[i + 1]))) {
      current.text += text[i + 1];
      i += 2;
    } else if (c == '`') {
      size_t end = text.find('`', i + 1);
      if (end == std::string_view::npos) {
        current.text += c;
        ++i;
        continue;
      }
      flush();
      // Code takes over the bold or italic around it, but its text is copied raw: stars and
      // backslashes inside are plain.
      Span code = current;
      code.code = true;
      code.text = text.substr(i + 1, end - i - 1);
      if (!code.text.empty()) spans.push_back(code);
      i = end + 1;
    } else if (c == '*') {
      bool strong = i + 1 < text.size() && text[i + 1] == '*';
      std::string_view marker = strong ? "**" : "*";
      // A reference, so that one toggle below serves both styles and bold and italic can overlap.
      bool& on = strong ? current.bold : current.italic;
      // A marker opens only when it is closed later and touches a word.
      bool opens = !on && i + marker.size() < text.size() && text[i + marker.size()] != ' ' &&
                   text.find(marker, i + marker.size()) != std::string_view::npos;
      // An open style closes at its next marker whatever surrounds it. The stars in "2 * 3 * 4"
      // have a space behind them, so they open nothing and stay as text.
      if (on || opens) {
        flush();
        on = !on;
        i += marker.size();
      } else {
        current.text += c;
        ++i;
      }
    } else {
      current.text += c;
      ++i;
    }
  }
  flush();
  return spans;
}

// "**Open** `file`" becomes "Open file"; escapes are resolved as well, because the text goes
// through ParseInline.
std::string PlainText(std::string_view text) {
  std::string plain;
  for (const Span& s : ParseInline(text)) plain += s.text;
  return plain;
}

}  // namespace docs
