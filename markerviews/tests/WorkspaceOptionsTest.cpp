// The workspace's options as the files of the Par folder give them: the defaults
// without files, stored values, damaged files, the output-flag transfer into the
// workspace, the attribute block and the filter, and the key map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "base/SysAttr.h"
#include "marker/MarkerFile.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerWorkspace.h"
#include "markerviews/MoveParamDlg.h"
#include "markerviews/tests/WorkspaceKit.h"
#include "platform/ui/WinDefs.h"
#include "testkit/ScopedProgramFolder.h"

using namespace wstest;

namespace {

// Each test starts from an empty temporary Par folder, writes the option files it needs, calls
// LoadOptions and compares what the getters return. Some results land outside the workspace, in
// g_markerFile, g_sysAttr and g_elementFilter. Those are globals that outlive a test, so where an
// old value would hide a result the test sets it before loading.
class WorkspaceOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(folder.Ok()); }
  ScopedProgramFolder folder{TempProgramFolder::kEmpty};
  CMarkerWorkspace ws;
};

// Copies all 33 flags, so that one comparison also catches a flag that should have stayed off.
std::vector<int16_t> Flags(const CMarkerWorkspace& ws) {
  return std::vector<int16_t>(ws.GetOutputFlags(), ws.GetOutputFlags() + 33);
}

TEST_F(WorkspaceOptionsTest, NoFilesGiveTheDefaults) {
  ws.LoadOptions();
  EXPECT_EQ(ws.GetColourMode(), 1);
  const float* lines = ws.GetHorizontalLinePositions();
  EXPECT_EQ(std::vector<float>(lines, lines + 3), (std::vector<float>{10, 30, 50}));
  EXPECT_EQ(ws.GetVerticalLinePosition(), 50.0f);
  const float* moves = ws.GetMoveParameters();
  // The stored order puts the arrow step last: 1 and 45 are the values of the function keys, 0.1
  // that of the arrows.
  EXPECT_EQ(std::vector<float>(moves, moves + 3), (std::vector<float>{1.0f, 45.0f, 0.1f}));
  EXPECT_EQ(ws.GetInfoBlockPosition(), 1);  // above the fabric
  // Relies on the option numbers from kSolidFill up to kColourMode being consecutive; kColourMode
  // itself is left out because its default is 1.
  for (int o = CMarkerWorkspace::kSolidFill; o < CMarkerWorkspace::kColourMode; ++o) EXPECT_EQ(ws.GetDisplayOption(o), 0) << o;
  EXPECT_FALSE(ws.IsHalfAutoPlacement());
  EXPECT_FALSE(ws.IsGridShown());
  float x = 0, y = 0;
  ws.GetMarkPosition(&x, &y);
  EXPECT_EQ(x, -100.0f);
  EXPECT_EQ(ws.GetOutputScale(), 1.0f);
  CBoundBox box;
  ws.GetFabricBox(&box);
  EXPECT_EQ(box.xmax, 1000.0f);
  EXPECT_EQ(box.ymax, 120.0f);
  // In preview the information block above the fabric takes room.
  ws.SetPreviewMode(true);
  ws.GetFabricBox(&box);
  // The block, above the fabric by default, adds 3 to the height of 120.
  EXPECT_EQ(box.ymax, 123.0f);
}

TEST_F(WorkspaceOptionsTest, StoredValuesAreTakenAndNegativeLinesReadZero) {
  WriteWord(CMarkerWorkspace::kShowTypeFile, 3);
  WriteWord(CMarkerWorkspace::kOverlapFile, 1);
  WriteWord(CMarkerWorkspace::kTurnLockFile, 1);
  WriteWord(CMarkerWorkspace::kAutoMarkFile, 1);
  WriteFloats(CMarkerWorkspace::kLinePositionsFile, {-5.0f, 20.0f, 40.0f, -0.5f});
  WriteFloats(CMarkerWorkspace::kMoveParamFile, {2.0f, 90.0f, 0.5f});
  ws.LoadOptions();
  EXPECT_EQ(ws.GetColourMode(), 3);
  EXPECT_EQ(ws.GetDisplayOption(CMarkerWorkspace::kOverlapAllowed), 1);
  EXPECT_EQ(ws.GetDisplayOption(CMarkerWorkspace::kFlipLock), 1);
  // The turn-lock file sets the flip lock alone; the rotation lock has to stay off.
  EXPECT_EQ(ws.GetDisplayOption(CMarkerWorkspace::kRotationLock), 0);
  EXPECT_TRUE(ws.IsHalfAutoPlacement());
  const float* lines = ws.GetHorizontalLinePositions();
  EXPECT_EQ(std::vector<float>(lines, lines + 4), (std::vector<float>{0, 20, 40, 0}));
  EXPECT_EQ(ws.GetMoveParameters()[2], 0.5f);
  CBoundBox box;
  ws.GetHorizontalLineBox2(&box);
  EXPECT_EQ(box.ymin, 20.0f);
  ws.GetVerticalLineBox(&box);
  // The vertical line takes the fourth stored value, so -0.5 has become 0 here just as the first
  // line's -5 has.
  EXPECT_EQ(box.xmin, 0.0f);
}

// A file cut short keeps the option's default rather than half a value.
TEST_F(WorkspaceOptionsTest, ShortFilesGiveTheDefault) {
  // Eight bytes of 0x40 are two whole floats of about 3.0 with the third missing. The 1.0 expected
  // below shows that the file is refused as a whole and not taken value by value.
  ASSERT_TRUE(folder.Write(std::string("Par/") + CMarkerWorkspace::kMoveParamFile + ".par", std::string(8, '\x40')));
  ASSERT_TRUE(folder.Write(std::string("Par/") + CMarkerWorkspace::kShowTypeFile + ".par", std::string(1, '\x02')));
  ASSERT_TRUE(folder.Write(std::string("Par/") + CMarkerWorkspace::kLinePositionsFile + ".par", std::string(15, '\0')));
  // One byte short of 100 words. Were the zeros taken, the information block position would be 0
  // and not the default 1.
  ASSERT_TRUE(folder.Write(std::string("Par/") + CMarkerWorkspace::kOutFlagFile + ".par", std::string(199, '\0')));
  ws.LoadOptions();
  EXPECT_EQ(ws.GetMoveParameters()[0], 1.0f);
  EXPECT_EQ(ws.GetColourMode(), 1);
  EXPECT_EQ(ws.GetHorizontalLinePositions()[0], 10.0f);
  EXPECT_EQ(ws.GetInfoBlockPosition(), 1);  // the missing-file defaults
}

// Every truncation of the float files keeps all their defaults.
TEST_F(WorkspaceOptionsTest, EachTruncationOfAFloatFileGivesItsDefaults) {
  // None of these values equals the default in its place, so a single value taken from a cut file
  // would show.
  WriteFloats(CMarkerWorkspace::kMoveParamFile, {2.0f, 90.0f, 0.5f});
  WriteFloats(CMarkerWorkspace::kLinePositionsFile, {1.0f, 2.0f, 3.0f, 4.0f});
  const std::string moves = folder.Read(std::string("Par/") + CMarkerWorkspace::kMoveParamFile + ".par");
  const std::string lines = folder.Read(std::string("Par/") + CMarkerWorkspace::kLinePositionsFile + ".par");
  ASSERT_EQ(moves.size(), 12u);
  ASSERT_EQ(lines.size(), 16u);
  for (size_t n = 0; n < lines.size(); ++n) {
    SCOPED_TRACE(n);
    // The cap keeps this file at 11 bytes or fewer, so it is never whole, while n runs on to 15
    // for the longer one. Lengths 4, 8 and 12 end exactly between two floats.
    ASSERT_TRUE(folder.Write(std::string("Par/") + CMarkerWorkspace::kMoveParamFile + ".par", moves.substr(0, std::min(n, moves.size() - 1))));
    ASSERT_TRUE(folder.Write(std::string("Par/") + CMarkerWorkspace::kLinePositionsFile + ".par", lines.substr(0, n)));
    ws.LoadOptions();
    EXPECT_EQ(std::vector<float>(ws.GetMoveParameters(), ws.GetMoveParameters() + 3), (std::vector<float>{1.0f, 45.0f, 0.1f}));
    EXPECT_EQ(std::vector<float>(ws.GetHorizontalLinePositions(), ws.GetHorizontalLinePositions() + 4),
              (std::vector<float>{10, 30, 50, 50}));
  }
}

// The move parameters as the dialog writes them, read back and written again.
TEST_F(WorkspaceOptionsTest, MoveParametersWriteReadWriteTheSameBytes) {
  ASSERT_TRUE(WriteMoveParameters(1.5f, 30.0f, 0.25f));
  const std::string first = folder.Read(std::string("Par/") + CMarkerWorkspace::kMoveParamFile + ".par");
  ASSERT_EQ(first.size(), 12u);
  ws.LoadOptions();
  const float* m = ws.GetMoveParameters();
  // Written from the loaded values, so equal bytes prove that neither the order nor a bit of the
  // floats changes on the way through the workspace.
  ASSERT_TRUE(WriteMoveParameters(m[0], m[1], m[2]));
  EXPECT_EQ(folder.Read(std::string("Par/") + CMarkerWorkspace::kMoveParamFile + ".par"), first);
}

TEST_F(WorkspaceOptionsTest, MatchingSetsTheGridDrawingFlagUntilTheFirstUpdate) {
  // The flag belongs to the global marker file; cleared first, it can only be on below because
  // LoadOptions set it.
  g_markerFile.SetGridDrawing(false);
  WriteWord(CMarkerWorkspace::kGridToPartFile, 1);
  ws.LoadOptions();
  EXPECT_TRUE(ws.IsGridActive());
  EXPECT_TRUE(g_markerFile.IsGridDrawing());
  ws.UpdateGridFlag(nullptr);  // the grid is not shown
  EXPECT_FALSE(g_markerFile.IsGridDrawing());
  ws.SetGridShown(true);
  ws.UpdateGridFlag(nullptr);
  EXPECT_TRUE(g_markerFile.IsGridDrawing());
  // The grid is still shown at this point, so the update clears the flag for want of matching
  // alone: it needs both.
  ws.SetMatchToPiece(false);
  ws.UpdateGridFlag(nullptr);
  EXPECT_FALSE(g_markerFile.IsGridDrawing());
}

// One stored flag file and the four places where its effect is checked.
struct OutFlagRow {
  const char* name;
  std::vector<int> on;           // words of "$$PexaOutFlag" set to 1 (empty: no file)
  std::vector<int> flags;        // o-flags expected on
  int16_t infoBlock;
  std::vector<int> wordsOn;      // attribute words 605..629 expected 1
  uint32_t maskBits;             // filter bits beyond 0x1FD800
};

TEST_F(WorkspaceOptionsTest, OutputFlagsReachTheWorkspaceTheBlockAndTheFilter) {
  const std::vector<int> always = {616, 617, 619, 620, 621, 622, 623, 624, 625};
  // Takes its list by value and appends to that copy; the order does not matter, as the words are
  // looked up with std::find.
  auto with = [&](std::vector<int> more) {
    more.insert(more.end(), always.begin(), always.end());
    return more;
  };
  // The o-flag number is the file word less an offset that grows along the file: word 9 gives flag
  // 6, word 20 flag 16, word 29 flag 23. Words 3 and 4 count only with word 2 on. An attribute
  // text such as word 10 also sets attribute word 610 and filter bit 5, which is 0x20.
  const OutFlagRow rows[] = {
      {"no file", {}, {13, 14, 15}, 1, with({}), 0},
      {"solid seam and notches", {2, 3, 4}, {0, 1}, 0, with({}), 0},
      {"solid without its master", {3, 4, 5}, {}, 0, with({}), 0},
      {"attribute texts", {2, 9, 10, 12, 15}, {6, 7, 9, 12}, 0, with({610, 612, 615}), 0x20 | 0x80 | 0x400},
      {"information at the right", {0, 20, 21, 22, 26}, {16, 17, 18, 22}, 0, with({}), 0},
      {"information above", {0, 1}, {}, 1, with({}), 0},
      {"annotation, area and perimeter", {29, 30, 36, 37, 38}, {23, 24, 30, 31, 32}, 0, with({}), 0x2000000 | 0x4000000},
  };
  for (const OutFlagRow& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string file = ParPath(CMarkerWorkspace::kOutFlagFile) + ".par";
    // The file of the row before would otherwise still be there for a row that expects none.
    remove(file.c_str());
    if (!row.on.empty()) {
      int16_t w[100] = {};
      for (int i : row.on) w[i] = 1;
      w[27] = w[28] = 1;  // cutting direction and order: not the workspace's
      ReadWriteParFile(2, ParPath(CMarkerWorkspace::kOutFlagFile).c_str(), nullptr, 0, nullptr, 0, 0, w, 100);
    }
    // Words 636 and 637 keep what the stored block held when their word is off.
    g_sysAttr.m_words[636] = 7;
    // A 7 is neither of the values a flag can give, so it shows whether LoadOptions wrote the word
    // or left it.
    g_sysAttr.m_words[637] = 7;
    g_sysAttr.m_words[618] = 5;
    ws.LoadOptions();
    std::vector<int16_t> expected(33, 0);
    for (int o : row.flags) expected[o] = 1;
    EXPECT_EQ(Flags(ws), expected);
    EXPECT_EQ(ws.GetInfoBlockPosition(), row.infoBlock);
    // Walks the whole range, so unlisted words must read 0; word 618, set to 5 above, proves that
    // they are cleared and not just left alone.
    for (int word = 605; word <= 629; ++word) {
      const bool on = std::find(row.wordsOn.begin(), row.wordsOn.end(), word) != row.wordsOn.end();
      EXPECT_EQ(g_sysAttr.m_words[word], on ? 1 : 0) << word;
    }
    const bool area = row.maskBits & 0x2000000;
    EXPECT_EQ(g_sysAttr.m_words[636], area ? 1 : 7);
    EXPECT_EQ(g_sysAttr.m_words[637], area ? 1 : 7);
    EXPECT_EQ(g_sysAttr.m_words[41], 1);
    EXPECT_EQ(g_sysAttr.m_words[42], 1);
    EXPECT_EQ(g_sysAttr.m_words[kWordModule], 3);
    EXPECT_EQ(g_elementFilter.GetMask(), row.maskBits | 0x1FD800u);
  }
}

TEST_F(WorkspaceOptionsTest, KeysMapToToolActions) {
  // Differs from the defaults, and each value is exact in binary, so the results can be compared
  // with plain equality.
  WriteFloats(CMarkerWorkspace::kMoveParamFile, {2.0f, 30.0f, 0.25f});
  ws.LoadOptions();
  struct Row {
    uint32_t key;
    int action;
    float value;
  };
  // With 2, 30 and 0.25 stored, the third to sixth function keys give action 11 with -2, 2, -30
  // and 30, and the seventh a fixed 180. Letters are matched as they come: 'X' is action 6, 'x'
  // nothing.
  const Row rows[] = {
      {16, 1, 0},        {9, 2, 0},          {13, 3, 0},          {32, 4, 0},          {'X', 6, 0},
      {'Z', 7, 0},       {'A', 9, 0},        {'S', 10, 0},        {VK_LEFT, 17, -0.25f}, {VK_UP, 19, 0.25f},
      {VK_RIGHT, 18, 0.25f}, {VK_DOWN, 20, -0.25f}, {VK_DELETE, 8, -0.25f}, {VK_F1, 12, 0},  {VK_F1 + 1, 13, 0},
      {VK_F1 + 2, 11, -2.0f}, {VK_F1 + 3, 11, 2.0f}, {VK_F1 + 4, 11, -30.0f}, {VK_F1 + 5, 11, 30.0f},
      {VK_F1 + 6, 11, 180.0f}, {VK_F1 + 7, 14, 0}, {VK_F1 + 8, 0, 0},   {'Q', 0, 0},         {'x', 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    // Starting at -1 shows that both results are written even for a key without an action, which
    // gives 0 and 0.
    int action = -1;
    float value = -1;
    ws.TranslateKey(row.key, &action, &value);
    EXPECT_EQ(action, row.action);
    EXPECT_EQ(value, row.value);
  }
}

}  // namespace
