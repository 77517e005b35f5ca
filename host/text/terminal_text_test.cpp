#include "host/text/terminal_text.h"

#include <gtest/gtest.h>

#include "host/text/json.h"

namespace {

TEST(TerminalTextTest, ControlCharactersAreShownNotSent) {
  const struct {
    std::u16string text;
    const char* shown;
  } cases[] = {
      {u"Plain title", "Plain title"},
      {u"C:\\Music\\a.mp3", "C:\\Music\\a.mp3"},  // backslashes stay as typed
      {u"\x1B]0;owned\a", "\\x1B]0;owned\\x07"},
      {u"a\nb\tc\r", "a\\x0Ab\\x09c\\x0D"},
      {u"del\x7F", "del\\x7F"},
      {u"csi\x9B"
       u"2J",
       "csi\\u009B2J"},
      {u"caf\u00E9 \u00A0ok", "caf\xC3\xA9 \xC2\xA0ok"},  // after the C1 range: kept
      {std::u16string(u"nul\0x", 5), "nul\\x00x"},
      // Bidirectional embeddings, overrides and isolates would reorder the
      // rest of the line ("invoice\u202Egpj.exe" reads as "invoiceexe.jpg").
      {u"invoice\u202Egpj.exe", "invoice\\u202Egpj.exe"},
      {u"\u202A\u202B\u202C\u202D", "\\u202A\\u202B\\u202C\\u202D"},
      {u"\u2066a\u2067b\u2068c\u2069", "\\u2066a\\u2067b\\u2068c\\u2069"},
      // Their neighbours, the marks and the other format characters, stay.
      {u"\u2029\u202F\u200F\u206A", "\xE2\x80\xA9\xE2\x80\xAF\xE2\x80\x8F\xE2\x81\xAA"},
  };
  for (const auto& c : cases) EXPECT_EQ(TerminalText(CString(c.text)), c.shown);
  EXPECT_EQ(TerminalText(std::string_view("id\x1B[2J")), "id\\x1B[2J");
}

TEST(TerminalTextTest, JsonEscapesDeleteAndTheC1Controls) {
  EXPECT_EQ(JsonQuote("a\x7F"
                      "b\xC2\x9B"
                      "c\xC2\xA0"
                      "d\x1B"),
            "\"a\\u007fb\\u009bc\xC2\xA0"
            "d\\u001b\"");
}

}  // namespace
