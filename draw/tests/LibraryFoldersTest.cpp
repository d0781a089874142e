// Library folders and file-name lists: the folder and pattern of each kind, sorted
// listings, growth, case-blind lookup, refused names; and the library item's base.
#include <gtest/gtest.h>

#include <string>

#include "base/Folders.h"
#include "draw/LibraryFolders.h"
#include "draw/LibraryItem.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

std::string NameAt(const CLibraryArray& list, int i) {
  char out[CLibraryArray::kSlotSize] = {};
  EXPECT_EQ(list.GetName(i, out), 0);
  return out;
}

TEST(LibraryArray, EachKindScansItsFolderForItsPatternSortedByName) {
  ScopedProgramFolder folder;
  ASSERT_TRUE(folder.Ok());
  // Written out of order, with a neighbour kind's files and a sub-folder beside
  // them, so that a scan in the file system's order, a wrong folder or a pattern
  // that ignores the extension shows.
  for (const char* name : {"Line/UserDef/zigzag.lin", "Line/UserDef/Arrow.LIN", "Line/UserDef/b.sym",
                           "Line/UserDef/arc.lin", "Line/dots.dsh", "Line/System.CUT", "Line/SysDef/std.ldf",
                           "Symbol/UserDef/star.sym", "Symbol/SysDef/sys.sdf", "Pbu/block.pbu",
                           "Curve/hip.crv", "Curve/hip.crb", "Text/a.wzf", "Text/b.czl", "Image/logo.bmp"})
    ASSERT_TRUE(folder.Write(name, "x"));
  ASSERT_TRUE(folder.Write("Line/UserDef/old.lin/keep.txt", "x"));  // a folder named like a file
  struct Row {
    int kind;
    std::vector<std::string> names;
  };
  static const Row rows[] = {
      {kLibPbu, {"block.pbu"}},
      {kLibCurveCrv, {"hip.crv"}},
      {kLibCurveCrb, {"hip.crb"}},
      {kLibImage, {"logo.bmp"}},
      {5, {}},
      {kLibTextWzf, {"a.wzf"}},
      {kLibTextCzl, {"b.czl"}},
      {kLibUserSymbol, {"star.sym"}},
      {kLibUserLine, {"Arrow.LIN", "arc.lin", "zigzag.lin"}},
      {kLibDash, {"dots.dsh"}},
      {kLibDashDot, {}},
      {kLibCut, {"System.CUT"}},
      {kLibSysSymbol, {"sys.sdf"}},
      {kLibSysLine, {"std.ldf"}},
      {15, {}},
  };
  CLibraryArray list;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind);
    list.AddName("left over");  // every scan starts empty
    list.ScanFolder(row.kind);
    ASSERT_EQ(list.GetCount(), static_cast<int>(row.names.size()));
    for (size_t i = 0; i < row.names.size(); ++i) EXPECT_EQ(NameAt(list, int(i)), row.names[i]);
  }
}

TEST(LibraryArray, ScanPatternTakesAFileNameWholeAndAFolderByTheKindsPattern) {
  ScopedProgramFolder folder;
  ASSERT_TRUE(folder.Ok());
  ASSERT_TRUE(folder.Write("mine/b.dsh", "x"));
  ASSERT_TRUE(folder.Write("mine/a.dsh", "x"));
  ASSERT_TRUE(folder.Write("mine/c.ldf", "x"));
  CLibraryArray list;
  // A text with a '.' names one file: no disk search, even for a file that is not there.
  list.ScanPattern(kLibDash, "/nowhere/only.dsh");
  ASSERT_EQ(list.GetCount(), 1);
  EXPECT_EQ(NameAt(list, 0), "/nowhere/only.dsh");
  const std::string mine = folder / "mine";
  list.ScanPattern(kLibDash, mine.c_str());
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(NameAt(list, 0), "a.dsh");
  EXPECT_EQ(NameAt(list, 1), "b.dsh");
  // The system kinds are scanned only from their own folders.
  list.ScanPattern(kLibSysLine, mine.c_str());
  EXPECT_EQ(list.GetCount(), 0);
  list.ScanPattern(kLibDash, (folder / "missing").c_str());
  EXPECT_EQ(list.GetCount(), 0);
}

TEST(LibraryArray, GrowsBy24KeepingTheNamesAndRefusesNamesThatDoNotFitASlot) {
  CLibraryArray list;
  EXPECT_EQ(list.GetCapacity(), 24);
  for (int i = 0; i < 24; ++i) ASSERT_EQ(list.AddName(("n" + std::to_string(i)).c_str()), i < 10 ? 3 : 4);
  EXPECT_EQ(list.GetCapacity(), 24);
  EXPECT_EQ(list.AddName("the 25th"), 9);
  EXPECT_EQ(list.GetCapacity(), 48);
  ASSERT_EQ(list.GetCount(), 25);
  for (int i = 0; i < 24; ++i) EXPECT_EQ(NameAt(list, i), "n" + std::to_string(i));
  EXPECT_EQ(NameAt(list, 24), "the 25th");

  // 255 bytes fill a slot with its terminator; 256 would overrun it.
  const std::string longest(255, 'a'), tooLong(256, 'b');
  EXPECT_EQ(list.AddName(longest.c_str()), 256);
  EXPECT_EQ(list.AddName(tooLong.c_str()), 0);
  EXPECT_EQ(list.GetCount(), 26);
  EXPECT_EQ(NameAt(list, 25), longest);

  char out[CLibraryArray::kSlotSize] = "untouched";
  EXPECT_EQ(list.GetName(26, out), 1);
  EXPECT_EQ(list.GetName(-1, out), 1);
  EXPECT_STREQ(out, "untouched");

  list.Clear();
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.GetCapacity(), 24);
}

TEST(LibraryArray, FindsNamesWithoutRegardToLetterCase) {
  CLibraryArray list;
  list.AddName("zigzag.lin");
  list.AddName("wave.lin");
  list.AddName("WAVE.LIN");
  EXPECT_EQ(list.FindName("WAVE.lin"), 1);  // the first of two equal names
  EXPECT_EQ(list.FindName("ZIGZAG.LIN"), 0);
  EXPECT_EQ(list.FindName("wave"), -1);
  EXPECT_EQ(list.FindName(""), -1);
}

TEST(LibraryArray, ScanListsANameThatJustFitsASlot) {
  ScopedProgramFolder folder;
  ASSERT_TRUE(folder.Ok());
  // File systems stop names at 255 bytes, which a slot holds with its terminator
  // (the refusal of longer names is AddName's, tested above): 251 + ".lin" = 255.
  const std::string fits = std::string(251, 'f') + ".lin";
  ASSERT_TRUE(folder.Write("Line/UserDef/" + fits, "x"));
  ASSERT_TRUE(folder.Write("Line/UserDef/a.lin", "x"));
  CLibraryArray list;
  list.ScanFolder(kLibUserLine);
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(NameAt(list, 0), "a.lin");
  EXPECT_EQ(NameAt(list, 1), fits);
}

TEST(LibraryItem, TheBaseDrawsSavesAndLoadsNothingAndKeepsAFailedFile) {
  CLibraryItem item;
  item.SetName("/some/where.lin");
  EXPECT_EQ(item.GetName(), "/some/where.lin");
  EXPECT_EQ(item.Save(), 0);
  EXPECT_EQ(item.Load(), 0);
  EXPECT_TRUE(item.IsKindOf(RUNTIME_CLASS(CLibraryItem)));
  EXPECT_FALSE(item.NeedsSave());  // nothing changed
  item.SetChanged(true);
  EXPECT_TRUE(item.NeedsSave());
  // A file that failed to load is never written over, changed or not.
  item.SetLoadState(LibraryLoadState::kFailed);
  EXPECT_FALSE(item.NeedsSave());
}

}  // namespace
