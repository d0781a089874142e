// The plot output settings file: the record written in file order and read back to
// the same bytes, and the files that are refused, which leave every field at its
// default.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "shell/PlotOutputSettings.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

// A file that cannot be opened reads as an empty vector, so it shows up in the size check of the
// test.
std::vector<uint8_t> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Opening for output empties an existing file first, so nothing of a longer earlier record stays
// behind the new bytes.
void Put(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Offsets such as 273 are no multiple of 4, so the value is copied out instead of read through a
// cast pointer. No bound is tested here: the caller checks the size of the record first.
int32_t I32At(const std::vector<uint8_t>& b, size_t at) {
  int32_t v = 0;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

// Compares with written-out values, not with a fresh record, so a changed default in the struct
// fails here too.
void ExpectDefaults(const PlotOutputSettings& s) {
  EXPECT_EQ(s.plotterName[0], 0);
  EXPECT_EQ(s.pageScope, 0);
  EXPECT_TRUE(s.pageList.empty());
  EXPECT_EQ(s.copies, 1);
  EXPECT_EQ(s.toFile, 0);
  EXPECT_EQ(s.paperMode, 0);
  EXPECT_EQ(s.filePerPage, 0);
  EXPECT_EQ(s.dashLines, 1);
  EXPECT_EQ(s.scale, 1.0f);
  EXPECT_EQ(s.askName, 0);
}

class PlotOutputSettingsTest : public ::testing::Test {
 protected:
  // Declared before path on purpose: members are initialised in this order, so the folder is set
  // up by the time the path is asked for.
  ScopedProgramFolder folder{TempProgramFolder::kDefaultFiles};
  std::string path = PlotOutputSettingsPath();
};

TEST_F(PlotOutputSettingsTest, TheRecordIsWrittenInFileOrderAndReadsBackToTheSameBytes) {
  ASSERT_NE(path.find("$$14605.par"), std::string::npos) << path;
  PlotOutputSettings s;
  std::strcpy(s.plotterName, "\\\\server\\Cutter");
  s.pageScope = 1;
  s.pageList = "1,3,5-8";
  s.copies = 2;
  s.toFile = 1;
  s.paperMode = 1;
  s.filePerPage = 1;
  s.dashLines = 0;
  s.scale = 0.5f;
  s.askName = 1;
  ASSERT_TRUE(WritePlotOutputSettings(path.c_str(), s));
  const std::vector<uint8_t> bytes = Bytes(path);
  // The fixed part leaves out the text of the page list; "1,3,5-8" adds its 7 characters.
  ASSERT_EQ(bytes.size(), PlotOutputSettings::kFixedBytes + 7);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()) + 266, 7), "1,3,5-8");
  // The length fills bytes 262 to 265, the text starts at 266, and 266 + 7 = 273 is where copies
  // begin. Everything after the list moves with its length, so these later offsets hold for a list
  // of 7 characters only.
  EXPECT_EQ(I32At(bytes, 262), 7) << "the page list's length before it";
  EXPECT_EQ(I32At(bytes, 273), 2) << "copies right after the page list";
  EXPECT_EQ(I32At(bytes, 277), 1) << "output to a file";
  EXPECT_EQ(bytes[bytes.size() - 2], 1) << "ask for a file name last";

  PlotOutputSettings back;
  ASSERT_TRUE(ReadPlotOutputSettings(path.c_str(), &back));
  EXPECT_STREQ(back.plotterName, s.plotterName);
  EXPECT_EQ(back.pageList, s.pageList);
  EXPECT_EQ(back.copies, 2);
  EXPECT_EQ(back.dashLines, 0);
  EXPECT_EQ(back.scale, 0.5f);
  EXPECT_EQ(back.askName, 1);
  // Writing the record once more also covers the fields not compared above: page scope, output to
  // a file, paper mode and a file per page.
  ASSERT_TRUE(WritePlotOutputSettings(path.c_str(), back));
  EXPECT_EQ(Bytes(path), bytes);
}

// Files the reader refuses: every field keeps its default (dash lines on, one copy,
// scale 1), never a half-read record.
TEST_F(PlotOutputSettingsTest, MissingShortOrDamagedFilesGiveTheDefaults) {
  PlotOutputSettings full;
  full.pageList = "2 2";
  full.toFile = full.filePerPage = 1;
  full.askName = 1;
  ASSERT_TRUE(WritePlotOutputSettings(path.c_str(), full));
  const std::vector<uint8_t> good = Bytes(path);
  // Changes the stored length alone; the 3 characters of "2 2" and all that follows stay as
  // written, so length and content no longer agree.
  const auto withLength = [&](int32_t n) {
    std::vector<uint8_t> b = good;
    std::memcpy(b.data() + 262, &n, 4);
    return b;
  };
  struct Row {
    const char* name;
    std::vector<uint8_t> bytes;
    bool present;
  };
  const Row rows[] = {
      {"no file", {}, false},
      {"empty", {}, true},
      {"cut inside the plotter name", std::vector<uint8_t>(good.begin(), good.begin() + 100), true},
      {"ask flag cut off", std::vector<uint8_t>(good.begin(), good.end() - 1), true},
      {"page list longer than the dialog writes", withLength(1000), true},
      {"negative page list length", withLength(-1), true},
      {"page list running past the end", withLength(900), true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The valid file written above, or that of the row before, must go first: otherwise the row
    // without a file would still find one.
    std::filesystem::remove(path);
    if (row.present) Put(path, row.bytes);
    PlotOutputSettings s;
    s.copies = 7;  // overwritten with the default, not kept
    EXPECT_FALSE(ReadPlotOutputSettings(path.c_str(), &s));
    ExpectDefaults(s);
  }
}

}  // namespace
