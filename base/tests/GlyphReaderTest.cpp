/*
 * Checks the stroke font reader in two stages: cutting a byte text into glyph numbers, and
 * fetching a glyph's stroke words from LIBJA or LIBJD. The font tests build both files as byte
 * vectors, damage them where needed, write them to a fresh folder, then open and read them.
 * ReadStrokeGlyph opens, reads or closes by its third argument (0, 1 or -1), so a read needs a
 * successful open first.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/GlyphReader.h"

namespace {

struct CodeRow {
  const char* name;
  std::string text;
  int length;
  std::vector<int> glyphs;     // the numbers until the first -1
  std::vector<int> positions;  // the position after each call, the -1 call included
};

TEST(StrokeCharCode, CutsTextIntoGlyphNumbers) {
  // A double byte counts from 0xA0: 0xB0 0xA1 gives 16 * 100 + 1 = 1601, and 0x81 0x40 gives -31 *
  // 100 - 96 = -3196, so only -1 itself means the end, not every negative number. A single byte
  // gives 300 plus its distance from 0x20: 'A' is 300 + 33. A zero byte leaves the position alone,
  // while a lone lead byte is stepped over.
  static const CodeRow rows[] = {
      {"single byte", "A", 1, {333}, {1, 1}},
      {"single byte and full-width form agree", "!\xA3\xA1", 3, {301, 301}, {1, 3, 3}},
      {"first double-byte ideograph", "\xB0\xA1", 2, {1601}, {2, 2}},
      {"lone lead byte at the end", "a\xB0", 2, {365}, {1, 2}},
      {"a zero byte ends the text", std::string("a\0b", 3), 3, {365}, {1, 1}},
      {"length shorter than the text", "abc", 2, {365, 366}, {1, 2, 2}},
      {"extension byte pair below the symbol rows", "\x81\x40", 2, {-3196}, {2, 2}},
  };
  for (const CodeRow& r : rows) {
    SCOPED_TRACE(r.name);
    int16_t pos = 0, glyph = 0;
    std::vector<int> glyphs, positions;
    // The bound ends the loop even if -1 never comes; no row needs more than three calls.
    for (int guard = 0; guard < 10; ++guard) {
      GetStrokeCharCode(r.text.data(), &pos, r.length, &glyph);
      positions.push_back(pos);
      if (glyph == -1) break;
      glyphs.push_back(glyph);
    }
    EXPECT_EQ(glyphs, r.glyphs);
    EXPECT_EQ(positions, r.positions);
  }
}

TEST(StrokeCharCode, WrappedPositionEndsTheText) {
  // A 16-bit position that has overflowed arrives negative; it must end the text and stay
  // unchanged.
  int16_t pos = -2, glyph = 0;
  GetStrokeCharCode("abc", &pos, 3, &glyph);
  EXPECT_EQ(glyph, -1);
  EXPECT_EQ(pos, -2);
}

// Two tiny font files: "LIBJA" holds glyph 333 ("A", two words) and "LIBJD" glyph
// 1601 (0xB0 0xA1, three words); each test may spoil the bytes before writing.
class StrokeFontFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "glyphsXXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    ASSERT_NE(mkdtemp(buf.data()), nullptr);
    folder_ = buf.data();
    // The LIBJA index takes 6 bytes a glyph: a 4-byte offset counted from the end of the index,
    // then a 2-byte length in bytes. Entry 333 starts at byte 1998, and its length 4 covers the
    // two words appended after the index.
    libja_.assign(52800, 0);
    Put32(libja_, 333 * 6, 0);
    Put16(libja_, 333 * 6 + 4, 4);
    for (int w : {0x0102, 0x7F80}) Append16(libja_, w);
    // LIBJD stores only 4-byte offsets; a glyph's length is the next offset minus its own, here 6
    // - 0 = 6 bytes or three words. Glyph 1601 uses the first two offsets.
    libjd_.assign(27076, 0);
    Put32(libjd_, 0, 0);
    Put32(libjd_, 4, 6);
    for (int w : {0x0A0B, 0x0C0D, 0x0E0F}) Append16(libjd_, w);
  }
  void TearDown() override {
    // Closes the files before their folder goes. A test may have closed them already, so closing
    // twice must work.
    ReadStrokeGlyph(&a_, &d_, -1, 0, nullptr, nullptr, 0, nullptr);
    std::filesystem::remove_all(folder_);
  }
  static void Put16(std::vector<unsigned char>& f, size_t at, int v) {
    f[at] = static_cast<unsigned char>(v);
    f[at + 1] = static_cast<unsigned char>(v >> 8);
  }
  static void Put32(std::vector<unsigned char>& f, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) f[at + i] = static_cast<unsigned char>(v >> (8 * i));
  }
  static void Append16(std::vector<unsigned char>& f, int v) {
    f.push_back(static_cast<unsigned char>(v));
    f.push_back(static_cast<unsigned char>(v >> 8));
  }
  void Write(const char* name, const std::vector<unsigned char>& bytes) {
    std::ofstream out(folder_ + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void WriteBoth() {
    Write("LIBJA", libja_);
    Write("LIBJD", libjd_);
  }
  int16_t Open() { return ReadStrokeGlyph(&a_, &d_, 0, 0, folder_.c_str(), nullptr, 0, nullptr); }
  // Presets the buffer and the count to -1, so a value from an earlier read cannot pass for a new
  // one. The capacity counts words and must not exceed 16, the size of words_.
  int16_t Read(int16_t glyph, int capacity = 16) {
    words_.assign(16, -1);
    count_ = -1;
    return ReadStrokeGlyph(&a_, &d_, 1, glyph, folder_.c_str(), words_.data(), capacity, &count_);
  }

  std::string folder_;
  std::vector<unsigned char> libja_, libjd_;
  CStrokeFont a_;
  CStrokeFont d_;
  std::vector<int16_t> words_;
  int16_t count_ = -1;
};

TEST_F(StrokeFontFiles, ReadsGlyphsFromBothFilesAndCloses) {
  WriteBoth();
  ASSERT_EQ(Open(), 0);
  ASSERT_EQ(Read(333), 0);
  ASSERT_EQ(count_, 2);
  EXPECT_EQ(words_[0], 0x0102);
  EXPECT_EQ(words_[1], 0x7F80);
  ASSERT_EQ(Read(1601), 0);
  ASSERT_EQ(count_, 3);
  EXPECT_EQ(words_[0], 0x0A0B);
  EXPECT_EQ(words_[2], 0x0E0F);
  ASSERT_EQ(Read(334), 0);  // an empty index entry is a glyph without strokes
  EXPECT_EQ(count_, 0);
  ReadStrokeGlyph(&a_, &d_, -1, 0, nullptr, nullptr, 0, nullptr);
  EXPECT_FALSE(a_.open);
  EXPECT_FALSE(d_.open);
  EXPECT_EQ(Read(333), 1);
  EXPECT_EQ(count_, 0);
}

TEST_F(StrokeFontFiles, MissingSecondFileLeavesNothingOpen) {
  // Each file is left out in turn; whichever one was opened must be closed again when the other is
  // missing.
  Write("LIBJA", libja_);
  EXPECT_EQ(Open(), 1);
  EXPECT_FALSE(a_.open);
  EXPECT_FALSE(d_.open);
  std::filesystem::remove(folder_ + "/LIBJA");
  Write("LIBJD", libjd_);
  EXPECT_EQ(Open(), 1);
  EXPECT_FALSE(a_.open);
  EXPECT_FALSE(d_.open);
}

TEST_F(StrokeFontFiles, FindsNamesWithOtherCase) {
  Write("libja", libja_);
  Write("Libjd", libjd_);
  ASSERT_EQ(Open(), 0);
  ASSERT_EQ(Read(1601), 0);
  EXPECT_EQ(count_, 3);
}

TEST_F(StrokeFontFiles, RefusesMalformedFilesCleanly) {
  using Files = std::vector<unsigned char>;
  using K = ReadErrorKind;
  struct Row {
    const char* name;
    int16_t glyph;
    int capacity;
    std::function<void(Files& a, Files& d)> spoil;
    K kind;
    const char* field;
  };
  // The cut LIBJA ends at byte 2003, one byte into the length field at 2002. A length of 0xFFFF
  // exceeds both the file and the 16-word buffer yet counts as truncated, so the end of the file
  // is checked before the capacity. For glyph 9999 LIBJD is enlarged, so that the number is
  // refused and not a short file.
  const Row rows[] = {
      {"index of LIBJA cut before the entry", 333, 16, [](Files& a, Files&) { a.resize(333 * 6 + 5); },
       K::kTruncated, "glyph length"},
      {"LIBJA data beyond the end", 333, 16, [](Files& a, Files&) { Put16(a, 333 * 6 + 4, 6); },
       K::kTruncated, "glyph strokes"},
      {"LIBJA offset far beyond the end", 333, 16, [](Files& a, Files&) { Put32(a, 333 * 6, 0xFFFFFFF0u); },
       K::kOutOfRange, "glyph offset"},
      {"LIBJA glyph longer than the buffer", 333, 1, [](Files&, Files&) {}, K::kOutOfRange, "glyph length"},
      {"LIBJA length at its largest", 333, 16, [](Files& a, Files&) { Put16(a, 333 * 6 + 4, 0xFFFF); },
       K::kTruncated, "glyph strokes"},
      {"LIBJD next offset before the offset", 1601, 16, [](Files&, Files& d) { Put32(d, 4, 0); Put32(d, 0, 6); },
       K::kDamaged, "next glyph offset"},
      {"LIBJD data beyond the end", 1601, 16, [](Files&, Files& d) { Put32(d, 4, 8); },
       K::kTruncated, "glyph strokes"},
      {"LIBJD huge span", 1601, 16, [](Files&, Files& d) { Put32(d, 4, 0xFFFFFFFFu); },
       K::kTruncated, "glyph strokes"},
      {"index of LIBJD cut before the next entry", 1601, 16, [](Files&, Files& d) { d.resize(6); },
       K::kTruncated, "next glyph offset"},
      {"LIBJD glyph longer than the buffer", 1601, 2, [](Files&, Files&) {}, K::kOutOfRange, "glyph length"},
      {"LIBJD entry beyond the index", 9999, 16, [](Files&, Files& d) { d.resize(40000, 0); },
       K::kOutOfRange, "glyph number"},
      {"negative glyph number", -3196, 16, [](Files&, Files&) {}, K::kOutOfRange, "glyph number"},
      {"empty LIBJA", 1, 16, [](Files& a, Files&) { a.clear(); }, K::kTruncated, "index entries before the glyph"},
  };
  Files goodA = libja_, goodD = libjd_;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    libja_ = goodA;
    libjd_ = goodD;
    r.spoil(libja_, libjd_);
    WriteBoth();
    ASSERT_EQ(Open(), 0);
    EXPECT_EQ(Read(r.glyph, r.capacity), 1);
    EXPECT_EQ(count_, 0);
    // Errors are kept per file: numbers up to kLastLibjaGlyph, negative ones included, report in
    // a_, larger ones in d_.
    const CReadError& error = (r.glyph <= kLastLibjaGlyph ? a_ : d_).error;
    EXPECT_EQ(error.kind, r.kind) << error.Describe();
    EXPECT_STREQ(error.field, r.field) << error.Describe();
  }
  // A good read after a failed one clears the error.
  libja_ = goodA;
  WriteBoth();
  ASSERT_EQ(Open(), 0);
  ASSERT_EQ(Read(333), 0);
  EXPECT_TRUE(a_.error.Ok());
}

}  // namespace
