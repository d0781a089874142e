// The authored command table loaded from the laid-out program folder, and a pattern
// of three sizes drafted together (S the master, all checked and shown), for the
// tests that run commands through the headless driver.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/CommandTable.h"
#include "base/FileStream.h"
#include "base/SysAttr.h"
#include "formula/ParametricPattern.h"
#include "testkit/CommandDriver.h"
#include "testkit/HistoryBytes.h"
#include "testkit/PatternSamples.h"

inline std::vector<uint8_t> ReadProgramFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What a row feeds its command: 'P' a click at a point, 'C' one with Ctrl, 'R' a right
// click, 'T' typed.
struct Input {
  char kind;
  float x = 0, y = 0;
  const char* text = nullptr;
};
inline void Feed(CCommandDriver& driver, const std::vector<Input>& inputs) {
  for (const Input& input : inputs) {
    if (input.kind == 'P') driver.Click(input.x, input.y);
    if (input.kind == 'C') driver.Click(input.x, input.y, kMouseControl);
    if (input.kind == 'R') driver.RightClick(input.x, input.y);
    if (input.kind == 'T') driver.Type(input.text);
  }
}

// The sample bodice of the program folder's Data folder.
inline void ReadBodice(CParametricPattern& data) {
  CFileStream in;
  ASSERT_TRUE(in.Open((std::string(VK_TEST_PROGRAM_DIR) + "/Data/Bodice.pac").c_str(), 0, false));
  ASSERT_EQ(data.Read(in), 0);
  in.Close();
}

// The pattern's bytes as its writer gives them.
inline std::string PatternBytes(CPatternData& data) {
  return WrittenToMemory([&](CFileStream& out) { return data.CPatternData::Write(out); });
}

// One undo takes the pattern back to `before`, byte for byte.
inline void ExpectUndoGivesBack(CPatternData& data, const std::string& before) {
  ASSERT_TRUE(data.CanUndo());
  data.Undo();
  const std::string undone = PatternBytes(data);
  size_t at = 0;
  while (at < before.size() && at < undone.size() && before[at] == undone[at]) ++at;
  EXPECT_TRUE(undone == before) << "the bytes differ from offset " << at;
}

class SizedCommandsFixture : public ::testing::Test {
 protected:
  static constexpr int16_t kWordApplyChecked = 61;

  void SetUp() override {
    const std::vector<uint8_t> commands = ReadProgramFile(std::string(VK_TEST_PROGRAM_DIR) + "/Acommand.cm3");
    ASSERT_FALSE(commands.empty());
    table.LoadBytes(&commands, nullptr);
    m_apply = g_sysAttr.m_words[kWordApplyChecked];
  }
  void TearDown() override { g_sysAttr.m_words[kWordApplyChecked] = m_apply; }
  // Three sizes, S the master, all checked and shown, drafted together.
  void ThreeSizes() {
    for (const char* name : {"S", "M", "L"}) sized.GetPieceTable().AddPiece(name);
    for (int i = 1; i <= 3; ++i) {
      pieces.push_back(sized.GetPieceTable().GetPieceIdAt(i));
      sized.GetPieceTable().SetPieceChecked(pieces.back(), 1);
    }
    sized.GetPieceTable().RebuildShownList();
    sized.GetPieceTable().SetCurrentPiece(pieces[0]);
    sized.SetMasterPiece(pieces[0]);
    g_sysAttr.m_words[kWordApplyChecked] = 1;
  }

  CCommandTable table;
  TestPattern sized;
  std::vector<int32_t> pieces;

 private:
  int16_t m_apply = 0;
};
