/*
 * Checks the byte layouts of the key text, piece name and digit text files, and what a reader
 * leaves in the caller's value when the bytes run out or a text has no terminator. One filled
 * library feeds most tests: its written bytes are probed at fixed offsets, read back, or cut
 * short. The readers return 0 for complete bytes and 2 for short or damaged ones, with the place
 * in a CReadError; loading a missing file or saving to an impossible path returns 1. Readers fill
 * the value in place, so several tests put known contents there first and look at what survives.
 */
#include "digitizer/TextLibFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/stat.h>

#include "testkit/TempProgramFolder.h"

namespace {

// As a string the bytes can be cut with substr and compared with literals, embedded zeros
// included.
std::string Str(const std::vector<uint8_t>& v) { return {v.begin(), v.end()}; }
// The span does not own the bytes. A temporary string may be passed only within the call that
// reads it, as the tests on short files do.
std::span<const uint8_t> Span(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}
// Copies the bytes out because an offset in the file need not suit the type's alignment. Nothing
// checks the range, so callers assert the size first.
template <class T>
T At(const std::string& bytes, size_t offset) {
  T v;
  std::memcpy(&v, bytes.data() + offset, sizeof v);
  return v;
}

// A library with every field set, some of them past what the dialogs touch.
SDigitText FilledLibrary() {
  SDigitText lib;
  for (int k = 0; k < kKeyTextCount; ++k) {
    SetTextRecordText(lib.keys[k], "key " + std::to_string(k));
    // Key k turns by 10 degrees times k; the test on short files expects 20 in the third record.
    SetTextRecordF32(lib.keys[k], TextRecordField::kRotation, 10.0f * k);
    lib.keys[k][25] = static_cast<uint8_t>(k + 1);  // an untouched byte
  }
  for (int n = 0; n < kPieceNameCount; ++n) {
    SetPieceRecordName(lib.pieces[n], "piece " + std::to_string(n));
    SetPieceRecordTextSize(lib.pieces[n], 0.5f * n);
    lib.pieces[n][1193] = static_cast<uint8_t>(n);  // the trailing 16-bit field
  }
  lib.fabric = "Denim";
  // Two double-byte characters in front, so that a file ending three bytes into the remark splits
  // the second one.
  lib.remark = "\xD6\xD0\xCE\xC4 remark";
  return lib;
}

TEST(TextLibraryFiles, FreshRecordsAreCentredTextsOfSizeOneAndNamesOfSizeOne) {
  const TextRecord t = NewTextRecord();
  EXPECT_EQ(TextRecordI16(t, TextRecordField::kFirst), 1);
  EXPECT_EQ(TextRecordI16(t, TextRecordField::kDirection), 0);
  EXPECT_EQ(TextRecordI16(t, TextRecordField::kHorzAlign), 2);
  EXPECT_EQ(TextRecordI16(t, TextRecordField::kVertAlign), 2);
  EXPECT_EQ(TextRecordF32(t, TextRecordField::kSize), 1.0f);
  EXPECT_EQ(TextRecordText(t), "");
  const PieceRecord p = NewPieceRecord();
  EXPECT_EQ(PieceRecordTextSize(p), 1.0f);
  // 1.0f has two bytes that are not zero, 0x80 and 0x3F. A count of exactly 2 therefore proves
  // every other byte of the record zero.
  size_t nonZero = 0;
  for (uint8_t b : p) nonZero += b != 0;
  EXPECT_EQ(nonZero, 2u);  // only the float 1.0 (0x3F800000) at 486
}

TEST(TextLibraryFiles, TextsAndNamesAreCutToTheirFields) {
  TextRecord t = NewTextRecord();
  SetTextRecordText(t, std::string(300, 'x'));
  EXPECT_EQ(TextRecordText(t).size(), 255u);
  // The last byte of the record is also the last of the text's 256 and has to stay the terminator.
  EXPECT_EQ(t[kTextRecordSize - 1], 0);
  PieceRecord p = NewPieceRecord();
  p[70] = 0xAB;
  SetPieceRecordName(p, std::string(40, 'n'));
  EXPECT_EQ(PieceRecordName(p), std::string(31, 'n'));
  EXPECT_EQ(p[67], 0);
  EXPECT_EQ(p[70], 0xAB);  // outside the name's 32 bytes
  SetPieceRecordName(p, "ab");
  // "ab" takes bytes 36 and 37; the rest of the field must be cleared, or the 31 letters of the
  // longer name before it would remain in the file.
  for (size_t i = 38; i < 68; ++i) EXPECT_EQ(p[i], 0) << i;
  // Double-byte characters stay whole: 16 of them (32 bytes) keep 15 in a name.
  std::string wide;
  for (int i = 0; i < 16; ++i) wide += "\xD6\xD0";
  // 31 bytes fit. Cutting there would split the 16th character, so 30 bytes stay.
  SetPieceRecordName(p, wide);
  EXPECT_EQ(PieceRecordName(p), wide.substr(0, 30));
  // With one single byte in front, 1 + 15 * 2 makes exactly 31, and nothing more is lost.
  SetPieceRecordName(p, "x" + wide);
  EXPECT_EQ(PieceRecordName(p), "x" + wide.substr(0, 30));
  // 64 bytes against a limit of 63: the cut would leave half a character, so both of its bytes go.
  EXPECT_EQ(CutLibraryText(std::string(62, 'a') + "\xD6\xD0"), std::string(62, 'a'));
}

TEST(TextLibraryFiles, LayoutsHaveTheirSizesAndFieldsAtTheirOffsets) {
  SPieceNames names;
  names.records = FilledLibrary().pieces;
  // A negative count shows that the field is written as a signed number and not limited.
  names.count = -7;
  names.split = 1;
  names.fabric = std::string(70, 'f');  // cut to 63
  names.remark = "r";
  const std::string pn = Str(WritePieceNamesBytes(names));
  ASSERT_EQ(pn.size(), 19240u);
  EXPECT_EQ(At<int32_t>(pn, 19104), -7);
  EXPECT_EQ(At<int32_t>(pn, 19108), 1);
  EXPECT_EQ(pn.substr(19112, 64), std::string(63, 'f') + '\0');
  EXPECT_EQ(pn[19176], 'r');
  // The length is passed because the literal holds a zero, the terminator behind the name, which
  // has to be compared too.
  EXPECT_EQ(pn.substr(1194 * 3 + 36, 8), std::string("piece 3\0", 8));

  SKeyTexts keys;
  keys.records = FilledLibrary().keys;
  const std::string kt = Str(WriteKeyTextsBytes(keys));
  ASSERT_EQ(kt.size(), 3744u);
  // Key D's text: 12 records of 288 bytes and 32 more, byte 3488.
  EXPECT_EQ(kt.substr(288 * 12 + 32, 6), "key 12");

  const std::string dwz = Str(WriteDigitTextBytes(FilledLibrary()));
  ASSERT_EQ(dwz.size(), 22976u);
  EXPECT_EQ(dwz.substr(0, 3744), kt);
  EXPECT_EQ(dwz.substr(3744 + 1194 * 15 + 36, 8), "piece 15");
  // Unlike the names file, this one has no count or split between the records and the fabric,
  // which follows at 3744 + 19104 = 22848; the remark is 64 bytes further on.
  EXPECT_EQ(dwz.substr(22848, 5), "Denim");
  EXPECT_EQ(dwz.substr(22912, 4), "\xD6\xD0\xCE\xC4");
}

TEST(TextLibraryFiles, WrittenReadAndWrittenAgainGiveTheSameBytes) {
  const SDigitText lib = FilledLibrary();
  const std::vector<uint8_t> dwz = WriteDigitTextBytes(lib);
  SDigitText back;
  ASSERT_EQ(ReadDigitTextBytes(dwz, back), 0);
  EXPECT_EQ(back, lib);
  // Equal values alone would not show a byte that the writer adds by itself, so the bytes are
  // compared as well.
  EXPECT_EQ(WriteDigitTextBytes(back), dwz);

  SPieceNames names;
  names.records = lib.pieces;
  names.count = 4;
  names.fabric = "Wool";
  const std::vector<uint8_t> pn = WritePieceNamesBytes(names);
  SPieceNames namesBack;
  ASSERT_EQ(ReadPieceNamesBytes(pn, namesBack), 0);
  EXPECT_EQ(namesBack, names);
  EXPECT_EQ(WritePieceNamesBytes(namesBack), pn);

  SKeyTexts keys;
  keys.records = lib.keys;
  const std::vector<uint8_t> kt = WriteKeyTextsBytes(keys);
  SKeyTexts keysBack;
  ASSERT_EQ(ReadKeyTextsBytes(kt, keysBack), 0);
  EXPECT_EQ(WriteKeyTextsBytes(keysBack), kt);
}

TEST(TextLibraryFiles, ShortFilesFillWhatTheyReachAndNameWhereTheyEnd) {
  const std::string full = Str(WriteDigitTextBytes(FilledLibrary()));
  // The offset reported is where the unfinished field or record starts, not where the bytes end: a
  // file of 616 bytes stops inside key 3 and names 576.
  struct Case {
    const char* what;
    size_t length;
    const char* field;
    size_t offset;
    int wholeKeys;    // key records taken whole
    int wholePieces;  // piece records taken whole
    bool fabric;
  } cases[] = {
      {"empty", 0, "key text 1", 0, 0, 0, false},
      {"inside key 3's text", 288 * 2 + 40, "key text 3", 576, 2, 0, false},
      {"after the keys", 3744, "piece name 0#", 3744, 13, 0, false},
      {"inside piece E#", 3744 + 1194 * 14 + 10, "piece name E#", 3744 + 1194 * 14, 13, 14, false},
      {"inside the remark", 22912 + 3, "remark", 22912, 13, 16, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SDigitText before;
    SetTextRecordText(before.keys[12], "kept");
    before.fabric = "old fabric";
    before.remark = "old remark";
    SDigitText lib = before;
    CReadError error;
    ASSERT_EQ(ReadDigitTextBytes(Span(full.substr(0, c.length)), lib, &error), 2);
    EXPECT_EQ(error.kind, ReadErrorKind::kTruncated);
    EXPECT_STREQ(error.field, c.field);
    EXPECT_EQ(error.offset, c.offset);
    EXPECT_NE(error.Describe().find(c.field), std::string::npos);
    const SDigitText filled = FilledLibrary();
    for (int k = 0; k < kKeyTextCount; ++k) {
      // The record with index `wholeKeys` is the one the bytes may end in. It is partly filled, so
      // neither comparison applies to it.
      if (k < c.wholeKeys) EXPECT_EQ(lib.keys[k], filled.keys[k]) << k;
      else if (k > c.wholeKeys) EXPECT_EQ(lib.keys[k], before.keys[k]) << k;
    }
    for (int n = c.wholePieces + 1; n < kPieceNameCount; ++n) EXPECT_EQ(lib.pieces[n], before.pieces[n]) << n;
    EXPECT_EQ(lib.fabric, c.fabric ? "Denim" : "old fabric");
    // The reader keeps the three bytes it found, half a character included; whole characters are
    // kept only when texts are set or cut.
    EXPECT_EQ(lib.remark, c.fabric ? "\xD6\xD0\xCE" : "old remark");
  }
  // The record the bytes end in takes what they hold, as a raw read does.
  SDigitText lib;
  // Ends four bytes into the third key's text, which leaves "key ". The rotation lies before the
  // text in the record and is therefore complete.
  ReadDigitTextBytes(Span(full.substr(0, 288 * 2 + 36)), lib);
  EXPECT_EQ(TextRecordText(lib.keys[2]), "key ");
  EXPECT_EQ(TextRecordF32(lib.keys[2], TextRecordField::kRotation), 20.0f);

  // A short "$$14604.par" keeps the count the caller had when the bytes end before it.
  SPieceNames names;
  names.count = 1;
  const std::string pn = Str(WritePieceNamesBytes(SPieceNames{}));
  CReadError error;
  // 19106 is two bytes into the 32-bit count; half a number is not taken over.
  ASSERT_EQ(ReadPieceNamesBytes(Span(pn.substr(0, 19106)), names, &error), 2);
  EXPECT_STREQ(error.field, "piece count");
  EXPECT_EQ(error.offset, 19104u);
  EXPECT_EQ(names.count, 1);
}

TEST(TextLibraryFiles, TextsWithoutTerminatorsAreCutAndNamed) {
  SPieceNames names;
  std::string pn = Str(WritePieceNamesBytes(names));
  // Two fields are damaged at once. The error names the one that comes first in the file, yet the
  // reader goes on and cuts the fabric too.
  std::memset(pn.data() + 1194 * 5 + 36, 'N', 32);  // name 5# fills its field
  std::memset(pn.data() + 19112, 'F', 64);          // fabric fills its field
  CReadError error;
  ASSERT_EQ(ReadPieceNamesBytes(Span(pn), names, &error), 2);
  EXPECT_EQ(error.kind, ReadErrorKind::kDamaged);
  EXPECT_STREQ(error.field, "piece name 5#");
  EXPECT_EQ(error.offset, 1194u * 5 + 36);
  EXPECT_EQ(PieceRecordName(names.records[5]), std::string(31, 'N'));
  EXPECT_EQ(names.records[5][67], 0);
  EXPECT_EQ(names.fabric, std::string(63, 'F'));

  SKeyTexts keys;
  std::string kt = Str(WriteKeyTextsBytes(keys));
  std::memset(kt.data() + 288 * 9 + 32, 'T', 256);
  ASSERT_EQ(ReadKeyTextsBytes(Span(kt), keys, &error), 2);
  EXPECT_STREQ(error.field, "key text A");
  // Index 9 is key A, and the offset is that of the text, 288 * 9 + 32 = 2624, not that of its
  // record.
  EXPECT_EQ(error.offset, 288u * 9 + 32);
  EXPECT_EQ(TextRecordText(keys.records[9]).size(), 255u);

  SDigitText lib;
  std::string dwz = Str(WriteDigitTextBytes(lib));
  std::memset(dwz.data() + 22912, 'R', 64);
  ASSERT_EQ(ReadDigitTextBytes(Span(dwz), lib, &error), 2);
  EXPECT_STREQ(error.field, "remark");
  EXPECT_EQ(error.offset, 22912u);
  EXPECT_EQ(lib.remark.size(), 63u);
}

TEST(TextLibraryFiles, FilesSaveOverTheOldOneAndAMissingOneLeavesTheValue) {
  TempProgramFolder folder(TempProgramFolder::kEmpty);
  ASSERT_TRUE(folder.Ok());
  const std::string par = folder.Path();
  SKeyTexts keys;
  SetTextRecordText(keys.records[0], "kept");
  // A missing file gives 1, and the caller's value stays as it was, so defaults set beforehand
  // hold.
  EXPECT_EQ(LoadKeyTexts(par.c_str(), keys), 1);
  EXPECT_EQ(TextRecordText(keys.records[0]), "kept");
  SPieceNames names;
  names.count = 9;
  EXPECT_EQ(LoadPieceNames(par.c_str(), names), 1);
  EXPECT_EQ(names.count, 9);

  ASSERT_EQ(SaveKeyTexts(par.c_str(), keys), 0);
  ASSERT_EQ(SavePieceNames(par.c_str(), names), 0);
  EXPECT_EQ(folder.Read("$$14602.par").size(), 3744u);
  EXPECT_EQ(folder.Read("$$14604.par").size(), 19240u);
  SKeyTexts keysBack;
  SPieceNames namesBack;
  EXPECT_EQ(LoadKeyTexts(par.c_str(), keysBack), 0);
  EXPECT_EQ(LoadPieceNames(par.c_str(), namesBack), 0);
  EXPECT_EQ(keysBack, keys);
  EXPECT_EQ(namesBack, names);

  // A digit text file opened and saved is byte-identical; one that cannot be made
  // leaves the old file.
  const std::string dwz = folder / "lib.dwz";
  ASSERT_EQ(SaveDigitText(dwz.c_str(), FilledLibrary()), 0);
  const std::string first = folder.Read("lib.dwz");
  SDigitText lib;
  ASSERT_EQ(LoadDigitText(dwz.c_str(), lib), 0);
  // Saves over the file it was just loaded from.
  ASSERT_EQ(SaveDigitText(dwz.c_str(), lib), 0);
  EXPECT_EQ(folder.Read("lib.dwz"), first);
  EXPECT_EQ(first.size(), 22976u);
  EXPECT_EQ(SaveDigitText((folder / "no/such/folder/x.dwz").c_str(), lib), 1);
  EXPECT_EQ(LoadDigitText((folder / "missing.dwz").c_str(), lib), 1);
  // Bytes past the layout are not read.
  ASSERT_TRUE(folder.Write("long.dwz", first + "tail"));
  // Four extra bytes behind the 22976 are no error.
  EXPECT_EQ(LoadDigitText((folder / "long.dwz").c_str(), lib), 0);
}

}  // namespace
