/*
 * Pins the byte layout that CArchive writes and reads for strings, counts, integers, string arrays
 * and string maps, and the exceptions it raises on short or oversized input. Stored and LoadString
 * wrap one store or one load over a byte vector; layout tests compare with literal bytes, and
 * round trips feed the written bytes to a second archive. Values must be read in the order they
 * were written, since the bytes carry no type or field names.
 */
#include "platform/archive.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

template <typename T>
Bytes Stored(const T& value) {
  Bytes bytes;
  CArchive ar(bytes, CArchive::store);
  // The two containers go through the Store member, other values through the stream operator; if
  // constexpr keeps the branch not chosen from being compiled for T.
  if constexpr (std::is_same_v<T, CStringArray> || std::is_same_v<T, CMapStringToString>) {
    ar.Store(value);
  } else {
    ar << value;
  }
  return bytes;
}

CString LoadString(Bytes bytes) {
  CArchive ar(bytes, CArchive::load);
  CString text;
  ar >> text;
  // Catches a string that loads correctly but leaves input behind.
  EXPECT_EQ(ar.GetRemaining(), 0u);
  return text;
}

TEST(ArchiveTest, StringsUseTheUnicodeFormWithTheShortestLength) {
  EXPECT_EQ(Stored(CString(u"All")),
            (Bytes{0xFF, 0xFE, 0xFF, 0x03, 0x41, 0x00, 0x6C, 0x00, 0x6C, 0x00}));
  EXPECT_EQ(Stored(CString()), (Bytes{0xFF, 0xFE, 0xFF, 0x00}));

  Bytes long_form = Stored(CString(u'x', 300));
  // The six header bytes are the FF FE FF marker, the FF escape and the length 300 (0x012C) as 2C
  // 01; the 300 units take two bytes apiece.
  ASSERT_EQ(long_form.size(), 6u + 600u);
  EXPECT_EQ(Bytes(long_form.begin(), long_form.begin() + 6),
            (Bytes{0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01}));
  EXPECT_EQ(long_form[6], 'x');
  EXPECT_EQ(long_form[7], 0);

  // 254 units still fit the one-byte length; 255 need the 16-bit one.
  EXPECT_EQ(Stored(CString(u'a', 254)).size(), 4u + 508u);
  // Byte 3 follows the marker. FF there is the escape to the 16-bit length, so 255 cannot be a
  // one-byte length.
  EXPECT_EQ(Stored(CString(u'a', 255))[3], 0xFF);
  // From 0xFFFE units on, the length takes 32 bits.
  Bytes huge = Stored(CString(u'a', 0xFFFE));
  // Ten header bytes: marker, FF, the 16-bit escape FF FF, then 0x0000FFFE low byte first.
  EXPECT_EQ(Bytes(huge.begin(), huge.begin() + 10),
            (Bytes{0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}));
}

TEST(ArchiveTest, StringsRoundTripAtEveryLengthForm) {
  for (int length : {0, 1, 254, 255, 300, 0xFFFD, 0xFFFE, 70000}) {
    CString text(u'\u00E9', length);
    EXPECT_EQ(LoadString(Stored(text)), text) << length;
  }
  CString mixed = CString::FromUtf8("Sable & Finch \xF0\x9F\x8E\xB5 \xE2\x80\x94 caf\xC3\xA9");
  EXPECT_EQ(LoadString(Stored(mixed)), mixed);
}

TEST(ArchiveTest, EmptyArrayAndMapAreAZeroCount) {
  EXPECT_EQ(Stored(CStringArray()), (Bytes{0x00, 0x00}));
  EXPECT_EQ(Stored(CMapStringToString()), (Bytes{0x00, 0x00}));
}

TEST(ArchiveTest, CountsBeyond16BitsEscapeTo32) {
  Bytes bytes;
  CArchive ar(bytes, CArchive::store);
  ar.WriteCount(0xFFFE);
  ar.WriteCount(0xFFFF);
  ar.WriteCount(70000);
  // Unlike a string length, a count of 0xFFFE still fits 16 bits. 0xFFFF is the escape itself, so
  // it and 70000 (0x00011170) follow FF FF as four bytes. The comparison runs while ar is open, so
  // stored bytes must reach the vector at once.
  EXPECT_EQ(bytes, (Bytes{0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x70, 0x11,
                          0x01, 0x00}));
  CArchive in(bytes, CArchive::load);
  EXPECT_EQ(in.ReadCount(), 0xFFFEu);
  EXPECT_EQ(in.ReadCount(), 0xFFFFu);
  EXPECT_EQ(in.ReadCount(), 70000u);
}

TEST(ArchiveTest, IntegersAreFourBytesLittleEndian) {
  Bytes bytes;
  CArchive ar(bytes, CArchive::store);
  ar << std::int32_t{100} << std::int32_t{-1} << std::uint32_t{0x00FCD37D};
  EXPECT_EQ(bytes, (Bytes{0x64, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x7D, 0xD3, 0xFC, 0x00}));
  CArchive in(bytes, CArchive::load);
  std::int32_t a, b;
  std::uint32_t c;
  in >> a >> b >> c;
  EXPECT_EQ(a, 100);
  EXPECT_EQ(b, -1);
  EXPECT_EQ(c, 0x00FCD37Du);
}

TEST(ArchiveTest, LoadingAMapReplacesSameKeysAndKeepsOthers) {
  CMapStringToString stored;
  stored.SetAt(u"768", u"new768");
  stored.SetAt(u"480", u"new480");
  CMapStringToString map;
  map.SetAt(u"-1", u"base");
  map.SetAt(u"768", u"old768");
  Bytes bytes = Stored(stored);
  CArchive ar(bytes, CArchive::load);
  // Load merges into the map: 768 is overwritten, 480 is added and -1 stays, which gives three
  // entries.
  ar.Load(map);
  EXPECT_EQ(map.GetCount(), 3);
  EXPECT_EQ(*map.PLookup(u"-1"), u"base");
  EXPECT_EQ(*map.PLookup(u"768"), u"new768");
  EXPECT_EQ(*map.PLookup(u"480"), u"new480");
}

TEST(ArchiveTest, SingleByteStringsReadThroughWindows1252) {
  // No FF FE FF marker: a byte length, then one code-page byte per character.
  CString plain = LoadString({0x05, 'I', 'n', 't', 'e', 'r'});
  EXPECT_EQ(plain, u"Inter");
  // 0x81 is undefined in the code page and comes back as U+0081; 0xE9 also keeps its value.
  CString high = LoadString({0x06, 0x80, 0x93, 'x', 0x94, 0xE9, 0x81});
  EXPECT_EQ(high, u"\u20AC\u201Cx\u201D\u00E9\u0081");
  // The 16-bit length form of the older strings.
  Bytes long_form{0xFF, 0x2C, 0x01};
  // FF 2C 01 is the escape and 300. Read the same way, FF FE FF gives 0xFFFE, the value that marks
  // the Unicode form instead.
  long_form.insert(long_form.end(), 300, 'z');
  EXPECT_EQ(LoadString(long_form), CString(u'z', 300));
}

TEST(ArchiveTest, ReadingPastTheEndRaisesEndOfFile) {
  const Bytes cases[] = {
      {},                              // nothing at all
      {0xFF, 0xFE},                    // marker cut short
      {0xFF, 0xFE, 0xFF},              // length missing
      {0xFF, 0xFE, 0xFF, 0x03, 'A'},   // code units cut short
      {0x03, 'a', 'b'},                // single-byte text cut short
      {0xFF, 0xFE, 0xFF, 0xFF, 0x2C},  // 16-bit length cut short
  };
  for (const Bytes& bytes : cases) {
    Bytes copy = bytes;
    CArchive ar(copy, CArchive::load);
    CString text;
    try {
      ar >> text;
      ADD_FAILURE() << "no exception for " << bytes.size() << " bytes";
    } catch (const CArchiveException& e) {
      EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
  }
  Bytes three{1, 2, 3};
  CArchive ar(three, CArchive::load);
  std::int32_t value;
  EXPECT_THROW(ar >> value, CArchiveException);
}

TEST(ArchiveTest, HugePrefixesRaiseEndOfFileBeforeAllocating) {
  // A 32-bit string length of four billion units, and counts of two billion
  // strings and map entries, each followed by a few bytes. Allocating for
  // any of them would need gigabytes; the archive must refuse them from the
  // bytes left.
  Bytes string_bytes{0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a', 0};
  // FF FF escapes to the 32-bit count 0x7FFFFFFF, with two bytes left for its strings.
  Bytes array_bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x00};
  Bytes map_bytes = array_bytes;
  {
    CArchive ar(string_bytes, CArchive::load);
    CString text;
    EXPECT_THROW(ar >> text, CArchiveException);
  }
  {
    CArchive ar(array_bytes, CArchive::load);
    CStringArray array;
    EXPECT_THROW(ar.Load(array), CArchiveException);
    EXPECT_EQ(array.GetSize(), 0);
  }
  {
    CArchive ar(map_bytes, CArchive::load);
    CMapStringToString map;
    EXPECT_THROW(ar.Load(map), CArchiveException);
  }
}

TEST(ArchiveTest, ACountOverTheLimitIsRefusedBeforeAllocating) {
  Bytes bytes;
  {
    CArchive ar(bytes, CArchive::store);
    CStringArray three;
    for (const char16_t* s : {u"a", u"b", u"c"}) three.Add(s);
    ar.Store(three);
  }
  // The limit is inclusive: three strings fail under 2 and load under 3.
  for (std::uint32_t limit : {2u, 3u}) {
    CArchive ar(bytes.data(), bytes.size());
    ar.SetCountLimit(limit);
    CStringArray array;
    CMapStringToString map;
    if (limit < 3) {
      try {
        ar.Load(array);
        ADD_FAILURE() << "three strings loaded under a limit of " << limit;
      } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
      }
      EXPECT_EQ(array.GetSize(), 0);
      // A fresh archive is needed because the failed load has already consumed the count. The
      // array's bytes serve for the map too, as the count is refused before an entry is read.
      CArchive again(bytes.data(), bytes.size());
      again.SetCountLimit(limit);
      EXPECT_THROW(again.Load(map), CArchiveException);
      EXPECT_EQ(map.GetCount(), 0);
    } else {
      ar.Load(array);
      EXPECT_EQ(array.GetSize(), 3);
    }
  }
}

TEST(ArchiveTest, FileArchiveWritesAndReadsTheSameBytes) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  {
    CArchive ar(file, CArchive::store);
    ar << std::int32_t{7} << CString(u"All");
  }
  // The storing archive is destroyed before this point, and C requires a repositioning call
  // between writing and reading the same FILE. The archive leaves the FILE open, so the test
  // closes it.
  std::rewind(file);
  {
    CArchive ar(file, CArchive::load);
    std::int32_t n;
    CString text;
    ar >> n >> text;
    EXPECT_EQ(n, 7);
    EXPECT_EQ(text, u"All");
    EXPECT_THROW(ar >> n, CArchiveException);
  }
  std::fclose(file);
}

}  // namespace
