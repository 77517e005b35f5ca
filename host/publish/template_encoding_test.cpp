/*
 * Tests the pre-scan for a charset declaration and the decoding of templates to UTF-8, each
 * through a table of cases, and then the refusal of an encoding browsers do not show. A row's
 * first field describes it and is printed when a check on it fails.
 */
#include "host/publish/template_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(TemplateEncoding, DeclarationsAsABrowsersPreScanFindsThem) {
  // The 1024 spaces in one row put its meta tag at offset 1024, the first byte outside the default
  // limit, so nothing is found there.
  const struct {
    const char* what;
    std::string text;
    // In lower case, however the text spells it.
    const char* label;  // empty: none found
    const char* value;  // the bytes at the declaration's place
  } cases[] = {
      {"a charset attribute", "<html><meta charset=\"Windows-1252\">", "windows-1252",
       "Windows-1252"},
      {"unquoted, among other attributes", "<META name=x CHARSET=koi8-r id=y>", "koi8-r", "koi8-r"},
      {"a Content-Type pragma",
       "<meta http-equiv='Content-Type' content='text/html; charset=ISO-8859-1'>", "iso-8859-1",
       "ISO-8859-1"},
      {"content without its pragma is no declaration", "<meta content='text/html; charset=koi8-r'>",
       "", ""},
      {"a meta in a comment is text", "<!-- <meta charset=koi8-r> --><meta charset=utf-8>", "utf-8",
       "utf-8"},
      {"a quoted '>' does not end a tag",
       "<a title='>' x='<meta charset=koi8-r>'><meta charset=l1>", "l1", "l1"},
      {"the first of two attributes of a name counts", "<meta charset=koi8-r charset=utf-8>",
       "koi8-r", "koi8-r"},
      {"past the first 1024 bytes nothing counts", std::string(1024, ' ') + "<meta charset=l1>", "",
       ""},
      {"a meta tag needs a space after its name", "<metacharset=l1>", "", ""},
  };
  for (const auto& c : cases) {
    const CharsetDeclaration found = FindCharsetDeclaration(c.text);
    EXPECT_EQ(found.label, c.label) << c.what;
    // Checks the place as well as the label, in the text's own spelling: "Windows-1252" against
    // the label "windows-1252". With none found, at and size are both 0 and the substring is
    // empty.
    EXPECT_EQ(c.text.substr(found.at, found.size), std::string(c.value)) << c.what;
  }
}

TEST(TemplateEncoding, DecodesAsABrowserAndDeclaresUtf8) {
  const struct {
    const char* what;
    // A std::string, not a pointer, because the UTF-16 rows hold zero bytes; their s suffix keeps
    // what follows the first zero.
    std::string bytes;
    const char* encoding;
    // In the UTF-16 BE row D83D DE00 is a pair and becomes F0 9F 98 80, while the lone DC00 after
    // it becomes U+FFFD, EF BF BD.
    std::string text;
    // False in rows whose result has no mark and no declaration that holds, such as the one with
    // the unknown label, which stays in the text unchanged.
    bool declared;
  } cases[] = {
      {"UTF-8 with its mark", "\xEF\xBB\xBF<p>\xC3\xA9", "UTF-8", "\xEF\xBB\xBF<p>\xC3\xA9", true},
      {"UTF-16 LE with its mark", "\xFF\xFE<\0p\0>\0\xE9\0"s, "UTF-16LE", "<p>\xC3\xA9", false},
      {"UTF-16 BE with its mark, a pair and a lone surrogate",
       "\xFE\xFF\0<\xD8\x3D\xDE\x00\xDC\x00\0>"s, "UTF-16BE", "<\xF0\x9F\x98\x80\xEF\xBF\xBD>",
       false},
      {"UTF-16 declaring itself says utf-8 now",
       "\xFF\xFE<\0m\0e\0t\0a\0 \0c\0h\0a\0r\0s\0e\0t\0=\0u\0t\0f\0-\0\x31\0\x36\0>\0"s, "UTF-16LE",
       "<meta charset=utf-8>", true},
      {"half a code unit at the end", "\xFF\xFEx\0y"s, "UTF-16LE", "x\xEF\xBF\xBD", false},
      {"the mark wins over a declaration", "\xEF\xBB\xBF<meta charset=l1>\xC3\xA9", "UTF-8",
       "\xEF\xBB\xBF<meta charset=utf-8>\xC3\xA9", true},
      {"declared windows-1252", "<meta charset=\"windows-1252\">\x80\xE9\x81", "windows-1252",
       "<meta charset=\"utf-8\">\xE2\x82\xAC\xC3\xA9\xC2\x81", true},
      {"x-user-defined is windows-1252 to a browser", "<meta charset=x-user-defined>\xE9",
       "windows-1252", "<meta charset=utf-8>\xC3\xA9", true},
      {"declared UTF-8 is kept byte for byte", "<meta charset=UTF-8>\xFF", "UTF-8",
       "<meta charset=UTF-8>\xFF", true},
      {"declared windows-1251", "<meta charset=windows-1251>\xCF\xF0\xE8", "windows-1251",
       "<meta charset=utf-8>\xD0\x9F\xD1\x80\xD0\xB8", true},
      {"undeclared UTF-8", "<p>\xC3\xA9", "UTF-8", "<p>\xC3\xA9", false},
      {"undeclared, not UTF-8: windows-1252", "<p>\xE9\x9F", "windows-1252", "<p>\xC3\xA9\xC5\xB8",
       false},
      {"an overlong form is not UTF-8", "<p>\xC0\xAF", "windows-1252", "<p>\xC3\x80\xC2\xAF",
       false},
      {"a label nobody knows is passed over", "<meta charset=no-such-code>\xC3\xA9", "UTF-8",
       "<meta charset=no-such-code>\xC3\xA9", false},
  };
  for (const auto& c : cases) {
    DecodedTemplate decoded;
    std::string error;
    // An ASSERT, because the fields compared below mean nothing if decoding failed; it ends the
    // test at that row and prints the error.
    ASSERT_TRUE(DecodeTemplate(c.bytes, decoded, error)) << c.what << ": " << error;
    EXPECT_EQ(decoded.encoding, c.encoding) << c.what;
    EXPECT_EQ(decoded.text, c.text) << c.what;
    EXPECT_EQ(decoded.declared, c.declared) << c.what;
  }
}

// The label is given in capitals and expected in lower case in the message, which shows that the
// refusal works on the label as the pre-scan returns it. The message is compared whole, so a
// change to its wording has to be made here too.
TEST(TemplateEncoding, RefusesWhatBrowsersDoNotShow) {
  DecodedTemplate decoded;
  std::string error;
  EXPECT_FALSE(DecodeTemplate("<meta charset=\"ISO-2022-KR\"><p>x", decoded, error));
  EXPECT_EQ(error,
            "declares the encoding iso-2022-kr, which browsers do not show: save it as UTF-8 and "
            "declare <meta charset=\"utf-8\">");
}

}  // namespace
