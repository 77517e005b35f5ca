/*
 * Finds out which encoding a template's bytes are in and rewrites them as UTF-8. DecodeTemplate
 * tries a byte order mark, then the declaration FindCharsetDeclaration finds, then whether the
 * bytes are valid UTF-8, and the first that answers picks the converter. The pre-scan walks tags
 * with GetAttribute and reports where the declared value stands as well as its label. That place
 * lets the value be replaced by "utf-8" while the markup around it stays as it was.
 */
#include "host/publish/template_encoding.h"

#include <iconv.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <unordered_set>

#include "platform/codepage.h"

namespace {

using Labels = std::unordered_set<std::string_view>;

// The labels browsers know for the encodings read here by hand.
const Labels kUtf8 = {"unicode-1-1-utf-8", "unicode11utf8", "unicode20utf8", "utf-8", "utf8",
                      "x-unicode20utf8"};
// The ISO-8859-1 and ASCII labels are here too, so under them a byte such as 0x80 is read as the
// euro sign, not as a control character.
const Labels kWindows1252 = {"ansi_x3.4-1968", "ascii", "cp1252", "cp819", "csisolatin1", "ibm819",
                             "iso-8859-1", "iso-ir-100", "iso8859-1", "iso88591", "iso_8859-1",
                             "iso_8859-1:1987", "l1", "latin1", "us-ascii", "windows-1252",
                             "x-cp1252",
                             // a declaration of it means windows-1252 to a browser
                             "x-user-defined"};
// A declaration of UTF-16 cannot be true of bytes a pre-scan could read: a
// browser reads them as UTF-8.
const Labels kUtf16 = {"csunicode", "iso-10646-ucs-2", "ucs-2",       "unicode", "unicodefeff",
                       "utf-16",    "utf-16le",        "unicodefffe", "utf-16be"};
// Encodings a browser replaces by one U+FFFD: nothing of the page is kept.
const Labels kReplaced = {"csiso2022kr",     "hz-gb-2312",  "iso-2022-cn",
                          "iso-2022-cn-ext", "iso-2022-kr", "replacement"};

bool Space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }
// Changes ASCII letters alone, one byte for one byte, so an offset into a lowered value is also an
// offset into the source text.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
// word has to be in lower case already, as just the text is lowered for the comparison.
bool StartsLower(std::string_view text, size_t at, std::string_view word) {
  if (at + word.size() > text.size()) return false;
  for (size_t k = 0; k < word.size(); ++k) {
    if (Lower(text[at + k]) != word[k]) return false;
  }
  return true;
}

// Puts the high bits in a lead byte and six bits in each byte after it. U+20AC takes three: 0xE0 |
// 2, 0x80 | 0x02 and 0x80 | 0x2C, which is E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool IsUtf8(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<uint8_t>(bytes[i]);
    size_t more = 0;
    char32_t c = 0;
    if (b < 0x80) {
      ++i;
      continue;
    }
    // C0 and C1 are left out because they could begin nothing but overlong forms, so the check
    // after the loop needs no case for two bytes.
    if (b >= 0xC2 && b <= 0xDF) {
      more = 1, c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      more = 2, c = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      more = 3, c = b & 0x07;
    } else {
      return false;
    }
    // A sequence cut off by the end of the bytes makes the text invalid, and the loop below can
    // then read its bytes without a bounds check.
    if (i + more >= bytes.size()) return false;
    for (size_t k = 1; k <= more; ++k) {
      const auto next = static_cast<uint8_t>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      c = (c << 6) | (next & 0x3F);
    }
    // Neither overlong, nor a surrogate, nor past U+10FFFF.
    if ((more == 2 && c < 0x800) || (more == 3 && (c < 0x10000 || c > 0x10FFFF)) ||
        (c >= 0xD800 && c <= 0xDFFF)) {
      return false;
    }
    i += more + 1;
  }
  return true;
}

std::string FromUtf16(std::string_view bytes, bool bigEndian) {
  std::string out;
  out.reserve(bytes.size());
  const auto unit = [&](size_t at) {
    const auto a = static_cast<uint8_t>(bytes[at]);
    const auto b = static_cast<uint8_t>(bytes[at + 1]);
    return static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
  };
  size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    const char16_t u = unit(i);
    // A high surrogate joins the unit after it if that one is whole and a low surrogate. D83D DE00
    // gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
    if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
      const char16_t low = unit(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (low - 0xDC00));
        // Together with the loop's own step this passes both units of the pair.
        i += 2;
        continue;
      }
    }
    // A surrogate without its partner becomes U+FFFD and uses up its own unit alone, so the next
    // unit is still read for itself.
    AppendUtf8(out, u >= 0xD800 && u <= 0xDFFF ? 0xFFFD : u);
  }
  if (i < bytes.size()) AppendUtf8(out, 0xFFFD);  // half a code unit
  return out;
}

std::string FromWindows1252(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (char b : bytes) AppendUtf8(out, Cp1252ToUnicode(static_cast<uint8_t>(b)));
  return out;
}

// Another encoding, through the C library's converters; a byte they cannot
// read becomes U+FFFD, as a browser shows it.
bool FromOther(std::string_view bytes, const std::string& label, std::string& out) {
  const iconv_t converter = iconv_open("UTF-8", label.c_str());
  // A failed open is the one way this returns false; the caller takes it to mean that the label is
  // unknown.
  if (converter == reinterpret_cast<iconv_t>(-1)) return false;
  out.clear();
  // iconv wants a pointer to non-const text, though it moves the pointer and does not write to the
  // input.
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  char buffer[16384];
  while (inLeft > 0) {
    char* to = buffer;
    size_t toLeft = sizeof buffer;
    const size_t done = iconv(converter, &in, &inLeft, &to, &toLeft);
    // Appended before the result is looked at: iconv may have converted a part before it stopped,
    // and in and inLeft have already moved past that part.
    out.append(buffer, static_cast<size_t>(to - buffer));
    if (done != static_cast<size_t>(-1)) break;
    // The buffer was full. The next round starts with it empty and goes on where the input
    // stopped.
    if (errno == E2BIG) continue;
    AppendUtf8(out, 0xFFFD);
    if (errno == EINVAL) break;  // cut off at the end
    // Steps over the one unreadable byte and tries again from the next, which also makes sure that
    // the loop ends.
    ++in;
    --inLeft;
  }
  iconv_close(converter);
  return true;
}

// One attribute of a tag as the pre-scan reads it, from at on; false at the
// tag's end. The value is in lower case; valueAt is where it starts.
bool GetAttribute(std::string_view text, size_t& at, std::string& name, std::string& value,
                  size_t& valueAt) {
  const size_t n = text.size();
  while (at < n && (Space(text[at]) || text[at] == '/')) ++at;
  if (at >= n || text[at] == '>') return false;
  name.clear();
  value.clear();
  valueAt = at;
  for (;; ++at) {
    if (at >= n) return false;
    const char c = text[at];
    // An '=' ends the name unless it comes first; then it is taken as part of the name.
    if (c == '=' && !name.empty()) break;
    if (Space(c)) {
      while (at < n && Space(text[at])) ++at;
      // After the spaces something other than '=' follows, so this attribute has no value, and at
      // already stands where the next call has to start.
      if (at >= n || text[at] != '=') return true;
      break;
    }
    // The '/' or '>' is left unread: the next call skips the one and reports the tag's end at the
    // other.
    if (c == '/' || c == '>') return true;
    name += Lower(c);
  }
  ++at;  // past "="
  while (at < n && Space(text[at])) ++at;
  if (at >= n) return false;
  if (text[at] == '"' || text[at] == '\'') {
    const char quote = text[at++];
    valueAt = at;
    // Runs to the matching quote, so a '>' inside quotes does not end the tag.
    for (; at < n && text[at] != quote; ++at) value += Lower(text[at]);
    if (at >= n) return false;
    ++at;
    return true;
  }
  // In "name=>" the value is empty and the '>' stays for the next call.
  if (text[at] == '>') return true;
  valueAt = at;
  for (; at < n && !Space(text[at]) && text[at] != '>'; ++at) value += Lower(text[at]);
  return true;
}

// The charset named in a Content-Type value, and where in it.
bool CharsetOfContent(const std::string& content, size_t& at, size_t& size) {
  // content is in lower case already, so a plain find is enough. A "charset" with no '=' after it
  // is passed over and the search goes on. In "text/html; charset=iso-8859-1" the word is at 11,
  // so at becomes 19 and size 10.
  for (size_t from = 0; (from = content.find("charset", from)) != std::string::npos;) {
    size_t i = from + 7;
    while (i < content.size() && Space(content[i])) ++i;
    if (i >= content.size() || content[i] != '=') {
      from += 7;
      continue;
    }
    ++i;
    while (i < content.size() && Space(content[i])) ++i;
    if (i >= content.size()) return false;
    if (content[i] == '"' || content[i] == '\'') {
      const size_t close = content.find(content[i], i + 1);
      // A quote that is not closed gives no charset at all, and the search does not go on.
      if (close == std::string::npos) return false;
      at = i + 1;
      size = close - at;
    } else {
      at = i;
      size = 0;
      while (at + size < content.size() && !Space(content[at + size]) &&
             content[at + size] != ';') {
        ++size;
      }
    }
    return size > 0;
  }
  return false;
}

std::string Trimmed(std::string label) {
  while (!label.empty() && Space(label.back())) label.pop_back();
  size_t start = 0;
  while (start < label.size() && Space(label[start])) ++start;
  return label.substr(start);
}

}  // namespace

CharsetDeclaration FindCharsetDeclaration(std::string_view bytes, size_t limit) {
  const std::string_view text = bytes.substr(0, limit);
  const size_t n = text.size();
  std::string name, value;
  for (size_t at = 0; at < n; ++at) {
    if (text.compare(at, 4, "<!--") == 0) {
      // Searching from at + 2 lets the opening dashes serve as the closing ones, so "<!-->" is a
      // whole comment.
      const size_t end = text.find("-->", at + 2);
      if (end == std::string_view::npos) break;
      at = end + 2;
    } else if (StartsLower(text, at, "<meta") && at + 5 < n &&
               (Space(text[at + 5]) || text[at + 5] == '/')) {
      at += 6;
      std::unordered_set<std::string> seen;
      bool gotPragma = false;
      int needPragma = -1;  // unknown
      CharsetDeclaration found;
      size_t valueAt = 0;
      while (GetAttribute(text, at, name, value, valueAt)) {
        // The first attribute of a name counts; a repeated one is passed over.
        if (!seen.insert(name).second) continue;
        if (name == "http-equiv") {
          gotPragma = gotPragma || value == "content-type";
        } else if (name == "content" && found.label.empty()) {
          size_t in = 0;
          size_t size = 0;
          if (CharsetOfContent(value, in, size)) {
            found = {Trimmed(value.substr(in, size)), valueAt + in, size};
            needPragma = 1;
          }
        } else if (name == "charset") {
          // The label is trimmed, but the size is that of the whole value, so spaces inside the
          // quotes are replaced along with it.
          found = {Trimmed(value), valueAt, value.size()};
          needPragma = 0;
        }
      }
      if (needPragma == -1 || (needPragma == 1 && !gotPragma) || found.label.empty()) {
        // Makes up for the loop's ++at, so the scan goes on at the very character where the tag's
        // reading stopped.
        --at;
        continue;
      }
      return found;
    } else if (text[at] == '<' && at + 1 < n &&
               (std::isalpha(static_cast<unsigned char>(text[at + 1])) ||
                (text[at + 1] == '/' && at + 2 < n &&
                 std::isalpha(static_cast<unsigned char>(text[at + 2]))))) {
      while (at < n && !Space(text[at]) && text[at] != '>') ++at;
      size_t valueAt = 0;
      // The attributes are read and dropped, just to find the real end of the tag: a "<meta"
      // inside a quoted value is not taken for a tag.
      while (GetAttribute(text, at, name, value, valueAt)) {
      }
    } else if (text.compare(at, 2, "<!") == 0 || text.compare(at, 2, "</") == 0 ||
               text.compare(at, 2, "<?") == 0) {
      const size_t end = text.find('>', at + 2);
      // Without a closing '>' the rest of the scanned bytes belongs to this construct, so there is
      // no declaration.
      if (end == std::string_view::npos) break;
      at = end;
    }
  }
  return {};
}

bool DecodeTemplate(std::string_view bytes, DecodedTemplate& decoded, std::string& error) {
  decoded = DecodedTemplate{};
  // A declaration of another encoding than the text is now in says utf-8.
  const auto declareUtf8 = [&decoded](size_t offset) {
    const CharsetDeclaration declaration =
        FindCharsetDeclaration(std::string_view(decoded.text).substr(offset));
    if (declaration.label.empty()) return;
    if (!kUtf8.count(declaration.label)) {
      decoded.text.replace(offset + declaration.at, declaration.size, "utf-8");
    }
    decoded.declared = true;
  };
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    decoded.encoding = "UTF-8";
    decoded.text = bytes;
    decoded.declared = true;
    // Starts the scan after the three bytes of the mark.
    declareUtf8(3);
    return true;
  }
  if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") {
    const bool bigEndian = bytes[0] == '\xFE';
    decoded.encoding = bigEndian ? "UTF-16BE" : "UTF-16LE";
    // The UTF-16 mark is dropped, so declared stays false unless the text holds a declaration.
    decoded.text = FromUtf16(bytes.substr(2), bigEndian);
    declareUtf8(0);
    return true;
  }
  const CharsetDeclaration declaration = FindCharsetDeclaration(bytes);
  const std::string& label = declaration.label;
  if (kReplaced.count(label)) {
    error = "declares the encoding " + label +
            ", which browsers do not show: save it as UTF-8 and declare <meta charset=\"utf-8\">";
    return false;
  }
  // Decoded in three parts: before the declaration's value, the value (now
  // utf-8), after it. The value is ASCII, so no character spans a cut.
  std::string before, after;
  const std::string_view head = bytes.substr(0, declaration.at);
  const std::string_view tail = bytes.substr(declaration.at + declaration.size);
  if (label.empty() || kUtf8.count(label) || kUtf16.count(label)) {
    // The bytes are tested just when there is no label: text declared as UTF-8 is kept as it is,
    // even with invalid bytes.
    if (label.empty() && !IsUtf8(bytes)) {
      decoded.encoding = "windows-1252";
      decoded.text = FromWindows1252(bytes);
      return true;
    }
    decoded.encoding = "UTF-8";
    decoded.text = bytes;
    // Turns a UTF-16 label into utf-8 and sets declared; a label that means UTF-8 keeps its
    // spelling.
    if (!label.empty()) declareUtf8(0);
    return true;
  }
  if (kWindows1252.count(label)) {
    decoded.encoding = "windows-1252";
    before = FromWindows1252(head);
    after = FromWindows1252(tail);
  } else {
    decoded.encoding = label;
    if (!FromOther(head, label, before) || !FromOther(tail, label, after)) {
      // A label no browser knows is ignored.
      decoded.encoding = IsUtf8(bytes) ? "UTF-8" : "windows-1252";
      decoded.text = IsUtf8(bytes) ? std::string(bytes) : FromWindows1252(bytes);
      return true;
    }
  }
  // Quotes around the value are in before and after, so charset="windows-1252" becomes
  // charset="utf-8".
  decoded.text = before + "utf-8" + after;
  decoded.declared = true;
  return true;
}
