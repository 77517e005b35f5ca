#include "host/publish/html_tokens.h"

namespace {

// Whether "name" followed by the end of a tag name starts at at.
bool NameAt(std::string_view text, size_t at, std::string_view name) {
  if (at + name.size() >= text.size()) return false;
  for (size_t k = 0; k < name.size(); ++k) {
    if (LowerAscii(text[at + k]) != name[k]) return false;
  }
  const char after = text[at + name.size()];
  return HtmlSpace(after) || after == '/' || after == '>';
}

}  // namespace

bool HtmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }
bool AsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

size_t AfterNext(std::string_view text, char c, size_t from) {
  const size_t at = text.find(c, from);
  return at == std::string_view::npos ? text.size() : at + 1;
}

// A comment ends at "-->" or "--!>", or at once as "<!-->" or "<!--->".
size_t HtmlCommentEnd(std::string_view text, size_t from) {
  if (text.compare(from, 1, ">") == 0) return from + 1;
  if (text.compare(from, 2, "->") == 0) return from + 2;
  for (size_t at = from; (at = text.find("--", at)) != std::string_view::npos; ++at) {
    if (text.compare(at + 2, 1, ">") == 0) return at + 3;
    if (text.compare(at + 2, 2, "!>") == 0) return at + 4;
  }
  return text.size();
}

// A tag from its name on, attributes read as the tokenizer reads them (a
// quoted value may hold ">"). end is past the text when the text ends
// inside it.
HtmlTag ReadHtmlTag(std::string_view text, size_t from) {
  HtmlTag tag;
  const size_t n = text.size();
  size_t i = from;
  while (i < n && !HtmlSpace(text[i]) && text[i] != '/' && text[i] != '>') {
    tag.name += LowerAscii(text[i++]);
  }
  const size_t attrsFrom = i;
  while (i < n) {
    const char c = text[i];
    if (HtmlSpace(c)) {
      ++i;
    } else if (c == '>') {
      tag.attrs = text.substr(attrsFrom, i - attrsFrom);
      tag.end = i + 1;
      return tag;
    } else if (c == '/') {
      tag.selfClosing = i + 1 < n && text[i + 1] == '>';
      ++i;
    } else {
      // An attribute's name (a first "=" belongs to it), then its value.
      ++i;
      while (i < n && !HtmlSpace(text[i]) && text[i] != '/' && text[i] != '>' && text[i] != '=') {
        ++i;
      }
      while (i < n && HtmlSpace(text[i])) ++i;
      if (i < n && text[i] == '=') {
        ++i;
        while (i < n && HtmlSpace(text[i])) ++i;
        if (i < n && (text[i] == '"' || text[i] == '\'')) {
          const size_t close = text.find(text[i], i + 1);
          i = close == std::string_view::npos ? n : close + 1;
        } else {
          while (i < n && !HtmlSpace(text[i]) && text[i] != '>') ++i;
        }
      }
    }
  }
  tag.end = n + 1;
  return tag;
}

// Where the end tag of a raw text element starts (its content is text).
size_t RawTextEnd(std::string_view text, size_t from, std::string_view name) {
  for (size_t at = from; (at = text.find("</", at)) != std::string_view::npos; ++at) {
    if (NameAt(text, at + 2, name)) return at;
  }
  return text.size();
}

// A script ends at "</script", except inside "<!--" where a "<script"
// opens text that its own "</script" closes.
size_t ScriptEnd(std::string_view text, size_t from) {
  enum { kData, kEscaped, kDoubleEscaped } state = kData;
  for (size_t at = from; (at = text.find_first_of("<-", at)) != std::string_view::npos;) {
    if (text[at] == '-') {
      if (text.compare(at, 3, "-->") == 0) {
        state = kData;
        at += 3;
      } else {
        ++at;
      }
    } else if (state == kData && text.compare(at, 4, "<!--") == 0) {
      state = kEscaped;
      at += 2;  // "<!-->" ends it at once
    } else if (text.compare(at, 2, "</") == 0 && NameAt(text, at + 2, "script")) {
      if (state != kDoubleEscaped) return at;
      state = kEscaped;
      at += 8;
    } else if (state == kEscaped && NameAt(text, at + 1, "script")) {
      state = kDoubleEscaped;
      at += 7;
    } else {
      ++at;
    }
  }
  return text.size();
}
