/*
 * Checks CMrkFile against markers that MrkWriterKit builds in memory. A test changes either the
 * MrkFixture before writing or the finished bytes, loads them, and compares the records with the
 * values the kit is known to write. Loads that must fail are also checked for an emptied object
 * and for an error naming the field and, in several tests, its kind and offset. One test goes
 * through a file on disk, and the last uses the record classes without a file.
 */
#include "markerfiles/MrkFile.h"

#include <gtest/gtest.h>

#include <cstring>

#include <cmath>
#include <fstream>

#include "markerfiles/tests/MrkWriterKit.h"
#include "testkit/TempProgramFolder.h"

namespace {

// Makes a new kit for each call, because a kit's writer and marks keep growing. The marks are lost
// here, so a test that needs offsets must hold its own kit.
std::vector<uint8_t> Bytes(const MrkFixture& f) { return MrkWriterKit(f).Write(); }

// A refused load must leave nothing half read behind, even if the damage lies after good layers
// and styles.
void ExpectEmpty(const CMrkFile& file) {
  EXPECT_TRUE(file.layers.empty());
  EXPECT_TRUE(file.styles.empty());
  EXPECT_TRUE(file.placedPieces.empty());
  EXPECT_EQ(file.placedCount, 0);
}

}  // namespace

TEST(MrkFile, ReadsEveryVersionBand) {
  struct Row {
    MrkVersions v;
    bool repeat;
    bool wide;
  };
  // The numbers follow the order of MrkVersions: file, style, style piece, layer, rules, placed.
  // The steps are chosen around the gates; style piece 9, for example, is the last with 160-byte
  // element data.
  const Row rows[] = {
      {{1, 1, 1, 1, 0, 1}, false, false},   // the oldest: no 16-bit values, no rules version
      {{2, 2, 2, 2, 1, 2}, false, false},   // rules without their two values
      {{3, 3, 3, 3, 2, 3}, false, true},    // the 384-byte block
      {{4, 3, 4, 4, 2, 4}, false, false},
      {{5, 4, 9, 5, 2, 5}, false, false},
      {{8, 4, 10, 8, 2, 6}, true, false},   // first value 7, the version after it
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.v.file);
    MrkFixture f;
    f.v = row.v;
    f.repeatVersion = row.repeat;
    f.wideHeader = row.wide;
    CMrkFile file;
    ASSERT_EQ(file.LoadBytes(Bytes(f)), 0) << file.Error().Describe();
    EXPECT_EQ(file.fileVersion, row.v.file);
    // The rules version is in the file from file version 2 on; before that the field must stay 0.
    EXPECT_EQ(file.rulesVersion, row.v.file >= 2 ? row.v.rules : 0);
    // The kit writes 100 + k, so a value tells its own position. The fifth one exists from file
    // version 5 on.
    EXPECT_EQ(file.furtherValues[2], 102);
    EXPECT_EQ(file.furtherValues[4], row.v.file >= 5 ? 104 : 0);
    ASSERT_EQ(file.layers.size(), 2u);
    // Looking at the second layer also proves that the first was read to its exact end.
    const CMkLayer& layer = *file.layers[1];
    EXPECT_EQ(layer.name, "Layer2");
    EXPECT_FLOAT_EQ(layer.width, 151.0f);
    EXPECT_FLOAT_EQ(layer.length, 900.0f);
    const int32_t lv = row.v.layer;
    // Layer versions 2 to 4 store the integer 3, later ones the float 2.5. Both are four bytes, so
    // a wrong reading would not shift anything and shows up in this value alone.
    EXPECT_FLOAT_EQ(layer.setCount, lv >= 5 ? 2.5f : lv >= 2 ? 3.0f : 0.0f);
    EXPECT_EQ(layer.note, lv >= 2 ? "note" : "");
    EXPECT_EQ(layer.description, lv >= 2 ? "denim" : "");
    EXPECT_EQ(layer.rules.enabled, lv >= 3 ? 1 : 0);
    if (lv >= 3) {
      const bool values = row.v.file >= 2 && row.v.rules > 1;
      // The kit writes the second value before the first and arrayB before arrayA; these checks
      // catch a swap.
      EXPECT_FLOAT_EQ(layer.rules.firstValue, values ? 1.0f : 0.0f);
      EXPECT_FLOAT_EQ(layer.rules.secondValue, values ? 2.0f : 0.0f);
      EXPECT_EQ(layer.rules.arrayB, (std::vector<float>{10.0f, 20.0f}));
      EXPECT_EQ(layer.rules.arrayA, (std::vector<float>{30.0f}));
    }
    EXPECT_FLOAT_EQ(layer.shrinkMode, lv >= 4 ? 1.0f : 0.0f);
    // Three marks are written, at 50, -1 and 75; the negative one is not kept.
    EXPECT_EQ(layer.lengthMarks.size(), lv >= 7 ? 2u : 0u);

    ASSERT_EQ(file.styles.size(), 1u);
    const CMkStyle& style = *file.styles[0];
    // The kit writes a backslash, so this also checks that the separator is turned round.
    EXPECT_EQ(style.filePath, "styles/coat.pac");
    EXPECT_EQ(style.name, row.v.style >= 2 ? "Coat" : "");
    // The kit writes 0x10001, so the upper bits must not reach the flag.
    EXPECT_EQ(style.flag, row.v.style >= 3 ? 1 : 0);
    EXPECT_EQ(style.rotateFlag, 1);
    EXPECT_EQ(style.currentPiece, 3);
    ASSERT_EQ(style.sizeEntries.size(), 2u);
    const CMkSizeEntry& entry = style.sizeEntries[1];
    EXPECT_EQ(entry.sizeNumber, 2);
    // New versions hold ten values per array, written as a * 10 + t, so array 1 ends in 19. Style
    // version 1 holds one value per array, a + 7, and slot 9 shows that the 8 is spread over all
    // ten layers.
    EXPECT_EQ(entry.present[9], row.v.style >= 2 ? 19 : 8);
    EXPECT_EQ(entry.reversedCount[0], row.v.style >= 2 ? 30 : 10);
    ASSERT_EQ(style.sizeNames.size(), 2u);
    EXPECT_EQ(style.sizeNames[1].name, "L");
    EXPECT_EQ(style.sizeNames[1].sizeNumber, 2);

    const CMkStylePiece* piece = style.FindStylePiece(2, 7);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->nameText, "Front");
    EXPECT_EQ(piece->flagByte, 1);
    ASSERT_EQ(piece->elements.size(), 2u);
    // The first element is written with type 0, which is kept as -1.
    EXPECT_EQ(piece->elements[0]->type, -1);
    EXPECT_EQ(piece->elements[1]->type, 2);
    // Old element data is 160 bytes: the rest of the room stays zero.
    EXPECT_EQ(piece->elements[1]->data[200], row.v.stylePiece > 9 ? 2 : 0);
    // Byte 139 is the last of the 140 header bytes.
    EXPECT_EQ(piece->elements[1]->header[139], 0x5A);
    ASSERT_EQ(piece->outline.size(), 4u);
    // Outline points are written as (k, k * k), so the fourth has y = 9.
    EXPECT_FLOAT_EQ(piece->outline[3].y, 9.0f);
    const int32_t pv = row.v.stylePiece;
    // Version 2 has a single list, which goes to slot 0. From version 3 on there are ten lists,
    // and the kit fills number 4.
    EXPECT_EQ(piece->mainGridPoints[pv >= 3 ? 4 : 0].size(), pv >= 2 ? 1u : 0u);
    EXPECT_EQ(piece->gridPoints[1].size(), pv >= 4 ? 2u : 0u);
    ASSERT_EQ(style.extraPieces.size(), 1u);
    EXPECT_EQ(style.extraPieces[0]->kind, 2);
    // The extra piece carries 11, 12 and 13; the middle one shows that the three are taken in
    // order.
    EXPECT_EQ(style.extraPieces[0]->extraValue2, 12);
    EXPECT_EQ(style.extraPieces[0]->outline.size(), 3u);

    ASSERT_EQ(file.placedPieces.size(), 2u);
    const CMkPlacedPiece& placed = *file.placedPieces[1];
    EXPECT_EQ(placed.index, 2);
    EXPECT_EQ(placed.name, "B-M");
    EXPECT_EQ(placed.side, 2);
    EXPECT_EQ(placed.underscoreFlag, row.v.placed >= 2 ? 1 : 0);
    EXPECT_EQ(placed.triState, row.v.placed >= 3 ? 2 : 0);
    EXPECT_FLOAT_EQ(placed.transformAngle, 90.0f);
    EXPECT_EQ(placed.transformFlags, 2);
    EXPECT_EQ(placed.gridPoints.size(), row.v.placed >= 5 ? 2u : 0u);
    EXPECT_FLOAT_EQ(placed.grainLine[2].y, 5.0f);
    EXPECT_EQ(placed.outline.size(), 5u);
    ASSERT_EQ(file.layers[1]->pieces.size(), 1u);
    // The layer must point to the very object in placedPieces, not to a copy.
    EXPECT_EQ(file.layers[1]->pieces[0], &placed);
  }
}

// The kit writes no texts behind -2 or NaN. A reader that expected them there would take the next
// position for a text length, so reading 50 with "x" and "y" proves the stream stayed in step.
TEST(MrkFile, LengthMarkWithNegativePositionTakesNoTexts) {
  MrkFixture f;
  f.lengthMarks = {-2.0f, std::nanf(""), 50.0f};
  CMrkFile file;
  ASSERT_EQ(file.LoadBytes(Bytes(f)), 0) << file.Error().Describe();
  const auto& marks = file.layers[0]->lengthMarks;
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_FLOAT_EQ(marks[0]->position, 50.0f);
  EXPECT_EQ(marks[0]->firstText, "x");
  EXPECT_EQ(marks[0]->secondText, "y");
}

TEST(MrkFile, PlacedPieceOutsideTheLayersJoinsNone) {
  MrkFixture f;
  // The last number is the layer, and the fixture has two. Layers 0 and 3 are no damage: the
  // pieces stay in the file's list without joining a layer. C-M joins layer 2 although its placed
  // value is 0.
  f.placed = {{"A-M", 1, 1, 0}, {"B-M", 1, 1, 3}, {"C-M", 1, 0, 2}};
  CMrkFile file;
  ASSERT_EQ(file.LoadBytes(Bytes(f)), 0) << file.Error().Describe();
  EXPECT_EQ(file.placedPieces.size(), 3u);
  EXPECT_EQ(file.placedCount, 3);
  EXPECT_TRUE(file.layers[0]->pieces.empty());
  ASSERT_EQ(file.layers[1]->pieces.size(), 1u);
  EXPECT_EQ(file.layers[1]->pieces[0]->name, "C-M");
  EXPECT_EQ(file.layers[1]->pieces[0]->placed, 0);
}

// The old layout has one set of values and a layer number counted from 1, so layer 4 fills slot 3.
// Elsewhere the two counts must be -1, not 0, while marks, quotas and regions stay 0.
TEST(MrkFile, OldLayoutStylePieceFillsOneLayer) {
  MrkFixture f;
  f.v.stylePiece = 2;
  f.oldPieceLayer = 4;
  CMrkFile file;
  ASSERT_EQ(file.LoadBytes(Bytes(f)), 0) << file.Error().Describe();
  const CMkStylePiece& piece = *file.styles[0]->stylePieces[0];
  for (int t = 0; t < kMkLayers; ++t) {
    SCOPED_TRACE(t);
    EXPECT_EQ(piece.normalCount[t], t == 3 ? 3 : -1);
    EXPECT_EQ(piece.reversedCount[t], t == 3 ? 2 : -1);
    EXPECT_EQ(piece.layerMark[t], t == 3 ? 3 : 0);
    EXPECT_EQ(piece.quotas[t][3], t == 3 ? 4 : 0);
    EXPECT_FLOAT_EQ(piece.regionBox[t][0], t == 3 ? 1.5f : 0.0f);
  }
  EXPECT_EQ(piece.mainGridPoints[0].size(), 1u);
}

TEST(MrkFile, RefusesDamageWholeAndNamesIt) {
  struct Row {
    const char* what;
    MrkFixture f;
    const char* field;
  };
  MrkFixture base;
  std::vector<Row> rows;
  // Each row starts from a fresh copy of the base, so the damages do not add up and the named
  // field is the one changed.
  auto add = [&](const char* what, auto change, const char* field) {
    MrkFixture f = base;
    change(f);
    rows.push_back({what, f, field});
  };
  add("style name length 63", [](MrkFixture& f) { f.styleNameMark = 63; }, "style name length");
  add("side 3", [](MrkFixture& f) { f.placed[1].side = 3; }, "side");
  add("placed 2", [](MrkFixture& f) { f.placed[0].placed = 2; }, "placed");
  add("style 0", [](MrkFixture& f) { f.placed[0].style = 0; }, "style number");
  add("size 0", [](MrkFixture& f) { f.placed[1].size = 0; }, "size number");
  add("old piece in layer 11", [](MrkFixture& f) { f.v.stylePiece = 1; f.oldPieceLayer = 11; }, "piece layer");
  // The number is written twice, as layers in use and as layer count, so 0 is refused at the first
  // of them.
  add("no layers", [](MrkFixture& f) { f.layers = 0; }, "layers in use");
  add("more layers than a marker holds", [](MrkFixture& f) { f.layers = 51; }, "layer count");
  // The kit adds the layer index to this, so the fixture writes 250 to 259 in each size entry.
  add("more sets than a layer takes", [](MrkFixture& f) { f.reversedSets = 250; }, "reversed counts");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CMrkFile file;
    EXPECT_EQ(file.LoadBytes(Bytes(row.f)), 1);
    ExpectEmpty(file);
    EXPECT_STREQ(file.Error().field, row.field);
  }
}

// The placed piece count is the body's last count: below 0, or 0 with bytes after
// it, the file is damaged (it would open as an empty marker), refused at the count.
TEST(MrkFile, APieceCountBelowZeroOrNoneBeforeMoreBytesIsRefused) {
  MrkFixture f;
  f.placed.clear();
  const std::vector<uint8_t> none = Bytes(f);
  CMrkFile empty;
  ASSERT_EQ(empty.LoadBytes(none), 0) << "a marker without placed pieces is no damage";
  // Without placed pieces the body ends in their count, so its four bytes are the last ones.
  const size_t at = none.size() - 4;
  struct Row {
    const char* what;
    int32_t count;
    size_t after;  // bytes after the count
    ReadErrorKind kind;
  };
  const Row rows[] = {
      {"count -1", -1, 0, ReadErrorKind::kOutOfRange},
      {"count with its high byte flipped", int32_t(0xFF000000u), 300, ReadErrorKind::kOutOfRange},
      {"count 0 with a record after it", 0, 300, ReadErrorKind::kDamaged},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<uint8_t> bytes = none;
    std::memcpy(bytes.data() + at, &row.count, 4);
    bytes.resize(bytes.size() + row.after, 0x11);
    CMrkFile file;
    EXPECT_EQ(file.LoadBytes(bytes), 1);
    ExpectEmpty(file);
    EXPECT_EQ(file.Error().kind, row.kind);
    EXPECT_STREQ(file.Error().field, "placed piece count");
    // The error must point at the count, also in the third row, where the count is in range and
    // the bytes behind it contradict it.
    EXPECT_EQ(file.Error().offset, at);
  }
}

TEST(MrkFile, EverySentinelChangedFails) {
  // The kit is kept because its marks are needed after writing; their offsets hold for the bytes
  // of this one Write call.
  MrkWriterKit kit{MrkFixture{}};
  const std::vector<uint8_t> good = kit.Write();
  ASSERT_FALSE(kit.marks.empty());
  for (const auto& [field, offset] : kit.marks) {
    SCOPED_TRACE(field + " at " + std::to_string(offset));
    std::vector<uint8_t> bytes = good;
    // Flips one bit in the low byte of the field, which changes any value: 64 becomes 0 and 32
    // becomes 96.
    bytes[offset] ^= 0x40;
    CMrkFile file;
    EXPECT_EQ(file.LoadBytes(bytes), 1);
    ExpectEmpty(file);
    EXPECT_EQ(file.Error().kind, ReadErrorKind::kDamaged);
    EXPECT_EQ(file.Error().field, field);
    EXPECT_EQ(file.Error().offset, offset);
  }
}

TEST(MrkFile, EveryCutIsRefused) {
  // The oldest and the newest layout. For 1 the record versions follow the file version; for 8
  // they take their newest values.
  for (const int32_t version : {1, 8}) {
    MrkFixture f;
    f.v = {version, version > 4 ? 4 : version, version > 4 ? 10 : version, version, 2, version > 4 ? 6 : version};
    const std::vector<uint8_t> bytes = Bytes(f);
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
      CMrkFile file;
      // ASSERT ends the test at the first cut that loads, instead of reporting thousands. The cuts
      // start at 0 bytes and stop one short of the whole file.
      ASSERT_EQ(file.LoadBytes({bytes.data(), cut}), 1) << "cut at " << cut;
      ExpectEmpty(file);
      ASSERT_NE(file.Error().kind, ReadErrorKind::kNone);
    }
  }
}

TEST(MrkFile, CountBeyondTheBytesIsRefusedBeforeAllocation) {
  // A body claiming 40 layer records in a few bytes.
  CByteWriter w;
  w.WriteI32(1);
  // Four record versions, as file version 1 has none for rules, and the three further values.
  for (int k = 0; k < 7; ++k) w.WriteI32(1);
  w.WriteI32(1);
  w.WriteI32(40);
  // One layer record of version 1 takes 68 bytes, so not even the first would fit. An error at the
  // count, not at a layer's mark, shows that the check comes before the records.
  w.WriteZeros(64);
  CMrkFile file;
  EXPECT_EQ(file.LoadBytes(w.Bytes()), 1);
  EXPECT_STREQ(file.Error().field, "layer count");
  EXPECT_EQ(file.Error().kind, ReadErrorKind::kTruncated);
}

TEST(MrkFile, LoadsFromDiskAndReportsAMissingFile) {
  TempProgramFolder folder(TempProgramFolder::kEmpty);
  ASSERT_TRUE(folder.Ok());
  const std::vector<uint8_t> bytes = Bytes(MrkFixture{});
  const std::string path = folder / "old.mrk";
  // The stream is a temporary and closes at the end of the statement, so the bytes are on disk
  // before Load opens the file.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
  CMrkFile file;
  EXPECT_EQ(file.Load(path.c_str()), 0);
  EXPECT_EQ(file.placedPieces.size(), 2u);
  // The same object is used again: a failed load must also drop what the earlier good one left.
  EXPECT_EQ(file.Load((folder / "none.mrk").c_str()), 1);
  ExpectEmpty(file);
  EXPECT_EQ(file.Error().kind, ReadErrorKind::kTruncated);
}

TEST(OldMarkerRecords, ElementAndLookups) {
  CMkElement element;
  const uint8_t data[4] = {1, 2, 3, 4};
  // Types of 0 and below are refused, and the element keeps -1, its mark for "none".
  for (int16_t type : {0, -3}) {
    EXPECT_EQ(element.Set(type, data, data), 1);
    EXPECT_EQ(element.type, -1);
  }
  // Short input is allowed: four data bytes and an empty header succeed, and the rest reads back
  // as zeros.
  EXPECT_EQ(element.Set(7, data, {}), 0);
  int16_t type = 0;
  std::array<uint8_t, CMkElement::kDataBytes> outData{};
  std::array<uint8_t, CMkElement::kHeaderBytes> outHeader{};
  EXPECT_EQ(element.Get(type, outData, outHeader), 0);
  EXPECT_EQ(type, 7);
  EXPECT_EQ(outData[3], 4);
  EXPECT_EQ(outData[4], 0);
  EXPECT_EQ(outHeader[0], 0);

  CMkStyle style;
  EXPECT_EQ(style.FindStylePiece(1, 1), nullptr);
  CMkPlacedPiece placed;
  EXPECT_EQ(placed.styleNumber, 0);
  EXPECT_EQ(placed.bedNumber, 0);
  EXPECT_EQ(placed.placed, 0);
}
