/*
 * Checks the JSON map reader and its entity decoder from the outside, through result codes and the
 * tree left behind. Table cases parse short texts and compare the root's one-line dump, which
 * shows names, raw values and nesting at once. Other tests cover reuse of one reader, the per-node
 * cursors, very deep nesting and seeded random edits. The file tests write bytes to a temporary
 * path and load them back, so the byte decoding and the refusal of unreadable paths are covered
 * too.
 */
#include "icons/data_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/test_folder.h"

namespace {

namespace fs = std::filesystem;

// The tree as one line: name=value, children in braces.
std::string Dump(CDataReader& reader, CDataNode* node) {
  // Prints the raw value, so entities stay encoded here. Recursing inside the loop is fine because
  // each node keeps its own cursor, but it costs a stack frame per level, so this suits shallow
  // trees only.
  std::string out = node->GetName().ToUtf8();
  if (!node->value.IsEmpty()) {
    out += '=';
    out += node->value.ToUtf8();
  }
  CDataNode* child = reader.FirstChild(node);
  if (child == nullptr) return out;
  out += '{';
  for (bool first = true; child != nullptr; child = reader.NextChild(node), first = false) {
    if (!first) out += ' ';
    out += Dump(reader, child);
  }
  out += '}';
  return out;
}

struct ParseCase {
  // Becomes the end of the test's name, so it must be unique and hold only characters that a test
  // name allows.
  const char* label;
  const char* json;
  int result;
  // Empty when the parse fails: ParseJson clears the root first and names it "JSON" only once the
  // tokens are accepted.
  const char* tree;  // the dump of the root after the parse
};

class ParseJsonTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseJsonTest, BuildsTheTree) {
  CDataReader reader;
  EXPECT_EQ(reader.ParseJson(CString::FromUtf8(GetParam().json)), GetParam().result);
  EXPECT_EQ(Dump(reader, &reader.Root()), GetParam().tree);
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in ParseCase's namespace;
// otherwise failures print the struct's raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.label; }

// Some results look odd but follow from the tokenizer. In "{key : a:b}" the unquoted key is a
// primitive with a child, which sets neither name nor value, and a primitive does not stop at a
// colon, hence "=a:b". An unclosed string ends tokenizing without an error or a token: inside an
// object the open brace then gives -3, while at top level nothing is open and the result is 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseJsonTest,
    testing::Values(
        ParseCase{"Empty", "", 0, "JSON"},
        ParseCase{"Members", R"({"a": "x", "b": 12.5, "c": true})", 0, "JSON{a=x b=12.5 c=true}"},
        ParseCase{"Nested", R"({"icons": {"e006": {"name": "Star", "alias": "Favourite"}}})", 0,
                  "JSON{icons{e006{name=Star alias=Favourite}}}"},
        // A member holding an array puts its items into the object's node.
        ParseCase{"ArrayItemsJoinTheObject", R"({"icons": [{"e1": {"n": "A"}}, {"e2": {}}]})", 0,
                  "JSON{icons{e1{n=A}} icons{e2}}"},
        ParseCase{"ArrayItemNamesAreTrimmed", R"({" list ": [1, "two"]})", 0,
                  "JSON{list=1 list=two}"},
        ParseCase{"TopLevelArray", R"([1, {"a": 2}])", 0, "JSON{unknown=1 unknown{a=2}}"},
        ParseCase{"UnquotedKeysAndColonInPrimitive", "{key : a:b}", 0, "JSON{=a:b}"},
        ParseCase{"EscapesKeptAsWritten", R"({"a": "x\"y\u00e9\n"})", 0, R"(JSON{a=x\"y\u00e9\n})"},
        ParseCase{"CommentLineIgnored", "{\n/ a comment, \"quoted\" {\n\"a\": \"b\"}", 0,
                  "JSON{a=b}"},
        ParseCase{"SlashInsideStringIsText", R"({"url": "a/b"})", 0, "JSON{url=a/b}"},
        ParseCase{"UnclosedObject", R"({"icons": {)", -3, ""},
        ParseCase{"UnclosedString", R"({"a": "b)", -3, ""},
        ParseCase{"UnclosedStringAtTopLevel", R"("abc)", 0, "JSON"},
        ParseCase{"TrailingBackslash", "\"abc\\", 0, "JSON"},
        ParseCase{"MismatchedBracket", R"({"a": [1})", -2, ""},
        ParseCase{"CloseWithoutOpen", "}", -2, ""},
        ParseCase{"BadEscape", R"({"a": "\q"})", -2, ""},
        ParseCase{"BadUnicodeEscape", R"({"a": "\u12G4"})", -2, ""},
        ParseCase{"ShortUnicodeEscapeAtEnd", "\"\\u12", 0, "JSON"},
        ParseCase{"ControlCharacterInPrimitive", "{\"a\": tr\x01ue}", -2, ""},
        ParseCase{"ByteOrderMark", "\xEF\xBB\xBF{}", -2, ""}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.label); });

TEST(ParseJsonTest, EachParseStartsFromAnEmptyRoot) {
  CDataReader reader;
  ASSERT_EQ(reader.ParseJson(u"{\"a\": 1}"), 0);
  ASSERT_EQ(reader.ParseJson(u"{\"b\": 2}"), 0);
  EXPECT_EQ(Dump(reader, &reader.Root()), "JSON{b=2}");
  // The failed parse also drops "b" from the parse before, since clearing comes ahead of
  // tokenizing.
  EXPECT_EQ(reader.ParseJson(u"{"), -3);
  EXPECT_EQ(reader.Root().GetChildCount(), 0);
}

TEST(DataReaderTest, CursorsOfDifferentNodesAreIndependent) {
  CDataReader reader;
  ASSERT_EQ(reader.ParseJson(u"{\"a\": {\"x\": 1, \"y\": 2}, \"b\": {\"z\": 3}}"), 0);
  CDataNode* root = &reader.Root();
  CDataNode* a = reader.FirstChild(root);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(reader.FirstChild(a)->GetName(), CString(u"x"));
  // The root's cursor still stands at 1 although a's cursor has moved since, so this yields the
  // second child.
  CDataNode* b = reader.NextChild(root);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->GetName(), CString(u"b"));
  EXPECT_EQ(reader.NextChild(a)->GetName(), CString(u"y"));
  EXPECT_EQ(reader.NextChild(a), nullptr);
  EXPECT_EQ(reader.NextChild(root), nullptr);
  EXPECT_EQ(reader.FirstChild(nullptr), nullptr);
  EXPECT_EQ(reader.NextChild(nullptr), nullptr);
}

TEST(DataReaderTest, DeepNestingDoesNotOverflowTheStack) {
  // Far more levels than a recursive builder or destructor survives on an
  // 8 MB stack.
  const int depth = 300000;
  for (const char* open : {"[", "{\"a\":"}) {
    std::string json;
    for (int i = 0; i < depth; ++i) json += open;
    json += "1";
    json += std::string(depth, open[0] == '[' ? ']' : '}');
    // Declared inside the loop so that each deep tree is also destroyed here, which exercises the
    // flattened destructor.
    CDataReader reader;
    ASSERT_EQ(reader.ParseJson(CString::FromUtf8(json)), 0) << open;
    int levels = 0;
    // Follows first children in a loop, as Dump would recurse once per level. Each bracket adds
    // one node, and the innermost one holds the "1".
    for (CDataNode* n = &reader.Root(); (n = reader.FirstChild(n)) != nullptr;) ++levels;
    EXPECT_EQ(levels, depth) << open;
  }
  std::string unclosed(depth, '[');
  CDataReader reader;
  EXPECT_EQ(reader.ParseJson(CString::FromUtf8(unclosed)), -3);
}

TEST(DataReaderTest, RandomMutationsNeverCrash) {
  // A seeded stand-in for the fuzz target, cheap enough for every build; run
  // under AddressSanitizer it also catches reads out of bounds.
  const std::string seeds[] = {
      R"({"icons": {"e84d": {"name": "3d Rotation", "alias": "Tom &amp; Jerry"}}})",
      R"({"ICONS": [{"e006": {"a": "&#65;"}}, {"f": {"b": [1, 2, {"c": "\u0041"}]}}]})",
      "[\n/ comment\n{a: b}, \"x\\\"y\", 12.5, true]",
  };
  const std::string alphabet = "{}[]\":,/\\ \nu0aZ&#;\x01\xff";
  // The fixed seed and plain remainders give the same texts on every run, so a failing round can
  // be repeated.
  std::mt19937 random(20261222);
  for (int round = 0; round < 20000; ++round) {
    std::string text = seeds[random() % 3];
    int edits = 1 + static_cast<int>(random() % 8);
    for (int e = 0; e < edits && !text.empty(); ++e) {
      // May equal the size: an insertion then appends, while the other two edits do nothing.
      size_t at = random() % (text.size() + 1);
      switch (random() % 3) {
        case 0:
          text.insert(at, 1, alphabet[random() % alphabet.size()]);
          break;
        case 1:
          if (at < text.size()) text.erase(at, 1);
          break;
        default:
          if (at < text.size()) text[at] = alphabet[random() % alphabet.size()];
          break;
      }
    }
    CDataReader reader;
    std::u16string wide;
    // Going through unsigned char keeps 0xFF as U+00FF; a signed char would widen to U+FFFF.
    for (unsigned char c : text) wide += static_cast<char16_t>(c);
    int result = reader.ParseJson(CString(wide));
    ASSERT_TRUE(result == 0 || result == -2 || result == -3) << text;
    for (CDataNode* n = reader.FirstChild(&reader.Root()); n;
         n = reader.NextChild(&reader.Root())) {
      (void)n->GetValue();
    }
  }
}

class LoadFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time from sharing a file.
    file_ = fs::temp_directory_path() / ("lumora_map_" + std::to_string(::getpid()) + ".json");
  }
  void TearDown() override { RemoveUnlessFailed(file_); }
  int Load(const std::string& bytes) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(file_, std::ios::binary) << bytes;
    return reader_.LoadFile(CString::FromUtf8(file_.string()));
  }

  fs::path file_;
  CDataReader reader_;
};

TEST_F(LoadFileTest, ReadsBytesAsWindows1252UpToTheFirstNul) {
  // The length is explicit because the literal holds a NUL: 15 bytes of JSON, the NUL and 7 more
  // make 23. A NUL reaching the tokenizer would be refused as a control character.
  ASSERT_EQ(Load(std::string("{\"a\": \"caf\xe9 \x80\"}\0garbage", 23)), 0);
  EXPECT_EQ(Dump(reader_, &reader_.Root()), "JSON{a=caf\xc3\xa9 \xe2\x82\xac}");
}

TEST_F(LoadFileTest, UnreadableFileIsInvalid) {
  EXPECT_EQ(reader_.LoadFile(u"/nonexistent/map.json"), -2);
  // A directory can be opened for reading, so it is the regular-file check that refuses it.
  EXPECT_EQ(reader_.LoadFile(CString::FromUtf8(fs::temp_directory_path().string())), -2);
  EXPECT_EQ(reader_.LoadFile(nullptr), -2);
  fs::path fifo = file_;
  fifo += ".fifo";
  // No writer ever opens this FIFO, so a blocking open would hang the test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(reader_.LoadFile(CString::FromUtf8(fifo.string())), -2);
  fs::remove(fifo);
  EXPECT_EQ(Load("{\"a\": ["), -3);
}

struct EntityCase {
  const char* input;
  const char* decoded;
};

TEST(DecodeEntitiesTest, Cases) {
  // "&#x41;" has no decimal digits, so it yields nothing and is skipped through its first
  // semicolon. Without a semicolon, "&#12" takes the rest of the text, whereas "&amp" matches no
  // name and stays.
  const EntityCase cases[] = {
      {"Tom &amp; Jerry", "Tom & Jerry"},
      {"&LT;b&gt; &Quot;q&quot; &apos;s&apos;", "<b> \"q\" 's'"},
      {"a&nbsp;b", "a b"},
      {"&#65;", "A"},
      {"&#  66;x", "Bx"},
      {"&#65601;", "A"},  // the low 16 bits
      {"&#x41;rest;after", "rest;after"},
      {"&#12", "\x0c"},
      {"Q&A", "Q&A"},
      {"&amp", "&amp"},
      {"end&", "end"},
      {"end&#", "end"},
      {"&&amp;", "&&"},
  };
  for (const EntityCase& c : cases) {
    EXPECT_EQ(DecodeEntities(CString::FromUtf8(c.input)).ToUtf8(), c.decoded) << c.input;
  }
  // Negating 1 wraps to all one bits and overflow saturates to the same value, so both keep
  // 0xFFFF.
  EXPECT_EQ(DecodeEntities(u"&#-1;"), CString(u"\uFFFF"));
  EXPECT_EQ(DecodeEntities(u"&#99999999999999999999999;"), CString(u"\uFFFF"));
}

}  // namespace
