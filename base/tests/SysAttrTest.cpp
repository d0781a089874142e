#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "base/Folders.h"
#include "base/SysAttr.h"
#include "platform/tests/TempFolder.h"

namespace {

const char kFile[] = "Par/$$SysAtr.par";

// Every block made here reads and writes its file below a fresh program folder,
// never the build's.
class SysAttrFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    m_saved = g_folders.Path(CDataFolders::kProgram);
    ASSERT_TRUE(g_folders.SetProgramFolder(m_temp.Path().c_str()));
  }
  void TearDown() override { g_folders.SetProgramFolder(m_saved.c_str()); }

  TempFolder m_temp;
  std::string m_saved;
};

}  // namespace

TEST_F(SysAttrFolder, MissingFileGivesZerosAndTheDrawStateWritesThem) {
  ASSERT_FALSE(m_temp.Has(kFile));
  CSysAttrBlock block;
  for (int16_t w : block.m_words) ASSERT_EQ(w, 0);
  CElementFilter filter(block);
  EXPECT_EQ(filter.GetMask(), 0u);
  EXPECT_EQ(filter.TestBits(0xFFFFFFFF), 0);
  CDrawState state(block);
  EXPECT_EQ(state.GetLineStyle(), 0);
  EXPECT_EQ(state.GetPenWidth(), 0);
  char name[kLineTypeFileBytes];
  state.GetLineTypeFile(name);
  EXPECT_STREQ(name, "");
  EXPECT_EQ(m_temp.Read(kFile), std::string(kSysAttrBytes, '\0'));
}

TEST_F(SysAttrFolder, WordsAndWideValuesSurviveWriteAndRead) {
  const int32_t mask = 0x12345678;
  const float height = 1.25f;
  const char name[] = "Dash.lin";
  std::string first;
  {
    CSysAttrBlock block;
    block.m_words[24] = 2;
    block.SetValue(&mask, 50);
    block.SetValue(&height, 13);
    block.SetBytes(name, kWordLineTypeFile, sizeof name);
    block.SetValue(&mask, 4094);  // the last two words
    block.Save();
    first = m_temp.Read(kFile);
  }
  ASSERT_EQ(first.size(), static_cast<size_t>(kSysAttrBytes));
  // Low word first, each word little-endian: word 50 starts at byte 100.
  EXPECT_EQ(first.substr(100, 4), "\x78\x56\x34\x12");
  EXPECT_EQ(first.substr(48, 2), std::string("\x02\x00", 2));

  CSysAttrBlock again;
  EXPECT_EQ(again.m_words[24], 2);
  EXPECT_EQ(again.m_words[50], 0x5678);
  EXPECT_EQ(again.m_words[51], 0x1234);
  EXPECT_EQ(again.GetInt(50), mask);
  EXPECT_EQ(again.GetValue(13), height);
  EXPECT_EQ(again.GetInt(4094), mask);
  char back[sizeof name];
  again.GetBytes(kWordLineTypeFile, back, sizeof back);
  EXPECT_STREQ(back, name);
  again.Save();
  EXPECT_EQ(m_temp.Read(kFile), first);
}

TEST_F(SysAttrFolder, ShortOrLongFilesFillWhatTheyHold) {
  struct Row { const char* name; std::string bytes; int16_t word0, word1, last; };
  const std::string full = std::string("\x01\x02\x03\x04", 4) + std::string(8186, '\0') + "\x05\x06";
  const Row rows[] = {
      {"empty file", "", 0, 0, 0},
      {"one byte", "\x07", 7, 0, 0},
      {"three bytes: half a word", "\x01\x02\x03", 0x0201, 3, 0},
      {"whole block", full, 0x0201, 0x0403, 0x0605},
      {"longer than the block", full + std::string(100, '\x7F'), 0x0201, 0x0403, 0x0605},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    m_temp.Write(kFile, r.bytes);
    CSysAttrBlock block;
    EXPECT_EQ(block.m_words[0], r.word0);
    EXPECT_EQ(block.m_words[1], r.word1);
    EXPECT_EQ(block.m_words[2], 0);
    EXPECT_EQ(block.m_words[kSysAttrWords - 1], r.last);
  }
}

TEST_F(SysAttrFolder, BytesOutsideTheBlockReadZeroAndAreNotWritten) {
  CSysAttrBlock block;
  block.m_words[4095] = 0x1111;
  block.m_words[0] = 0x2222;
  EXPECT_EQ(block.GetInt(4095), 0x1111);  // the word past the end reads 0
  EXPECT_EQ(block.GetInt(-1), 0x2222 << 16);
  const int32_t all = -1;
  block.SetValue(&all, 4095);
  block.SetValue(&all, -1);
  EXPECT_EQ(block.m_words[4095], -1);
  EXPECT_EQ(block.m_words[0], -1);
  char bytes[8];
  std::memset(bytes, 0xAB, sizeof bytes);
  block.GetBytes(4096, bytes, sizeof bytes);
  EXPECT_EQ(std::string(bytes, 8), std::string(8, '\0'));
}

TEST_F(SysAttrFolder, FilterAnswersFromTheModuleThatWord24NamesAtEachCall) {
  CSysAttrBlock block;
  const uint32_t masks[4] = {0x100000, 0x8000, 0x800, 0x1000};
  for (int i = 0; i < 4; ++i) block.SetValue(&masks[i], kWordFilterMask[i]);
  {
    CElementFilter filter(block);
    EXPECT_EQ(filter.TestBits(0x800), 0);
    block.m_words[kWordModule] = 2;
    EXPECT_EQ(filter.TestBits(0x800), 1);
    EXPECT_EQ(filter.GetMask(), 0x800u);
    filter.SetBits(0x20000, 1);
    filter.SetBits(0x800, 0);
    EXPECT_EQ(filter.GetMask(), 0x20000u);
    block.m_words[kWordModule] = 3;
    filter.SetMask(0x5);
    block.m_words[kWordModule] = 0;
    EXPECT_EQ(filter.GetMask(), 0x100000u);
    // Masks reach the block only when the filter goes.
    EXPECT_EQ(block.GetInt(590), 0x800);
    block.m_words[kWordModule] = 9;  // set behind the filter's back: module 0
    EXPECT_EQ(filter.GetMask(), 0x100000u);
  }
  EXPECT_EQ(block.GetInt(50), 0x100000);
  EXPECT_EQ(block.GetInt(550), 0x8000);
  EXPECT_EQ(block.GetInt(590), 0x20000);
  EXPECT_EQ(block.GetInt(630), 0x5);
}

TEST_F(SysAttrFolder, FilterResetsABadModuleAndRestoresASavedMask) {
  CSysAttrBlock block;
  const uint32_t mask = 0x8800;
  block.SetValue(&mask, 50);
  block.m_words[kWordModule] = 7;
  CElementFilter filter(block);
  EXPECT_EQ(block.m_words[kWordModule], 0);
  filter.SaveMask();
  filter.SetMask(0xFFFFFFFF);
  EXPECT_EQ(filter.TestBits(0x40000), 1);
  filter.RestoreMask();
  EXPECT_EQ(filter.GetMask(), 0x8800u);
}

TEST_F(SysAttrFolder, DrawStateTakesDashPatternOrLineTypeFileByTheStyleCode) {
  CSysAttrBlock block;
  uint8_t dash[kDashPatternBytes];
  for (int i = 0; i < kDashPatternBytes; ++i) dash[i] = static_cast<uint8_t>(i * 7);
  block.SetBytes(dash, kWordDashPattern, kDashPatternBytes);
  std::string longName(300, 'n');  // no terminator within the field's 256 bytes
  block.SetBytes(longName.data(), kWordLineTypeFile, kLineTypeFileBytes);
  block.m_words[kWordPenWidth] = 3;

  block.m_words[kWordLineStyle] = kLineStyleDashTable;
  {
    CDrawState state(block);
    EXPECT_EQ(state.GetLineStyle(), 99);
    EXPECT_EQ(state.GetPenWidth(), 3);
    EXPECT_EQ(std::memcmp(state.GetDashPattern(), dash, kDashPatternBytes), 0);
    char name[kLineTypeFileBytes];
    state.GetLineTypeFile(name);
    EXPECT_STREQ(name, "");
  }
  block.m_words[kWordLineStyle] = 9901;
  CDrawState state(block);
  EXPECT_EQ(state.GetDashPattern()[1], 0);
  char name[kLineTypeFileBytes];
  state.GetLineTypeFile(name);
  EXPECT_EQ(std::string(name), std::string(255, 'n'));

  state.SetLineTypeFile(longName.c_str());
  state.GetLineTypeFile(name);
  EXPECT_EQ(strlen(name), 255u);
  EXPECT_EQ(state.GetCurrentLayer(), 1);
  EXPECT_EQ(state.GetCurrentSize(), 1);
  EXPECT_EQ(state.GetColor(), -1);
}

TEST_F(SysAttrFolder, StyleRecordCarriesTheSignExtendedColour) {
  CSysAttrBlock block;
  CDrawState state(block);
  state.SetColor(-3);
  state.SetPointMark(12);
  state.SetLineStyle(4);
  state.SetPenWidth(2);
  StyleRecord style;
  state.GetStyle(&style);
  EXPECT_EQ(style.color, -3);
  EXPECT_EQ(style.pointMark, 12);
  EXPECT_EQ(style.lineStyle, 4);
  EXPECT_EQ(style.penWidth, 2);
  const StyleRecord other{70000, 1, 99, 5};
  state.SetStyle(&other);
  EXPECT_EQ(state.GetColor(), static_cast<int16_t>(70000));  // read as 16 bits
  state.GetStyle(&style);
  EXPECT_EQ(style.color, 70000);
  EXPECT_EQ(state.GetLineStyle(), 99);
}

TEST(Palette, FixedColoursTableEntriesAndBlackOutsideTheTable) {
  uint32_t table[60];
  for (int i = 0; i < 60; ++i) table[i] = 0x010000u + static_cast<uint32_t>(i);
  struct Row { const char* name; int16_t index; const uint32_t* table; int count; uint32_t want; };
  static const Row rows[] = {
      {"black", 1, nullptr, 0, 0x000000},
      {"white", 2, nullptr, 0, 0xFFFFFF},
      {"red in the low byte", 3, nullptr, 0, 0x0000FF},
      {"blue in the third byte", 5, nullptr, 0, 0xFF0000},
      {"dark green", 10, nullptr, 0, 0x008000},
      {"olive", 12, nullptr, 0, 0x008080},
      {"silver", 15, nullptr, 0, 0xC0C0C0},
      {"grey", 16, nullptr, 0, 0x808080},
      {"17 to 20 black even with a table", 20, table, 60, 0},
      {"30 without a table", 30, nullptr, 0, 0},
      {"30: tenth entry", 30, table, 60, 0x010009},
      {"first entry", 21, table, 60, 0x010000},
      {"size colours above 70 from a longer table", 75, table, 60, 0x010036},
      {"last entry", 80, table, 60, 0x01003B},
      {"past the table's end", 81, table, 60, 0},
      {"past a table of 50", 71, table, 50, 0},
      {"zero", 0, table, 60, 0},
      {"negative", -5, table, 60, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(GetPaletteColor(r.index, r.table, r.count), r.want);
  }
}

// The default program folder that the build lays out: its attribute block shows
// lines, arcs, curves and texts in every module.
TEST(DefaultProgramFolder, AttributeBlockShowsLinesCurvesAndTexts) {
  const std::filesystem::path file = std::filesystem::path(VK_TEST_PROGRAM_DIR) / kFile;
  EXPECT_EQ(std::filesystem::file_size(file), static_cast<uintmax_t>(kSysAttrBytes));
  // Category bits: plain lines, arcs and curves; with link kinds 38 and 39; texts.
  const uint32_t shown[] = {0x100000, 0x800, 0x1000, 0x8000};
  const int16_t module = g_sysAttr.m_words[kWordModule];
  EXPECT_EQ(module, 0);
  for (int16_t m = 0; m < 4; ++m) {
    g_sysAttr.m_words[kWordModule] = m;
    for (uint32_t bit : shown) {
      SCOPED_TRACE(testing::Message() << "module " << m << " bit 0x" << std::hex << bit);
      EXPECT_EQ(g_elementFilter.TestBits(bit), 1);
    }
  }
  g_sysAttr.m_words[kWordModule] = module;
  EXPECT_EQ(g_drawState.GetLineStyle(), 0);
  EXPECT_GT(g_drawState.GetPenWidth(), 0);
}
