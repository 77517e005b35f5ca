/*
 * Checks the containers and the splitter through their public calls, mainly where growth, removal
 * or ownership matters. The array tests cover gaps, copies and elements passed back to their own
 * array; the map tests cover exact keys and lookups after a removal; the list test counts live
 * objects. The splitter is driven by a table of cases.
 */
#include "platform/collections.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(CStringArrayTest, SetAtGrowAppendsAtTheCountAndFillsGaps) {
  CStringArray a;
  a.SetAtGrow(0, u"first");
  a.SetAtGrow(1, u"second");
  // Index 3 with two items leaves a gap at 2, filled with an empty text.
  a.SetAtGrow(3, u"fourth");
  ASSERT_EQ(a.GetSize(), 4);
  EXPECT_EQ(a[2], u"");
  EXPECT_EQ(a[3], u"fourth");
  a.SetAtGrow(0, u"replaced");
  EXPECT_EQ(a.GetSize(), 4);
  EXPECT_EQ(a[0], u"replaced");
}

TEST(CStringArrayTest, AnElementMayBeAddedToItsOwnArray) {
  // Long enough to live on the heap, so that a moved element is left empty.
  const CString text(u"https://example.org/audio/first.mp3|First");
  CStringArray a;
  a.Add(text);
  for (int i = 0; i < 40; ++i) a.SetAtGrow(a.GetSize(), a[0]);  // growing moves the elements
  // Passes a reference into the vector that the same call may reallocate. With the insertion
  // below, the total is 1 + 40 + 40 + 1 = 82.
  for (int i = 0; i < 40; ++i) a.Add(a[i]);
  a.InsertAt(0, a[a.GetUpperBound()]);
  ASSERT_EQ(a.GetSize(), 82);
  for (const CString& s : a) EXPECT_EQ(s, text);
}

TEST(CStringArrayTest, SetSizeZeroEmptiesAndCopyIsExactAndIndependent) {
  CStringArray a;
  a.Add(u"x");
  a.Add(u"y");
  CStringArray b;
  b.Add(u"old");
  b.Copy(a);
  EXPECT_EQ(b, a);
  // Changing the source after the copy shows that b holds its own texts.
  a.SetAt(0, u"changed");
  EXPECT_EQ(b[0], u"x");
  a.SetSize(0);
  EXPECT_TRUE(a.IsEmpty());
  EXPECT_EQ(b.GetSize(), 2);
}

TEST(CStringArrayTest, InsertAndRemoveKeepOrder) {
  CStringArray a;
  for (const char16_t* s : {u"a", u"c", u"d"}) a.Add(s);
  a.InsertAt(1, u"b");
  a.RemoveAt(2, 1);
  ASSERT_EQ(a.GetSize(), 3);
  EXPECT_EQ(a[0], u"a");
  EXPECT_EQ(a[1], u"b");
  EXPECT_EQ(a[2], u"d");
  // A count past the end is cut to the two items that remain.
  a.RemoveAt(1, 99);
  EXPECT_EQ(a.GetSize(), 1);
  a.RemoveAt(5);  // out of range: nothing
  EXPECT_EQ(a.GetSize(), 1);
}

TEST(CMapStringToStringTest, AssigningAddsOrReplacesWithExactKeys) {
  CMapStringToString map;
  EXPECT_EQ(map.GetBlockSize(), 10);
  map.SetAt(u"-1", u"10|24");
  map.SetAt(u"768", u"12|8");
  map.SetAt(u"-1", u"11|20");
  map.SetAt(u"0768", u"other");  // another spelling is another key
  // Four calls but three keys: the second -1 replaced the first value.
  EXPECT_EQ(map.GetCount(), 3);
  CString value;
  ASSERT_TRUE(map.Lookup(u"-1", value));
  EXPECT_EQ(value, u"11|20");
  EXPECT_FALSE(map.Lookup(u"480", value));
  EXPECT_EQ(map.PLookup(u"480"), nullptr);
  map[u"480"] = u"new";
  EXPECT_EQ(*map.PLookup(u"480"), u"new");
}

TEST(CMapStringToStringTest, IterationVisitsEveryEntryOnce) {
  CMapStringToString map;
  for (const char16_t* key : {u"a", u"b", u"c", u"d"}) map.SetAt(key, key);
  ASSERT_TRUE(map.RemoveKey(u"b"));
  EXPECT_FALSE(map.RemoveKey(u"b"));
  std::set<std::u16string> seen;
  CString key, value;
  for (POSITION pos = map.GetStartPosition(); pos;) {
    map.GetNextAssoc(pos, key, value);
    EXPECT_EQ(key, value);
    // insert reports false for a key seen before, so a repeated visit fails here.
    EXPECT_TRUE(seen.insert(key.str()).second);
  }
  EXPECT_EQ(seen, (std::set<std::u16string>{u"a", u"c", u"d"}));
  // Removing b moved d from slot 3 to slot 2.
  EXPECT_EQ(*map.PLookup(u"d"), u"d");  // the index survives the removal
  map.RemoveAll();
  EXPECT_EQ(map.GetStartPosition(), nullptr);
}

// Raises a shared counter on construction and lowers it on destruction, so the test can see when
// the list deletes. The counter must outlive the objects.
struct Counted : CObject {
  explicit Counted(int* alive) : alive(alive) { ++*alive; }
  ~Counted() override { --*alive; }
  int* alive;
};

TEST(CObListTest, OwnsItsObjectsInOrder) {
  int alive = 0;
  {
    CObList list;
    Counted* first = new Counted(&alive);
    Counted* second = new Counted(&alive);
    list.AddTail(first);
    list.AddTail(second);
    EXPECT_EQ(alive, 2);
    POSITION pos = list.GetHeadPosition();
    EXPECT_EQ(list.GetNext(pos), first);
    EXPECT_EQ(list.GetNext(pos), second);
    EXPECT_EQ(pos, nullptr);
    list.RemoveAll();
    EXPECT_EQ(alive, 0);
    // Still in the list when the scope ends, so its deletion falls to the list's destructor rather
    // than to RemoveAll.
    list.AddTail(new Counted(&alive));
  }
  EXPECT_EQ(alive, 0);
}

struct PieceCase {
  const char16_t* text;
  int n;
  bool found;
  const char16_t* piece;
};

TEST(AfxExtractSubStringTest, CutsAtEverySeparator) {
  const PieceCase cases[] = {
      {u"m.mp3|Title|Artist|c.jpg|Night", 0, true, u"m.mp3"},
      {u"m.mp3|Title|Artist|c.jpg|Night", 4, true, u"Night"},
      {u"m.mp3|Title|Artist|c.jpg|Night", 5, false, u""},
      {u"m.mp3|Title", 1, true, u"Title"},
      {u"m.mp3|Title", 2, false, u""},
      {u"a||c", 1, true, u""},
      {u"a|", 1, true, u""},
      {u"", 0, true, u""},
      {u"abc", -1, false, u""},
  };
  for (const PieceCase& c : cases) {
    // The old content shows that a failed call empties the destination.
    CString piece(u"stale");
    EXPECT_EQ(AfxExtractSubString(piece, c.text, c.n, u'|'), c.found)
        << CString(c.text).ToUtf8() << " " << c.n;
    EXPECT_EQ(piece, c.piece);
  }
}

}  // namespace
