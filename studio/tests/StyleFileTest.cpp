// Style files: the auto-save timeline, the [AutoSave] list in Main.ini, saving and
// loading, and the registry's use counts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/Folders.h"
#include "formula/CommandContext.h"
#include "formula/PatternModel.h"
#include "base/ElementKinds.h"
#include "base/RecordLayout.h"
#include "formula/Formula.h"
#include "pattern/Element.h"
#include "pattern/JournalStep.h"
#include "pattern/PieceElement.h"
#include "pattern/PieceTable.h"
#include "pattern/Shape.h"
#include "platform/sys/Files.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/Profile.h"
#include "studio/StyleFile.h"

namespace {

std::string Folder() { return g_folders.Path(CDataFolders::kData); }
std::string Ini() { return std::string(g_folders.Path(CDataFolders::kProgram)) + "/Main.ini"; }

std::string IniValue(const char* key) {
  char value[260] = {};
  GetPrivateProfileString("AutoSave", key, "<none>", value, sizeof value, Ini().c_str());
  return value;
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each test starts with no [AutoSave] list and no files of its own.
class StyleFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WritePrivateProfileString("AutoSave", nullptr, nullptr, Ini().c_str());
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(false);
  }
  void TearDown() override {
    for (const auto& p : m_files) {
      DeleteFile(p.c_str());
      DeleteFile(CStyleFile::AutoSavePath(p.c_str()).GetString());
    }
    MessageBoxHook::Reset();
  }
  std::string Path(const char* name) {
    m_files.push_back(Folder() + "/" + name);
    return m_files.back();
  }
  std::vector<std::string> m_files;
};

TEST_F(StyleFileTest, AutoSaveTimeline) {
  struct Row {
    const char* name;
    const char* commits;  // one flag per commit: '0' closes a step, '1' does not; 'S' saves
    std::vector<int> autoSavedAt;  // 1-based commit numbers after which a copy was written
  };
  const Row rows[] = {
      {"every fifth step-closing commit", "0000000000", {5, 10}},
      // the counter restarts at the save: the copy comes on the fifth commit after it
      {"four, a save, five", "0000S00000", {9}},
      // a commit that does not close a step never saves; the next closing one at a
      // multiple of five does
      {"nonzero flags count but never save", "00001000000", {10}},
      {"only nonzero flags", "1111111111", {}},
      {"a nonzero flag on the fifth", "00001", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string path = Path("timeline.pac");
    const std::string copy = path + ".tem";
    DeleteFile(copy.c_str());
    CStyleFile style;
    style.InitNew();
    ASSERT_TRUE(style.Save(path.c_str()));
    std::vector<int> saved;
    int n = 0;
    for (const char* c = row.commits; *c != 0; ++c) {
      if (*c == 'S') {
        ASSERT_TRUE(style.Save(path.c_str()));
        continue;
      }
      ++n;
      const bool hadCopy = FileExists(copy.c_str());
      const int32_t before = style.GetChangeCount();
      style.CommitJournalStep(static_cast<int16_t>(*c - '0'));
      if (style.GetChangeCount() == 0) {
        saved.push_back(n);
        EXPECT_TRUE(FileExists(copy.c_str()));
      } else {
        EXPECT_EQ(style.GetChangeCount(), before + 1);
        EXPECT_EQ(FileExists(copy.c_str()), hadCopy);
      }
    }
    EXPECT_EQ(saved, row.autoSavedAt);
    // An auto-save keeps the style modified; only a save ends that.
    EXPECT_EQ(style.IsModified(), n > 0);
    if (!row.autoSavedAt.empty()) {
      EXPECT_EQ(IniValue("Count"), "1");
      EXPECT_EQ(IniValue("Name1"), copy);
      // A save takes the copy away and off the list.
      ASSERT_TRUE(style.Save(path.c_str()));
      EXPECT_FALSE(FileExists(copy.c_str()));
      EXPECT_EQ(IniValue("Count"), "0");
      EXPECT_FALSE(style.IsModified());
    }
  }
}

TEST_F(StyleFileTest, ASaveThatLeavesRulesOutSaysWhichAndKeepsTheStyleChanged) {
  // The write leaves out grading rules of a piece no longer in the piece table; it
  // was taken as a plain save, the change counters cleared and nothing said.
  const std::string path = Path("dropped.pac");
  CStyleFile style;
  style.InitNew();
  const int entry = style.GetGradeRules().AddEntry(1);
  style.GetGradeRules().GetAt(entry)->AddRule(1, 9999, 2, "P1=mov(P1,1,0)", 1);
  style.GetGradeRules().GetAt(entry)->AddRule(1, 9998, 2, "P1=mov(P1,2,0)", 1);
  style.CommitJournalStep(0);
  ASSERT_TRUE(style.IsModified());
  MessageBoxHook::Reset();
  ASSERT_TRUE(style.Save(path.c_str()));  // the file is written all the same
  EXPECT_TRUE(FileExists(path.c_str()));
  EXPECT_TRUE(style.IsModified());
  EXPECT_EQ(style.GetChangeCount(), 1);
  ASSERT_EQ(MessageBoxHook::ShownCount(), 1);
  EXPECT_EQ(std::string(MessageBoxHook::LastText().GetString()),
            "Saved without these grading rules of removed pieces; they stay in memory and the pattern stays "
            "changed:\nP1=mov(P1,1,0) (piece 9999)\nP1=mov(P1,2,0) (piece 9998)");

  // With nothing left out the save is a plain one again.
  style.GetGradeRules().GetAt(entry)->DropLastRule(1);
  style.GetGradeRules().GetAt(entry)->DropLastRule(1);
  MessageBoxHook::Reset();
  ASSERT_TRUE(style.Save(path.c_str()));
  EXPECT_FALSE(style.IsModified());
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0);
}

TEST_F(StyleFileTest, FailedAutoSaveLeavesTheCounterRunning) {
  CStyleFile style;
  style.InitNew();
  style.SetPath((Folder() + "/no such folder/x.pac").c_str());
  for (int i = 0; i < 5; ++i) style.CommitJournalStep(0);
  EXPECT_EQ(style.GetChangeCount(), 5);  // the next try comes at ten
  EXPECT_EQ(IniValue("Count"), "<none>");
  // A new style has no path: nothing is written (an empty path would put ".tem" in
  // the working folder).
  CStyleFile fresh;
  fresh.InitNew();
  for (int i = 0; i < 5; ++i) fresh.CommitJournalStep(0);
  EXPECT_EQ(fresh.GetChangeCount(), 5);
  EXPECT_FALSE(FileExists(".tem"));
}

// The auto-saver hears the steps that close: one rolled back is no change and
// writes no copy; the fifth that closes writes the copy, which holds that change.
TEST_F(StyleFileTest, TheAutoSaverHearsClosedStepsNotRolledBackOnes) {
  const std::string path = Path("scoped.pac");
  const std::string copy = path + ".tem";
  CStyleFile style;
  style.InitNew();
  const int32_t piece = style.GetPieceTable().GetCurrentPiece();
  style.GetPointTable().AddPoint(piece, 1, 900, 0, 0);
  style.GetPointTable().RaiseHighestNumber(piece, 900);
  ASSERT_TRUE(style.Save(path.c_str()));
  const auto move = [&](float x, bool commit) {
    CJournalStep step(style);
    style.GetPoints().MovePoint(piece, 900, x, 0);
    if (commit) step.Commit();
  };
  for (int i = 1; i <= 4; ++i) move(static_cast<float>(i), true);
  move(50, false);
  EXPECT_EQ(style.GetChangeCount(), 4);
  EXPECT_FALSE(FileExists(copy.c_str()));
  move(5, true);
  EXPECT_EQ(style.GetChangeCount(), 0);
  ASSERT_TRUE(FileExists(copy.c_str()));
  const std::string now = Path("scoped-now.pac");
  ASSERT_EQ(style.SaveFile(now.c_str()), 0);
  EXPECT_TRUE(FileBytes(copy) == FileBytes(now));
  float x = -1, y = -1;
  style.GetPoints().GetPointCoords(piece, 900, &x, &y);
  EXPECT_EQ(x, 5.0f);
}

// Two styles whose files differ only in the extension keep copies of their own:
// with the extension replaced both would write "a.tem" and one crash copy would
// hold the other style.
TEST_F(StyleFileTest, CopiesOfNamesThatDifferInTheExtensionStayApart) {
  const std::string pac = Path("a.pac"), dxf = Path("a.dxf");
  CStyleFile one, two;
  one.InitNew();
  two.InitNew();
  two.AddPiece("Second");
  ASSERT_TRUE(one.Save(pac.c_str()));
  ASSERT_TRUE(two.Save(dxf.c_str()));
  for (int i = 0; i < 5; ++i) one.CommitJournalStep(0);
  for (int i = 0; i < 5; ++i) two.CommitJournalStep(0);
  EXPECT_EQ(CStyleFile::AutoSavePath(pac.c_str()), CString((pac + ".tem").c_str()));
  // Each copy holds its own style: only the second has the piece "Second".
  EXPECT_EQ(FileBytes(pac + ".tem").find("Second"), std::string::npos);
  EXPECT_NE(FileBytes(dxf + ".tem").find("Second"), std::string::npos);
  EXPECT_EQ(IniValue("Count"), "2");
  // Saving one removes only its own copy.
  ASSERT_TRUE(one.Save(pac.c_str()));
  EXPECT_FALSE(FileExists((pac + ".tem").c_str()));
  EXPECT_TRUE(FileExists((dxf + ".tem").c_str()));
  EXPECT_EQ(IniValue("Count"), "1");
  EXPECT_EQ(IniValue("Name1"), dxf + ".tem");
}

TEST_F(StyleFileTest, AutoSaveList) {
  // The same path twice, in another letter case: one entry.
  CStyleFile::ListAutoSave("/work/Styles/Coat.pac.tem");
  CStyleFile::ListAutoSave("/WORK/styles/coat.PAC.tem");
  EXPECT_EQ(IniValue("Count"), "1");
  EXPECT_EQ(IniValue("Name2"), "<none>");
  // GBK: "\xC4\x61" is one character whose second byte is 'a'; it must not match
  // "\xC4\x41" (a different character), as folding that byte would make it.
  CStyleFile::ListAutoSave("/s/\xC4\x61.tem");
  CStyleFile::ListAutoSave("/s/\xC4\x41.tem");
  EXPECT_EQ(IniValue("Count"), "3");

  // Removing the second of three: the first and third move to 1 and 2, the old
  // third key stays (readers stop at Count).
  WritePrivateProfileString("AutoSave", nullptr, nullptr, Ini().c_str());
  const std::string second = Path("second.pac");
  CStyleFile::ListAutoSave("/x/first.pac.tem");
  CStyleFile::ListAutoSave((second + ".tem").c_str());
  CStyleFile::ListAutoSave("/x/third.pac.tem");
  {
    std::ofstream(second + ".tem") << "copy";
  }
  CStyleFile style;
  style.SetPath(second.c_str());
  style.RemoveAutoSave();
  EXPECT_FALSE(FileExists((second + ".tem").c_str()));
  EXPECT_EQ(IniValue("Count"), "2");
  EXPECT_EQ(IniValue("Name1"), "/x/first.pac.tem");
  EXPECT_EQ(IniValue("Name2"), "/x/third.pac.tem");
  EXPECT_EQ(IniValue("Name3"), "/x/third.pac.tem");
}

TEST_F(StyleFileTest, SaveAndLoad) {
  const std::string path = Path("coat.pac");
  CStyleFile style;
  style.InitNew();
  style.GetPieceTable().SetPieceName(style.GetPieceTable().GetCurrentPiece(), "Front");
  const int32_t back = style.AddPiece("Back");
  style.AddPieceToLayer(back, 1);
  // A line on each piece: a layer with nothing on it is not kept by a save.
  for (int32_t piece : {style.GetPieceTable().GetPieceIdAt(1), back}) {
    CShape line;
    const float points[4] = {0, 0, 10, 5};
    const int16_t count = 2;
    ASSERT_EQ(line.SetGeometry(kGeomLine, points, &count), 0);
    ASSERT_NE(style.AddElement(piece, 1, 0, line), 0);
  }
  style.CommitJournalStep(0);
  ASSERT_TRUE(style.IsModified());
  ASSERT_TRUE(style.Save(path.c_str()));
  EXPECT_EQ(style.GetPath(), CString(path.c_str()));
  EXPECT_EQ(style.GetChangeCount(), 0);
  EXPECT_FALSE(style.IsModified());
  const std::string bytes = FileBytes(path);

  // A save that cannot be written changes nothing: counters, path, and the file
  // that was there.
  style.CommitJournalStep(1);
  const std::string bad = Folder() + "/missing folder/coat.pac";
  EXPECT_FALSE(style.Save(bad.c_str()));
  EXPECT_EQ(style.GetPath(), CString(path.c_str()));
  EXPECT_EQ(style.GetChangeCount(), 1);
  EXPECT_TRUE(style.IsModified());

  CPatternModel model;
  CCommandContext context;
  context.SetModel(&model);
  CStyleFile loaded;
  EXPECT_EQ(loaded.Load(context, path.c_str()), 1);
  EXPECT_EQ(loaded.GetPath(), CString(path.c_str()));
  EXPECT_FALSE(loaded.IsModified());
  EXPECT_EQ(loaded.GetPieceTable().GetPieceCount(), 2);
  CString name;
  loaded.GetPieceTable().GetPieceNameAt(2, name);
  EXPECT_EQ(name, "Back");
  EXPECT_EQ(model.GetPatternData(), nullptr);  // the model's pattern is given back
  // Saving what was loaded gives the same bytes.
  const std::string again = Path("coat2.pac");
  ASSERT_TRUE(loaded.Save(again.c_str()));
  EXPECT_EQ(FileBytes(again), bytes);

  // A variant is one piece; counters and path stay.
  const std::string variant = Path("variant.pac");
  loaded.CommitJournalStep(1);
  EXPECT_EQ(loaded.SaveVariant(variant.c_str(), loaded.GetPieceTable().GetPieceIdAt(2)), 1);
  EXPECT_EQ(loaded.GetChangeCount(), 1);
  EXPECT_EQ(loaded.GetPath(), CString(again.c_str()));
}

TEST_F(StyleFileTest, LoadFailures) {
  CPatternModel model;
  CCommandContext context;
  context.SetModel(&model);
  const std::string path = Path("bad.pac");
  {
    std::ofstream(path, std::ios::binary) << "not a pattern file at all";
  }
  struct Row {
    const char* name;
    std::string path;
    int answer;  // to text 971; 0 when no question comes
    int expect;
  };
  const Row rows[] = {
      {"missing file", Folder() + "/none.pac", 0, 0},
      {"damaged, No", path, IDNO, 0},
      {"damaged, Yes keeps what was read", path, IDYES, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    MessageBoxHook::Reset();
    if (row.answer != 0) MessageBoxHook::PushAnswer(row.answer);
    CStyleFile style;
    style.InitNew();
    style.AddPiece("Old");
    style.SetModified(1);
    EXPECT_EQ(style.Load(context, row.path.c_str()), row.expect);
    EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
    // Emptied and unmodified in every case; the path only when kept.
    EXPECT_EQ(style.GetPieceTable().GetPieceCount(), 0);
    EXPECT_FALSE(style.IsModified());
    EXPECT_EQ(style.GetPath(), CString(row.expect == 1 ? row.path.c_str() : ""));
  }
}

// Fills depend on their size: loading works out each size's fill from that size's
// boundary (the file holds none of their hatch lines).
TEST_F(StyleFileTest, LoadWorksOutTheFillsOfEverySize) {
  const std::string path = Path("fills.pac");
  {
    CStyleFile style;
    style.GetPieceTable().SetSizeRange(2, 1);
    const int32_t small = style.AddPiece("Pocket");
    const int32_t large = small + 1;
    for (int32_t piece : {small, large}) {
      style.GetPieceTable().SetPieceChecked(piece, 1);
      style.AddPieceToLayer(piece, 1);
      const float side = piece == small ? 10.0f : 20.0f;
      const float corners[5][2] = {{0, 0}, {side, 0}, {side, side}, {0, side}, {0, 0}};
      for (int k = 0; k < 4; ++k) {
        CShape line;
        const float points[4] = {corners[k][0], corners[k][1], corners[k + 1][0], corners[k + 1][1]};
        const int16_t count = 2;
        ASSERT_EQ(line.SetGeometry(kGeomLine, points, &count), 0);
        ASSERT_NE(style.AddElement(piece, 1, k + 1, line), 0);
      }
      std::vector<uint8_t> rec(FillRec::kSize, 0);
      RecSetI16(rec.data(), FillRec::kSetMarker, 1);
      RecSetI16(rec.data(), FillRec::kIdCount, 4);
      const int32_t ids[4] = {1, 2, 3, -4};
      for (size_t k = 0; k < 4; ++k) RecSetI32(rec.data(), FillRec::kIds + 4 * k, ids[k]);
      std::memcpy(rec.data() + FillRec::kFamilyText0, "2", 1);  // a hatch line every 2 cm
      CShape fill;
      const float anchor[2] = {side / 2, side / 2};
      ASSERT_EQ(fill.SetGeometry(kGeomFill, anchor, rec.data()), 0);
      ASSERT_NE(style.AddElement(piece, 1, 50, fill), 0);
    }
    style.GetPieceTable().SetCurrentPiece(small);
    ASSERT_TRUE(style.Save(path.c_str()));
  }
  CPatternModel model;
  CFormula formula;
  CCommandContext context;
  context.SetModel(&model);
  context.SetFormula(&formula);
  CStyleFile loaded;
  ASSERT_EQ(loaded.Load(context, path.c_str()), 1);
  std::vector<int> items;
  std::vector<float> heights;
  for (int position = 1; position <= 2; ++position) {
    const int32_t piece = loaded.GetPieceTable().GetPieceIdAt(position);
    const CPieceElement* instance = loaded.FindElement(50)->FindInstance(piece);
    ASSERT_NE(instance, nullptr);
    const auto* rec = static_cast<const uint8_t*>(instance->GetGeomDataPtr());
    items.push_back(RecI16(rec, FillRec::kItemCount));
    heights.push_back(instance->GetBox().GetHeight());
  }
  EXPECT_GT(items[0], 2);
  EXPECT_GT(items[1], items[0] + 2) << "the larger size has its own, longer run of lines";
  EXPECT_GT(heights[1], heights[0] + 5) << "the bounds follow the new lines";
}

TEST_F(StyleFileTest, NewStyle) {
  CStyleFile style;
  style.EnableJournal(true);
  style.InitNew();
  const CPieceTable& pieces = style.GetPieceTable();
  ASSERT_EQ(pieces.GetPieceCount(), 1);
  const int32_t piece = pieces.GetPieceIdAt(1);
  EXPECT_EQ(pieces.GetCurrentPiece(), piece);
  EXPECT_EQ(style.GetMasterPiece(), piece);
  EXPECT_TRUE(pieces.IsPieceChecked(piece));
  EXPECT_NE(style.FindLayerPiece(piece, 1), nullptr);
  EXPECT_TRUE(style.IsJournalEnabled());  // recording is put back as it was
  EXPECT_EQ(style.GetPendingRecordCount(), 0);  // and the set-up is not undoable
  EXPECT_EQ(style.GetPath(), "");
  EXPECT_EQ(style.GetChangeCount(), 0);

  // Clearing everything keeps the pieces: piece 1 stays on layer 1 as the master.
  CShape line;
  const float points[4] = {0, 0, 10, 5};
  const int16_t count = 2;
  ASSERT_EQ(line.SetGeometry(kGeomLine, points, &count), 0);
  ASSERT_NE(style.AddElement(piece, 1, 0, line), 0);
  style.SetMasterPiece(0);
  style.ClearAll();
  EXPECT_EQ(style.GetElementCount(), 0);
  EXPECT_EQ(style.GetPieceTable().GetPieceCount(), 1);
  EXPECT_NE(style.FindLayerPiece(1, 1), nullptr);
  EXPECT_EQ(style.GetMasterPiece(), style.GetPieceTable().GetCurrentPiece());
}

TEST(StyleRegistry, UseCounts) {
  CStyleRegistry registry;
  CStyleFile stranger;
  // Nothing registered: every call answers 0.
  EXPECT_EQ(registry.AddRef(&stranger), 0);
  EXPECT_EQ(registry.Release(&stranger), 0);
  EXPECT_EQ(registry.Release(nullptr), 0);

  CStyleFile* a = registry.CreateStyle();
  CStyleFile* b = registry.CreateStyle();
  CStyleFile* c = registry.CreateStyle();
  ASSERT_EQ(registry.GetCount(), 3);
  EXPECT_EQ(a->GetPieceTable().GetPieceCount(), 1);  // made new
  EXPECT_EQ(registry.AddRef(&stranger), 0);          // not registered: nothing changes
  EXPECT_EQ(registry.GetCount(), 3);
  EXPECT_EQ(registry.AddRef(b), 1);
  EXPECT_EQ(registry.AddRef(b), 2);
  EXPECT_EQ(registry.AddRef(c), 1);
  // Counted by two documents: one release leaves it registered with count 1.
  EXPECT_EQ(registry.Release(b), 1);
  EXPECT_EQ(registry.GetRefCount(b), 1);
  // Created but never counted: the release deletes it; those behind move up.
  EXPECT_EQ(registry.Release(a), 0);
  ASSERT_EQ(registry.GetCount(), 2);
  EXPECT_EQ(registry.GetAt(0), b);
  EXPECT_EQ(registry.GetAt(1), c);
  EXPECT_EQ(registry.GetRefCount(b), 1);  // the counts moved with their styles
  EXPECT_EQ(registry.GetRefCount(c), 1);
  EXPECT_EQ(registry.Release(c), 0);
  EXPECT_EQ(registry.GetCount(), 1);
  registry.RemoveAll();
  EXPECT_EQ(registry.GetCount(), 0);
}

}  // namespace
