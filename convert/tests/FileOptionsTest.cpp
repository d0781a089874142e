/*
 * Checks that option words survive parsing from raw bytes and a round trip through a file, with
 * zeros wherever the input has no word to give.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "convert/FileOptions.h"
#include "testkit/TempProgramFolder.h"

namespace {
// Lays each word out low byte first, so 258 becomes the bytes 2, 1.
std::vector<uint8_t> Words(std::initializer_list<int16_t> words) {
  std::vector<uint8_t> bytes;
  for (int16_t w : words) {
    bytes.push_back(static_cast<uint8_t>(w));
    bytes.push_back(static_cast<uint8_t>(static_cast<uint16_t>(w) >> 8));
  }
  return bytes;
}
}  // namespace

TEST(FileOptions, ReadsTheWordsByVersion) {
  // The first word decides how many count: version 1 stops after seven, so its last two ones read
  // as 0, while versions 2 and 3 take nine and ignore a tenth. Seven bytes hold three whole words;
  // the odd byte is dropped, not read as 1.
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::array<int16_t, 9> expected;
  } cases[] = {
      {"empty file", {}, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"version 1 holding nine words", Words({1, 1, 0, 1, 0, 1, 0, 1, 1}), {1, 1, 0, 1, 0, 1, 0, 0, 0}},
      {"version 2", Words({2, 0, 1, 0, 1, 0, 1, 1, 0}), {2, 0, 1, 0, 1, 0, 1, 1, 0}},
      {"version 3 reads nine words", Words({3, 0, 0, 0, 0, 0, 0, 0, 1, 7}), {3, 0, 0, 0, 0, 0, 0, 0, 1}},
      {"cut inside word 4", {2, 0, 1, 0, 1, 0, 1}, {2, 1, 1, 0, 0, 0, 0, 0, 0}},
      {"version 2 without words 8 and 9", Words({2, 1, 1, 1, 1, 1, 1}), {2, 1, 1, 1, 1, 1, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    // For the empty case data() may be null, with size 0.
    const FileOptionsBlock block = ParseFileOptions(c.bytes.data(), c.bytes.size());
    for (int i = 0; i < FileOptionsBlock::kWordCount; ++i)
      EXPECT_EQ(block[i], c.expected[i]) << c.what << ", word " << i + 1;
  }
}

TEST(FileOptions, WrittenBlockReadsBackAndMissingFileGivesZeros) {
  TempProgramFolder dir(TempProgramFolder::kEmpty);
  ASSERT_TRUE(dir.Ok());
  const std::string path = dir / "$$FileOption.par";
  // Must run before the write below, while the folder has no such file.
  const FileOptionsBlock none = ReadFileOptionsFile(path.c_str());
  for (int16_t w : none.words) EXPECT_EQ(w, 0);

  FileOptionsBlock block;
  block.words[FileOptionsBlock::kVersion] = FileOptionsBlock::kCurrentVersion;
  block.words[FileOptionsBlock::kDxfBaseSizeOnly] = 1;
  block.words[FileOptionsBlock::kPa3NoOutlines] = 1;
  ASSERT_TRUE(WriteFileOptionsFile(path.c_str(), block));
  // Nine words of two bytes each.
  EXPECT_EQ(dir.Read("$$FileOption.par").size(), 18u);
  const FileOptionsBlock back = ReadFileOptionsFile(path.c_str());
  for (int i = 0; i < FileOptionsBlock::kWordCount; ++i) EXPECT_EQ(back[i], block[i]) << i;
}
