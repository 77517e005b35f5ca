/*
 * Builds a man page as one roff string, written from front to back. WriteManPage puts out the
 * title line, NAME and SYNOPSIS, then passes the chapter's later blocks to WriteBlock, which calls
 * WriteCommands where the chapter asks for the command reference. Text goes through two stages:
 * RoffText, RoffInline or RoffSynopsis escape it and set fonts, then Line guards its first
 * character and ends it. That order matters, because escaping a second time would turn the
 * backslashes of finished requests into printed ones.
 */
#include "docs/man_page.h"

#include <cctype>
#include <cstdint>
#include <cstdio>

namespace docs {
namespace {

// One UTF-8 character at s[i]; i moves past it. A byte that does not start a
// valid sequence is read as a Latin-1 character.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  // The lead byte tells the length: 0xC2 >> 5 is 6, so two bytes; 0xE2 >> 4 is 14, so three. A
  // stray continuation byte such as 0x80 matches no case, gets 0 and is returned alone.
  int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (length <= 1 || i + length > s.size()) {
    ++i;
    return c;
  }
  // The mask keeps the lead byte's payload bits. For C2 B7 it is 0x1F, which leaves 2; shifting by
  // six and adding 0x37 gives 0xB7.
  uint32_t cp = c & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    unsigned char next = static_cast<unsigned char>(s[i + k]);
    // A broken sequence uses up only its lead byte, so the bytes after it are read again on their
    // own and none is lost.
    if ((next & 0xC0) != 0x80) {
      ++i;
      return c;
    }
    cp = (cp << 6) | (next & 0x3F);
  }
  i += length;
  return cp;
}

std::string Escaped(std::string_view text) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    uint32_t cp = NextCodePoint(text, i);
    if (cp == '\\') {
      out += "\\e";
    } else if (cp == '-') {
      out += "\\-";
    } else if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else {
      char name[16];
      // Four digits at least, so 0xB7 becomes \[u00B7]. Four UTF-8 bytes carry 21 bits, six digits
      // at most, which fits the buffer.
      std::snprintf(name, sizeof name, "\\[u%04X]", static_cast<unsigned>(cp));
      out += name;
    }
  }
  return out;
}

// A line of text that begins with "." or "'" would be read as a request.
std::string Line(std::string text) {
  // "\&" prints nothing but takes the first place on the line. Only the start of the text is
  // looked at, which is why code blocks are passed in line by line.
  if (!text.empty() && (text[0] == '.' || text[0] == '\'')) text = "\\&" + text;
  return text + "\n";
}

// A macro argument in double quotes.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  // A bare double quote would end the argument. It is replaced after RoffText has run, since
  // escaping later would spoil the backslash of "\(dq".
  for (char c : RoffText(text)) out += c == '"' ? std::string("\\(dq") : std::string(1, c);
  return out + "\"";
}

// Meant for plain text, before Quoted: upper-casing finished roff would change escapes such as
// "\e". The cast keeps bytes above 0x7F from reaching toupper as negative values.
std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// A usage form as a synopsis block: the words after the program's name wrap
// under one another rather than running off a narrow terminal.
std::string Synopsis(std::string_view usage) {
  // Without a space the whole usage is the program's name, and the block closes straight after its
  // .SY line.
  size_t space = usage.find(' ');
  std::string_view program = usage.substr(0, space);
  std::string_view rest = space == std::string_view::npos ? "" : usage.substr(space + 1);
  std::string out = ".SY " + Quoted(program) + "\n";
  if (!rest.empty()) out += Line(RoffSynopsis(rest));
  return out + ".YS\n";
}

void WriteCommands(const HostHelp& help, std::string& out) {
  for (const CommandHelp& command : help.commands) {
    out += ".SS " + Quoted("lumora " + command.name) + "\n";
    for (const std::string& usage : command.help.usages) out += Synopsis(usage);
    for (const std::string& paragraph : command.help.paragraphs)
      out += ".PP\n" + Line(RoffText(paragraph));
    for (const HelpEntry& entry : command.help.entries)
      out += ".TP\n" + Line(RoffSynopsis(entry.term)) + Line(RoffText(entry.text));
  }
}

void WriteBlock(const Block& block, const HostHelp& help, std::string& out) {
  switch (block.kind) {
    case Block::kHeading:
      // A level 1 heading writes nothing here; "## Commands" becomes .SH "COMMANDS", and level 3
      // keeps its case under .SS.
      if (block.level == 2)
        out += ".SH " + Quoted(Upper(PlainText(block.text))) + "\n";
      else if (block.level == 3)
        out += ".SS " + Quoted(PlainText(block.text)) + "\n";
      break;
    case Block::kParagraph:
      out += ".PP\n" + Line(RoffInline(block.text));
      break;
    case Block::kBullets:
      // The .PP after the last item sets the indent back, or the text that follows could stay
      // under the bullet.
      for (const std::string& item : block.items) out += ".IP \\(bu 2\n" + Line(RoffInline(item));
      out += ".PP\n";
      break;
    case Block::kNumbered:
      for (size_t i = 0; i < block.items.size(); ++i)
        out += ".IP " + std::to_string(i + 1) + ". 4\n" + Line(RoffInline(block.items[i]));
      out += ".PP\n";
      break;
    case Block::kTable:
      // Man pages read best without tbl: each row is a tagged paragraph.
      for (size_t r = 1; r < block.rows.size(); ++r) {
        // Row 0 holds the column headings and is left out. A row of a, b and c gives the tag a and
        // the text "b; c".
        std::string rest;
        for (size_t c = 1; c < block.rows[r].size(); ++c) {
          if (!rest.empty()) rest += "; ";
          rest += block.rows[r][c];
        }
        out +=
            ".TP\n" + Line("\\fB" + RoffInline(block.rows[r][0]) + "\\fR") + Line(RoffInline(rest));
      }
      break;
    case Block::kCode: {
      out += ".PP\n.RS 4\n.nf\n";
      size_t start = 0;
      // "<=" lets the loop run once for an empty text and once more after a final newline, so
      // blank lines are kept. For "a\nb" start goes 0, 2, 4 and stops.
      while (start <= block.text.size()) {
        size_t end = block.text.find('\n', start);
        if (end == std::string::npos) end = block.text.size();
        out += Line(RoffText(block.text.substr(start, end - start)));
        start = end + 1;
      }
      out += ".fi\n.RE\n";
      break;
    }
    case Block::kCommands:
      WriteCommands(help, out);
      break;
    case Block::kExitStatus:
      for (const HelpEntry& entry : help.main.exitStatuses)
        out += ".TP\n" + Line("\\fB" + RoffText(entry.term) + "\\fR") + Line(RoffText(entry.text));
      break;
    case Block::kFigure:  // a terminal shows no pictures
    case Block::kMan:
      break;
  }
}

}  // namespace

std::string RoffText(std::string_view text) { return Escaped(text); }

std::string RoffInline(std::string_view markdown) {
  std::string out;
  for (const Span& span : ParseInline(markdown)) {
    bool bold = span.bold || span.code;
    // Code shares bold with strong text, and bold with italic takes the font BI. A plain span gets
    // no font escape at either end.
    std::string font = bold && span.italic ? "\\f(BI" : bold ? "\\fB" : span.italic ? "\\fI" : "";
    out += font + Escaped(span.text) + (font.empty() ? "" : "\\fR");
  }
  return out;
}

std::string RoffSynopsis(std::string_view usage) {
  std::string out;
  int depth = 0;  // of [...]: an optional group is not broken across lines
  size_t i = 0;
  while (i < usage.size()) {
    char c = usage[i];
    if (c == '[') ++depth;
    // A "]" without its "[" is ignored, so the depth cannot go below zero.
    if (c == ']' && depth > 0) --depth;
    if (c == ' ' && depth > 0) {
      out += "\\~";
      ++i;
      continue;
    }
    // A hyphen opens a word only at the start or after a space, "[" or "|". Hyphens inside a word
    // are taken by the scan below.
    bool wordStart = std::isalnum(static_cast<unsigned char>(c)) ||
                     (c == '-' && (i == 0 || std::string_view(" [|").find(usage[i - 1]) !=
                                                 std::string_view::npos));
    if (!wordStart) {
      out += Escaped(usage.substr(i, 1));
      ++i;
      continue;
    }
    size_t end = i;
    while (end < usage.size() && (std::isalnum(static_cast<unsigned char>(usage[end])) ||
                                  usage[end] == '-' || usage[end] == '_'))
      ++end;
    std::string_view word = usage.substr(i, end - i);
    bool option = word.starts_with("-");
    bool placeholder = !option && std::isupper(static_cast<unsigned char>(word[0]));
    // One lower-case letter is enough to rule out a placeholder: PROJECT is one, WxH is not. In
    // "N..." the word ends at the first dot, so N alone is italic.
    for (char w : word) {
      if (std::islower(static_cast<unsigned char>(w))) placeholder = false;
    }
    if (option || word == "lumora")
      out += "\\fB" + Escaped(word) + "\\fR";
    else if (placeholder)
      out += "\\fI" + Escaped(word) + "\\fR";
    else
      out += Escaped(word);
    i = end;
  }
  return out;
}

std::vector<Block> ManChapter(const std::vector<Block>& blocks) {
  // The latest level 1 heading seen before the @man block is where the slice begins. The first
  // @man block decides, and later ones are not reached.
  size_t chapter = 0;
  for (size_t i = 0; i < blocks.size(); ++i) {
    if (blocks[i].kind == Block::kHeading && blocks[i].level == 1) chapter = i;
    if (blocks[i].kind != Block::kMan) continue;
    size_t end = chapter + 1;
    while (end < blocks.size() && !(blocks[end].kind == Block::kHeading && blocks[end].level == 1))
      ++end;
    return std::vector<Block>(blocks.begin() + chapter, blocks.begin() + end);
  }
  return {};
}

std::string WriteManPage(const std::vector<Block>& chapter, const HostHelp& help,
                         std::string_view version, std::string_view date) {
  // Should a chapter hold several @man blocks, the last one names the page. With none, as in an
  // empty chapter, the result is an empty string.
  const Block* man = nullptr;
  for (const Block& b : chapter) {
    if (b.kind == Block::kMan) man = &b;
  }
  if (man == nullptr) return {};
  std::string out;
  out += ".\\\" Written from the Lumora manual's source; edit that, not this.\n";
  out += ".TH " + Quoted(Upper(man->path)) + " " + man->extra + " " + Quoted(date) + " " +
         Quoted("Lumora " + std::string(version)) + " " + Quoted("Lumora manual") + "\n";
  out += ".SH NAME\n" + Line(RoffText(man->path) + " \\- " + RoffText(man->text));
  out += ".SH SYNOPSIS\n";
  for (const std::string& usage : help.main.usages) out += Synopsis(usage);
  for (const CommandHelp& command : help.commands) {
    for (const std::string& usage : command.help.usages) out += Synopsis(usage);
  }
  out += ".SH DESCRIPTION\n";
  // Block 0 is the chapter's own heading, whose place the title line and NAME have taken.
  for (size_t i = 1; i < chapter.size(); ++i) WriteBlock(chapter[i], help, out);
  return out;
}

}  // namespace docs
