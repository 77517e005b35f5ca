/*
 * Guards the contract between the player object and its host. One test turns each member function
 * pointer into a virtual table slot and compares it with the position the host calls. The others
 * cover the simple operations: the fixed answers, the two setters that store, the calls that must
 * change nothing, and the state of a new object.
 */
#include "extension/corvane_extension.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

// The Itanium C++ ABI represents a pointer to a virtual member function as
// 1 + the byte offset of its slot in the virtual table, followed by a this
// adjustment.
template <typename MemberFn>
int SlotOf(MemberFn fn) {
  // Mirrors the two words of a member function pointer so that they can be read as plain integers.
  struct Representation {
    std::uintptr_t ptr;
    std::ptrdiff_t adj;
  } r;
  // Stops the build on an ABI whose member pointers have another size, where the copy below would
  // read nonsense.
  static_assert(sizeof(MemberFn) == sizeof(Representation));
  std::memcpy(&r, &fn, sizeof r);
  if ((r.ptr & 1) == 0) return -1;  // not virtual
  // Removes the added 1 and divides by the slot size: with 8-byte pointers, slot 3 is stored as
  // 25, and (25 - 1) / 8 gives 3.
  return static_cast<int>((r.ptr - 1) / sizeof(void*));
}

struct SlotCase {
  int position;  // in the host's table; the destructor is position 1
  const char* name;
  int slot;
};

// Builds the label and the slot from the same identifier, so a failure message cannot name a
// different operation from the one measured.
#define SLOT(position, name) \
  { position, #name, SlotOf(&CCorvaneExtension::name) }

// The destructor takes slots 0 and 1 (complete and deleting), so the
// operation at position p of the table (p >= 2) sits in slot p.
TEST(CorvaneExtensionTest, EveryVirtualOperationSitsAtItsPosition) {
  // An operation added to the class needs a row here, since nothing else in this test notices a
  // missing one. A function that stops being virtual yields -1, which matches no position.
  const SlotCase cases[] = {
      SLOT(2, GetVersion),
      SLOT(3, Draw),
      SLOT(4, Properties),
      SLOT(5, GetHtml),
      SLOT(6, GetHeaderHtml),
      SLOT(7, CopyFiles),
      SLOT(8, Move),
      SLOT(9, Serialize),
      SLOT(10, UseDIV),
      SLOT(11, GetMinimumSize),
      SLOT(12, GetBkColor),
      SLOT(13, GetBkImage),
      SLOT(14, GetUniqueName),
      SLOT(15, SetUniqueName),
      SLOT(16, SetSiteStructure),
      SLOT(17, SetID),
      SLOT(18, GetURLCount),
      SLOT(19, IncludePngFix),
      SLOT(20, GetURL),
      SLOT(21, SetURL),
      SLOT(22, GetBeginOfBodyHTML),
      SLOT(23, GetAssetCount),
      SLOT(24, GetAssetFileName),
      SLOT(25, SetAssetFileName),
      SLOT(26, GetDocumentReadyScript),
      SLOT(27, IncludeFonts),
      SLOT(28, GetTheme),
      SLOT(29, SetPublishFolders),
      SLOT(30, SetStyleSheet),
      SLOT(31, SetRootFolder),
      SLOT(32, SetSharedFolder),
      SLOT(33, GetEndOfBodyHTML),
      SLOT(34, GetStartofPageHTML),
      SLOT(35, GetCSS),
      SLOT(36, IncludeResource),
      SLOT(37, GetDisplayMode),
      SLOT(38, LoadBreakpointData),
      SLOT(39, GetBreakPointCSS),
      SLOT(40, SetFontLibraryFolder),
      SLOT(41, GetFontLibrary),
  };
  for (const SlotCase& c : cases) EXPECT_EQ(c.slot, c.position) << c.name;
}

TEST(CorvaneExtensionTest, HostBoundaryOperationsOfANewObject) {
  CCorvaneExtension object;
  EXPECT_EQ(object.GetVersion(), 11);
  EXPECT_EQ(object.UseDIV(), 0);
  EXPECT_EQ(object.GetURLCount(), 0);
  EXPECT_EQ(object.IncludePngFix(), 0);
  EXPECT_EQ(object.GetDisplayMode(), 3);
  EXPECT_TRUE(object.GetFontLibrary().IsEmpty());
  // Starting at -5 shows that both values are really written rather than left as they were.
  int width = -5, height = -5;
  object.GetMinimumSize(width, height);
  EXPECT_EQ(width, 280);
  EXPECT_EQ(height, 120);
  for (const CString& text :
       {object.GetBkColor(), object.GetBkImage(), object.GetUniqueName(), object.GetTheme(),
        object.GetBeginOfBodyHTML(), object.GetEndOfBodyHTML(), object.GetStartofPageHTML()}) {
    EXPECT_TRUE(text.IsEmpty());
  }
  // GetURLCount is 0, so no index is valid; negative and large ones must still give an empty
  // string.
  for (int index : {-1, 0, 1, 1000}) EXPECT_TRUE(object.GetURL(index).IsEmpty()) << index;
}

TEST(CorvaneExtensionTest, DisplayModeReportsOneAsThreeAndOthersUnchanged) {
  CCorvaneExtension object;
  // Pairs of stored mode and reported mode. Both 1 and 3 report 3, so the host cannot tell these
  // two apart, and -1 shows that there is no range check.
  const int cases[][2] = {{1, 3}, {0, 0}, {2, 2}, {3, 3}, {-1, -1}};
  for (const auto& c : cases) {
    object.displayMode = c[0];
    EXPECT_EQ(object.GetDisplayMode(), c[1]) << c[0];
  }
}

TEST(CorvaneExtensionTest, SettersStoreWhatTheHostGives) {
  CCorvaneExtension object;
  RECT rect{10, 20, 300, 140};
  object.Move(&rect);
  EXPECT_EQ(object.objectRect.left, 10);
  EXPECT_EQ(object.objectRect.top, 20);
  EXPECT_EQ(object.objectRect.right, 300);
  EXPECT_EQ(object.objectRect.bottom, 140);
  object.SetID(7);
  EXPECT_EQ(object.objectId, 7);
}

TEST(CorvaneExtensionTest, NoOpsLeaveTheObjectAndTheirArgumentsAlone) {
  CCorvaneExtension object;
  CStringArray fonts;
  fonts.Add(u"Inter");
  // A separate copy, so that each call gets its own array; fonts is checked first and then serves
  // as the reference for resources.
  CStringArray resources = fonts;
  object.IncludeFonts(fonts);
  object.IncludeResource(resources);
  object.SetUniqueName(u"name");
  object.SetSiteStructure(u"structure");
  object.SetStyleSheet(u"sheet");
  object.SetURL(0, u"https://example.org");
  EXPECT_EQ(fonts.GetSize(), 1);
  EXPECT_EQ(fonts[0], u"Inter");
  EXPECT_EQ(resources, fonts);
  EXPECT_TRUE(object.GetUniqueName().IsEmpty());
  EXPECT_TRUE(object.GetURL(0).IsEmpty());
}

// Covers the members that the settings defaults leave alone, which get their values from member
// initialisers. A member without one would hold whatever was in memory.
TEST(CorvaneExtensionTest, ANewObjectHasDefinedValuesForWhatNoDefaultSets) {
  CCorvaneExtension object;
  EXPECT_EQ(object.objectId, 0);
  EXPECT_EQ(object.objectRect.left, 0);
  EXPECT_EQ(object.objectRect.bottom, 0);
  EXPECT_EQ(object.coverSize, 0);
  EXPECT_EQ(object.trackPaddingX, 0);
  EXPECT_EQ(object.trackPaddingY, 0);
  // Word 3 is the exception because SetDefaults sets it to 1 during construction.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(object.reservedWords[i], i == 3 ? 1u : 0u) << i;
  EXPECT_EQ(object.currentBreakpoint, -1);
  EXPECT_TRUE(object.publishFolders.IsEmpty());
  EXPECT_TRUE(object.rootFolder.IsEmpty());
  EXPECT_TRUE(object.sharedFolder.IsEmpty());
  EXPECT_TRUE(object.fontLibraryFolder.IsEmpty());
  EXPECT_TRUE(object.fontAwesomeFolder.IsEmpty());
  EXPECT_TRUE(object.glyphCache.IsEmpty());
  // The block size is given in the member initialiser of each map, and it stays 10 even after the
  // base entry has been added.
  EXPECT_EQ(object.breakpointData.GetBlockSize(), 10);
  EXPECT_EQ(object.glyphCache.GetBlockSize(), 10);
}

}  // namespace
