// The text library: adding and growing, reading texts back, its files and their damage.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/Folders.h"
#include "formula/TextLibrary.h"

namespace {

// Takes the name with its extension, while Load and Save are given it without: "Sizes.czl" here is
// "Sizes" to the library.
std::string TextPath(const char* name) { return std::string(g_folders.Path(CDataFolders::kText)) + "/" + name; }

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  // The text folder may not exist yet when the first test runs, and opening a stream does not
  // create it.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // The stream is a temporary, so it is flushed and closed at the end of the statement, before a
  // test loads the file.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file of `count` texts "T0", "T1", ..., with a count field of `declared`.
std::vector<uint8_t> LibraryBytes(int count, int declared) {
  // Two bytes of count, low byte first, then 64 bytes per text: three texts make 194 bytes. The
  // zero fill ends each text. As declared is separate from count, a file can claim more than it
  // holds; -1 is written as FF FF.
  std::vector<uint8_t> b(2 + static_cast<size_t>(count) * 64, 0);
  b[0] = static_cast<uint8_t>(declared);
  b[1] = static_cast<uint8_t>(declared >> 8);
  for (int i = 0; i < count; ++i) {
    const std::string t = "T" + std::to_string(i);
    std::memcpy(&b[2 + static_cast<size_t>(i) * 64], t.data(), t.size());
  }
  return b;
}

std::string Text(const CTextLibrary& lib, int i) {
  // The buffer holds a full block. An empty text and an index out of range both come back as an
  // empty string, so tests that must tell them apart call GetText directly.
  char out[64];
  const int n = lib.GetText(i, out);
  return n > 0 ? std::string(out, static_cast<size_t>(n)) : std::string();
}

}  // namespace

TEST(TextLibrary, NewLibraryIsEmptyWithTwentyFourBlocks) {
  CTextLibrary lib;
  EXPECT_EQ(lib.GetTextCount(), 0);
  EXPECT_EQ(lib.GetBlockCount(), 24);
  EXPECT_EQ(lib.GetCount(), 0) << "the name list of the base stays empty";
}

TEST(TextLibrary, AddingPastAFullLibraryGrowsAndStoresAtTheOldCount) {
  CTextLibrary lib;
  // Exactly fills the first 24 blocks, so the next text is the one that forces growth: it goes to
  // index 24 and the room becomes 48.
  for (int i = 0; i < 24; ++i) ASSERT_EQ(lib.AddText(("T" + std::to_string(i)).c_str()), 0);
  EXPECT_EQ(lib.GetBlockCount(), 24);
  ASSERT_EQ(lib.AddText("twenty-fifth"), 0);
  EXPECT_EQ(lib.GetTextCount(), 25) << "no empty block before the new text";
  EXPECT_EQ(lib.GetBlockCount(), 48);
  for (int i = 0; i < 24; ++i) EXPECT_EQ(Text(lib, i), "T" + std::to_string(i));
  EXPECT_EQ(Text(lib, 24), "twenty-fifth");
}

TEST(TextLibrary, GrowRoundsUpToTheStepAndSetsTheCount) {
  // Room is rounded up to multiples of 24: 25 gives 48, 49 gives 72, and 32760 is 24 times 1365.
  // Zero, negative and too large counts return 1 and leave both room and count alone.
  struct Case {
    int newCount, blocks, result;
  } cases[] = {{1, 24, 0}, {24, 24, 0}, {25, 48, 0}, {49, 72, 0}, {CTextLibrary::kMaxCount, 32760, 0},
               {0, 24, 1}, {-3, 24, 1}, {CTextLibrary::kMaxCount + 1, 24, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.newCount);
    CTextLibrary lib;
    ASSERT_EQ(lib.AddText("kept"), 0);
    EXPECT_EQ(lib.Grow(c.newCount), c.result);
    EXPECT_EQ(lib.GetBlockCount(), c.blocks);
    // Growing sets the count itself, so the new places count as texts although nothing was added
    // to them.
    EXPECT_EQ(lib.GetTextCount(), c.result == 0 ? c.newCount : 1);
    EXPECT_EQ(Text(lib, 0), "kept");
    if (c.result == 0 && c.newCount > 1) {
      EXPECT_EQ(Text(lib, 1), "") << "room grown is empty";
    }
  }
}

TEST(TextLibrary, TextsAndIndexes) {
  CTextLibrary lib;
  // 63 characters and the closing zero fill a 64-byte block exactly; one character more is
  // refused.
  const std::string longest(63, 'x');
  ASSERT_EQ(lib.AddText("Front"), 0);
  ASSERT_EQ(lib.AddText(longest.c_str()), 0);
  // An empty text is a valid entry and takes an index, which is why the count below is 3.
  ASSERT_EQ(lib.AddText(""), 0);
  EXPECT_EQ(lib.AddText(std::string(64, 'y').c_str()), 1) << "too long for a block";
  EXPECT_EQ(lib.AddText(nullptr), 1);
  EXPECT_EQ(lib.GetTextCount(), 3);
  struct Case {
    // Index 3 has a block but lies past the count, and 24 lies past the blocks as well. Both give
    // 0, the same length as the empty text at index 2.
    int index, length;
  } cases[] = {{0, 5}, {1, 63}, {2, 0}, {-1, 0}, {3, 0}, {24, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    char out[64];
    // The fill tells an untouched buffer from a copied empty text: both have length 0, but the
    // copy writes a closing zero.
    std::memset(out, '#', sizeof out);
    EXPECT_EQ(lib.GetText(c.index, out), c.length);
    if (c.index < 0 || c.index >= 3) {
      EXPECT_EQ(out[0], '#') << "nothing copied";
    } else {
      EXPECT_EQ(out[c.length], 0);
    }
  }
  EXPECT_EQ(Text(lib, 1), longest);
}

TEST(TextLibrary, FilesLoadIntoBlocksOfTwentyFour) {
  struct Case {
    int count, blocks;
  } cases[] = {{0, 24}, {1, 24}, {24, 24}, {25, 48}, {30, 48}, {100, 120}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    WriteFile(TextPath("Sizes.czl"), LibraryBytes(c.count, c.count));
    // A new library for each case, because blocks once gained are kept when a smaller file is
    // loaded.
    CTextLibrary lib;
    ASSERT_EQ(lib.Load("Sizes"), 0) << lib.LastError().Describe();
    EXPECT_EQ(lib.GetTextCount(), c.count);
    EXPECT_EQ(lib.GetBlockCount(), c.blocks);
    EXPECT_EQ(lib.GetLoadState(), LibraryLoadState::kLoaded);
    if (c.count > 0) {
      EXPECT_EQ(Text(lib, c.count - 1), "T" + std::to_string(c.count - 1));
    }
  }
}

TEST(TextLibrary, SaveThenLoadGivesTheSameTexts) {
  CTextLibrary out;
  // The last text consists of bytes above 0x7F, which must pass through the file unchanged.
  for (const char* t : {"Centre front", "Cut 2", "Fold", "\xc7\xb0\xc6\xac"}) ASSERT_EQ(out.AddText(t), 0);
  for (int i = 0; i < 30; ++i) ASSERT_EQ(out.AddText(("Size " + std::to_string(i)).c_str()), 0);
  ASSERT_EQ(out.Save("Labels"), 0);
  const std::vector<uint8_t> bytes = ReadFile(TextPath("Labels.czl"));
  // Four texts and thirty sizes make 34. The file holds just the counted texts, not the unused
  // blocks behind them.
  ASSERT_EQ(bytes.size(), 2u + 34u * 64u);
  EXPECT_EQ(bytes[0], 34);
  EXPECT_EQ(bytes[1], 0);
  CTextLibrary in;
  ASSERT_EQ(in.Load("Labels"), 0) << in.LastError().Describe();
  ASSERT_EQ(in.GetTextCount(), 34);
  for (int i = 0; i < 34; ++i) EXPECT_EQ(Text(in, i), Text(out, i));
  CByteWriter a, b;
  out.Serialize(a);
  in.Serialize(b);
  // Both ends of both ranges are given, so a difference in length fails too.
  EXPECT_TRUE(std::equal(a.Bytes().begin(), a.Bytes().end(), b.Bytes().begin(), b.Bytes().end()));
}

TEST(TextLibrary, SmallerFileKeepsTheBlocksAndTheirOldTexts) {
  CTextLibrary lib;
  WriteFile(TextPath("Many.czl"), LibraryBytes(30, 30));
  ASSERT_EQ(lib.Load("Many"), 0);
  WriteFile(TextPath("Few.czl"), LibraryBytes(2, 2));
  ASSERT_EQ(lib.Load("Few"), 0);
  EXPECT_EQ(lib.GetTextCount(), 2);
  EXPECT_EQ(lib.GetBlockCount(), 48);
  EXPECT_EQ(Text(lib, 2), "") << "past the count nothing is given";
  // Needs no new blocks, as 48 are there already. Place 2 still belonged to "T2" of the larger
  // file, so growing has to clear places that are merely taken into use again.
  ASSERT_EQ(lib.Grow(3), 0);
  EXPECT_EQ(Text(lib, 2), "") << "grown room is zero-filled, not an old text";
}

TEST(TextLibrary, DamagedFilesChangeNothingAndAreNotSavedOver) {
  std::vector<uint8_t> unterminated = LibraryBytes(3, 3);
  // Fills the whole block of the second text, bytes 66 to 129, so that it has no closing zero.
  std::memset(&unterminated[2 + 64], 'z', 64);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    ReadErrorKind kind;
  } cases[] = {
      {"empty file", {}, ReadErrorKind::kTruncated},
      {"half a count", {5}, ReadErrorKind::kTruncated},
      {"negative count", LibraryBytes(0, -1), ReadErrorKind::kOutOfRange},
      {"count past the limit", LibraryBytes(0, 32767), ReadErrorKind::kOutOfRange},
      {"fewer texts than the count", LibraryBytes(2, 3), ReadErrorKind::kTruncated},
      {"a text without its end", unterminated, ReadErrorKind::kDamaged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(TextPath("Bad.czl"), c.bytes);
    CTextLibrary lib;
    // Something to lose: a failed load must leave this text, the count and the blocks as they
    // were.
    ASSERT_EQ(lib.AddText("mine"), 0);
    EXPECT_EQ(lib.Load("Bad"), 1);
    EXPECT_EQ(lib.LastError().kind, c.kind) << lib.LastError().Describe();
    EXPECT_EQ(lib.GetLoadState(), LibraryLoadState::kFailed);
    EXPECT_EQ(lib.GetTextCount(), 1);
    EXPECT_EQ(lib.GetBlockCount(), 24);
    EXPECT_EQ(Text(lib, 0), "mine");
    EXPECT_EQ(lib.Save("Bad"), 1) << "the damaged file is kept";
    EXPECT_EQ(ReadFile(TextPath("Bad.czl")), c.bytes);
    // The refusal is tied to the name that failed to load; the same library can still be saved
    // under another.
    EXPECT_EQ(lib.Save("Elsewhere"), 0);
  }
  // Once the file loads again it may be saved over.
  WriteFile(TextPath("Bad.czl"), LibraryBytes(1, 1));
  CTextLibrary lib;
  EXPECT_EQ(lib.Load("Bad"), 0);
  WriteFile(TextPath("Bad.czl"), {});
  // A failed load blocks saving even after an earlier good one, so the latest load of the name
  // decides.
  EXPECT_EQ(lib.Load("Bad"), 1);
  EXPECT_EQ(lib.Save("Bad"), 1);
  WriteFile(TextPath("Bad.czl"), LibraryBytes(1, 1));
  EXPECT_EQ(lib.Load("Bad"), 0);
  EXPECT_EQ(lib.Save("Bad"), 0);
}

TEST(TextLibrary, MissingFileChangesNothing) {
  CTextLibrary lib;
  ASSERT_EQ(lib.AddText("mine"), 0);
  // A missing file gives -1, a damaged one 1. There is nothing to protect here, so the save below
  // is allowed.
  EXPECT_EQ(lib.Load("NoSuchLibrary"), -1);
  EXPECT_EQ(lib.GetTextCount(), 1);
  EXPECT_EQ(lib.GetLoadState(), LibraryLoadState::kNotLoaded);
  EXPECT_EQ(lib.Save("NoSuchLibrary"), 0) << "a new file may be written";
}
