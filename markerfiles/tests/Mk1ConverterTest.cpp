#include "markerfiles/Mk1Converter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <unistd.h>

#include "markerfiles/tests/Mk1WriterKit.h"

namespace {

// Style 1 with sizes 1 ("S") and 2 ("M") laid in layer 1, pieces 1 and 2 of both.
Mk1Fixture TwoSizeFixture(int16_t version = 172) {
  Mk1Fixture f;
  f.version = version;
  Mk1Style& st = f.styles[0];
  st.sizeTable[0][0] = 0x0201;  // size 1, layer 1: 2 drawn, 1 reversed
  st.sizeTable[1][0] = 0x0100;
  st.pieceTable[0][0][0] = 0x0100;
  st.pieceTable[0][1][0] = 0x0001;
  st.pieceTable[1][0][0] = 0x0100;
  st.pieceTable[1][1][0] = 0x0100;
  st.oldSizeCounts[0] = 2;
  st.oldSizeCounts[1] = 1;
  st.quantities[0][0] = 1;
  st.quantities[0][1] = 1;
  st.quantities[1][0] = 1;
  st.quantities[1][1] = 1;
  st.region[0][0][0] = 3.5f;
  st.region[30][0][2] = 7.0f;
  Mk1Piece a;
  a.pieceIndex = 0;
  a.sizeIndex = 0;
  a.name = "1-S";
  a.layer = 101;  // 101 % 100: layer 1
  a.shrinkMode = 2;
  a.shrinkFirst = 3;
  a.shrinkSecond = 4;
  Mk1Piece b = a;
  b.pieceIndex = 1;
  b.sizeIndex = 1;
  b.name = "2-M";
  b.side = 2;
  b.bedValue = 101;
  b.shrinkMode = -5;
  b.shrinkFirst = 7;
  f.pieces = {a, b};
  Mk1Block b11;
  b11.outline = {{0, 0}, {10, 0}, {10, 20}};
  b11.name = "1-S";
  Mk1Element grain = Mk1Line({5, 2}, {5, 18}, 0, 0x10004);
  grain.words = {3, 12, 7};
  b11.elements = {Mk1Line({0, 0}, {10, 0}, 'M'), grain, Mk1Text({2, 2}, 1.5f, "front")};
  Mk1Extra x;
  x.outline = {{1, 1}, {2, 2}};
  x.values = {5, 6, 7};
  x.elements = {Mk1Polyline({{1, 1}, {2, 2}, {3, 1}})};
  b11.extras2 = {x};
  Mk1Block b12;
  b12.outline = {{0, 0}, {4, 0}, {4, 4}};
  b12.name = "2-S";
  f.blocks = {b11, b12};
  return f;
}

int Convert(CMk1Converter& c, const Mk1Fixture& f) {
  std::vector<uint8_t> index, data;
  WriteMk1Pair(f, index, data);
  return c.LoadAndConvertBytes(index, data);
}

void ExpectEmpty(const CMk1Converter& c) {
  EXPECT_TRUE(c.styles.empty());
  EXPECT_TRUE(c.layers.empty());
  EXPECT_TRUE(c.placedPieces.empty());
}

}  // namespace

TEST(Mk1Converter, ConvertsLayersStylesPiecesAndBlocks) {
  CMk1Converter c;
  ASSERT_EQ(Convert(c, TwoSizeFixture()), 0) << c.ConvertError().Describe();
  ASSERT_EQ(c.layers.size(), 10u);
  EXPECT_EQ(c.layers[3]->name, "4");
  EXPECT_FLOAT_EQ(c.layers[3]->width, 153.0f);
  EXPECT_FLOAT_EQ(c.layers[3]->setCount, 4.0f);
  // The last piece of a layer sets its shrinkage; a negative mode counts as 0.
  EXPECT_FLOAT_EQ(c.layers[0]->shrinkMode, 0.0f);
  EXPECT_EQ(c.layers[0]->shrinkFirst, 7);
  EXPECT_FLOAT_EQ(c.layers[1]->shrinkMode, 1.0f);
  ASSERT_EQ(c.layers[0]->pieces.size(), 2u);

  ASSERT_EQ(c.styles.size(), 3u);
  const CMkStyle& st = *c.styles[0];
  EXPECT_EQ(st.filePath, "ST1");
  EXPECT_EQ(st.name, "Shirt");
  EXPECT_EQ(st.stylePieces.size(), 960u);
  ASSERT_EQ(st.sizeNames.size(), 20u);
  EXPECT_EQ(st.sizeNames[0].name, "S");
  EXPECT_EQ(st.sizeNames[1].name, "M");
  EXPECT_EQ(st.sizeNames[2].name, "");
  const CMkSizeEntry& size1 = st.sizeEntries[0];
  EXPECT_EQ(size1.present[0], 1);
  EXPECT_EQ(size1.normalCount[0], 2);
  EXPECT_EQ(size1.reversedCount[0], 1);
  EXPECT_EQ(size1.present[1], 0);
  EXPECT_EQ(size1.normalCount[1], -1);

  const CMkStylePiece* p11 = st.FindStylePiece(1, 1);
  ASSERT_NE(p11, nullptr);
  EXPECT_EQ(p11->normalCount[0], 1);
  EXPECT_EQ(p11->reversedCount[0], 0);
  EXPECT_EQ(p11->normalCount[1], -1);
  EXPECT_EQ(p11->layerMark[0], 0);
  EXPECT_EQ(p11->layerMark[1], -1);  // not cut there
  EXPECT_FLOAT_EQ(p11->regionBox[0][0], 3.5f);
  EXPECT_FLOAT_EQ(st.FindStylePiece(5, 31)->regionBox[0][2], 7.0f);  // every size takes its piece's box
  EXPECT_EQ(p11->nameText, "1");
  ASSERT_EQ(p11->outline.size(), 3u);
  ASSERT_EQ(p11->elements.size(), 3u);
  const CMkElement& grain = *p11->elements[1];
  EXPECT_EQ(grain.type, 2);
  EXPECT_EQ(grain.styleWords[0], 3);
  EXPECT_EQ(grain.styleWords[2], 7);
  EXPECT_EQ(grain.styleValue & 0xFFFF, 4);
  EXPECT_EQ(p11->elements[0]->markerValue, 'M');
  const CMkElement& text = *p11->elements[2];
  EXPECT_EQ(text.type, 32);
  EXPECT_EQ(std::memcmp(text.header.data() + 10, "front", 5), 0);
  ASSERT_EQ(st.extraPieces.size(), 1u);
  EXPECT_EQ(st.extraPieces[0]->kind, 2);
  EXPECT_EQ(st.extraPieces[0]->extraValue3, 7);
  EXPECT_EQ(st.extraPieces[0]->elements[0]->type, 8);
  EXPECT_EQ(st.FindStylePiece(1, 2)->outline.size(), 3u);
  EXPECT_EQ(c.untakenStreamBytes, 0u);

  ASSERT_EQ(c.placedPieces.size(), 2u);
  const CMkPlacedPiece& a = *c.placedPieces[0];
  EXPECT_EQ(a.pieceNumber, 1);
  EXPECT_EQ(a.sizeNumber, 1);
  EXPECT_EQ(a.layerNumber, 1);
  EXPECT_EQ(a.setNumber, 10);
  EXPECT_EQ(a.styleNumber, 1);
  EXPECT_EQ(a.side, 1);
  EXPECT_EQ(a.bedNumber, 1);
  EXPECT_EQ(a.placed, 1);
  EXPECT_EQ(a.outline.size(), 4u);
  EXPECT_FLOAT_EQ(a.grainLine[2].x, 4.5f);
  const CMkPlacedPiece& b = *c.placedPieces[1];
  EXPECT_EQ(b.side, 2);
  EXPECT_EQ(b.bedNumber, 0);
}

TEST(Mk1Converter, PieceNamesAndSlots) {
  // The placed pieces' names set the styles and size texts; the block's name must
  // name the slot's style, piece and size.
  struct Row {
    const char* pieceName;
    const char* blockName;
    int takenBy;  // the piece number of style 2, size 3 whose slot takes the block; 0 none
  };
  const Row rows[] = {
      {"#12-xl", "#12-XL_back", 12},
      {"#12-xl", "12-XL_back", 0},  // no prefix: style 1, not style 2
      {"#12-xl", "#13-XL", 13},     // the due slot of piece 13
      {"#12-xl", "#49-XL", 0},      // no such piece
      {"#12-xl", "#12XL", 0},       // no "-"
      {"#12-xl", "# 12-xl", 12},    // blanks before the number
      {"#12-xl", "#12-L", 0},       // no size of that name
      {"#12-xl_a", "#12-xl", 0},    // the piece with "_" names no size
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.blockName);
    Mk1Fixture f;
    Mk1Style& st = f.styles[1];
    st.sizeTable[2][0] = 0x0100;
    st.pieceTable[2][11][0] = 0x0100;
    Mk1Piece p;
    p.pieceIndex = 11;
    p.sizeIndex = 2;
    p.name = row.pieceName;
    f.pieces = {p};
    Mk1Block b;
    b.outline = {{0, 0}, {1, 0}, {1, 1}};
    b.name = row.blockName;
    f.blocks = {b};
    CMk1Converter c;
    if (row.takenBy == 0) {
      // A block that no slot takes would be lost with everything after it: the pair
      // is refused where the block starts.
      EXPECT_NE(Convert(c, f), 0);
      EXPECT_STREQ(c.ConvertError().field, "piece block that belongs to no piece");
      EXPECT_GE(c.ConvertError().offset, 4096u);
      continue;
    }
    ASSERT_EQ(Convert(c, f), 0) << c.ConvertError().Describe();
    EXPECT_EQ(c.placedPieces[0]->styleNumber, 2);
    EXPECT_EQ(c.placedPieces[0]->underscoreFlag, std::string(row.pieceName).find('_') != std::string::npos);
    for (int piece : {12, 13})
      EXPECT_EQ(c.styles[1]->FindStylePiece(3, piece)->outline.size(), row.takenBy == piece ? 3u : 0u);
    EXPECT_EQ(c.untakenStreamBytes, 0u);
  }
}

TEST(Mk1Converter, BlockOfAnotherSizeWaitsForItsSlot) {
  Mk1Fixture f = TwoSizeFixture();
  // Size 1's block of piece 1 is missing: the block of size 2 ("M") is offered to
  // the slots of size 1 first and taken by its own.
  f.blocks[0].name = "1-M";
  f.blocks.erase(f.blocks.begin() + 1);
  CMk1Converter c;
  ASSERT_EQ(Convert(c, f), 0) << c.ConvertError().Describe();
  EXPECT_TRUE(c.styles[0]->FindStylePiece(1, 1)->outline.empty());
  EXPECT_EQ(c.styles[0]->FindStylePiece(2, 1)->outline.size(), 3u);
  EXPECT_EQ(c.untakenStreamBytes, 0u);
}

TEST(Mk1Converter, MorePlacedItemsThanRecordsMakeOnlyThatManyPieces) {
  Mk1Fixture f = TwoSizeFixture();
  f.recordCount = 1;
  f.placedCount = 5;
  CMk1Converter c;
  ASSERT_EQ(Convert(c, f), 0) << c.ConvertError().Describe();
  ASSERT_EQ(c.placedPieces.size(), 1u);
  // The extra items were consumed: the style blocks after them read right.
  EXPECT_EQ(c.styles[0]->name, "Shirt");
  EXPECT_EQ(c.styles[0]->FindStylePiece(1, 1)->outline.size(), 3u);
}

// Damage that used to open as a marker with fewer pieces, or none, and no word: each
// is refused, naming the field and where it starts.
TEST(Mk1Converter, DamageThatWouldLosePiecesIsRefused) {
  struct Row {
    const char* what;
    int placedCount;      // as in the fixture
    const char* blockName;  // of the one piece block
    const char* field;
  };
  const Row rows[] = {
      {"a negative placed piece count", -241, "1-S", "placed piece count"},
      {"a piece block of a style with no size laid", -1, "#1-S", "piece block that belongs to no piece"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Mk1Fixture f = TwoSizeFixture();
    f.placedCount = row.placedCount;
    f.blocks.resize(1);
    f.blocks[0].name = row.blockName;
    CMk1Converter c;
    EXPECT_NE(Convert(c, f), 0);
    EXPECT_STREQ(c.ConvertError().field, row.field);
    EXPECT_GE(c.ConvertError().offset, 4096u) << "in the stream of the data file";
    EXPECT_FALSE(c.ConvertError().Describe().empty());
  }
  // The same pair whole converts.
  Mk1Fixture f = TwoSizeFixture();
  f.blocks.resize(1);
  CMk1Converter c;
  EXPECT_EQ(Convert(c, f), 0) << c.ConvertError().Describe();
}

TEST(Mk1Converter, VersionBands) {
  struct Row {
    int16_t version;
    float setCount;       // layer 3
    bool perLayer;        // the size entries differ between layers
    bool lastRegions;     // pieces 25 to 48 have their boxes
    bool shrinkage;       // the pieces' shrinkage reaches their layer
    bool blocksTaken;
  };
  const Row rows[] = {
      {172, 3.0f, true, true, true, true},  {171, 3.0f, true, true, true, true},
      {161, 3.0f, true, false, true, true}, {151, 3.0f, false, false, true, true},
      {132, 3.0f, false, false, false, true}, {110, 3.0f, false, false, false, true},
      {101, 3.0f, false, false, false, true}, {99, 3.0f, false, false, false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.version);
    Mk1Fixture f = TwoSizeFixture(row.version);
    f.setCounts[2] = 3.0f;
    f.setCountWords[2] = 3;
    f.styles[0].oldLayer[0] = 1;
    f.styles[0].oldLayer[1] = 1;
    f.styles[0].region[30][0][0] = 9.0f;
    CMk1Converter c;
    ASSERT_EQ(Convert(c, f), 0) << c.ConvertError().Describe();
    EXPECT_FLOAT_EQ(c.layers[2]->setCount, row.setCount);
    const CMkStyle& st = *c.styles[0];
    const CMkSizeEntry& size1 = st.sizeEntries[0];
    if (row.perLayer) {
      EXPECT_EQ(size1.normalCount[0], 2);
      EXPECT_EQ(size1.normalCount[1], -1);
    } else {
      // One count for every layer: the old size count, none reversed.
      for (int t = 0; t < 10; ++t) {
        EXPECT_EQ(size1.normalCount[t], 2);
        EXPECT_EQ(size1.reversedCount[t], 0);
        EXPECT_EQ(size1.present[t], 1);
      }
      // The quantity reaches the layer the piece is cut in.
      EXPECT_EQ(st.FindStylePiece(1, 1)->layerMark[0], 0);
      EXPECT_EQ(st.FindStylePiece(1, 1)->layerMark[1], -1);
      EXPECT_EQ(st.FindStylePiece(1, 1)->normalCount[0], 1);
    }
    uint32_t spaces;
    std::memcpy(&spaces, &st.FindStylePiece(1, 31)->regionBox[0][0], 4);
    if (row.lastRegions)
      EXPECT_FLOAT_EQ(st.FindStylePiece(1, 31)->regionBox[0][0], 9.0f);
    else if (row.version >= 152)
      EXPECT_EQ(spaces, 0x20202020u);
    EXPECT_EQ(c.layers[0]->shrinkFirst, row.shrinkage ? 7 : 0);
    EXPECT_EQ(st.FindStylePiece(1, 1)->outline.size(), row.blocksTaken ? 3u : 0u);
    EXPECT_EQ(st.FindStylePiece(1, 2)->outline.size(), row.blocksTaken ? 3u : 0u);
  }
}

TEST(Mk1Converter, OldSetNumbersAreRebased) {
  Mk1Fixture f = TwoSizeFixture(99);
  // Size counts 2 and 1: set 3 is the first set of size 2, set 1 stays.
  f.pieces[0].set = 1;
  f.pieces[1].set = 3;
  Mk1Piece far = f.pieces[1];
  far.set = 9;  // beyond every set: kept
  f.pieces.push_back(far);
  CMk1Converter c;
  ASSERT_EQ(Convert(c, f), 0) << c.ConvertError().Describe();
  EXPECT_EQ(c.placedPieces[0]->setNumber, 1);
  EXPECT_EQ(c.placedPieces[1]->setNumber, 10);
  EXPECT_EQ(c.placedPieces[2]->setNumber, 9);
}

TEST(Mk1Converter, DamagedPairsAreRefusedWhole) {
  std::vector<uint8_t> index, data;
  Mk1Layout layout;
  WriteMk1Pair(TwoSizeFixture(), index, data, &layout);
  // A cut at each part of the stream and inside the piece records.
  const size_t cuts[] = {100, 4096 + 60, layout.styleBlocksStart - 2, layout.styleBlocksStart + 500,
                         layout.blockStarts[0] + 120, layout.blockStarts[1] - 1, data.size() - 1};
  for (size_t cut : cuts) {
    SCOPED_TRACE(cut);
    CMk1Converter c;
    std::vector<uint8_t> d(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(cut));
    EXPECT_NE(c.LoadAndConvertBytes(index, d), 0);
    EXPECT_FALSE(c.ConvertError().Ok());
    EXPECT_NE(std::string(c.ConvertError().field), "");
    ExpectEmpty(c);
  }
  // A count far beyond the bytes: the element count of the first block.
  {
    std::vector<uint8_t> d = data;
    d[layout.blockStarts[0]] = 0xFF;
    d[layout.blockStarts[0] + 1] = 0x7F;
    CMk1Converter c;
    EXPECT_EQ(c.LoadAndConvertBytes(index, d), CPaFileStore::kDamaged);
    EXPECT_STREQ(c.ConvertError().field, "element count");
    ExpectEmpty(c);
  }
}

TEST(Mk1Converter, MissingCompanionIsReported) {
  const auto dir = std::filesystem::temp_directory_path() / ("mk1conv" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string stem = (dir / "plan").string();
  ASSERT_TRUE(SaveMk1Pair(TwoSizeFixture(), stem));
  {
    CMk1Converter c;
    EXPECT_EQ(c.LoadAndConvert((stem + ".mk1").c_str()), 0) << c.ConvertError().Describe();
    EXPECT_EQ(c.placedPieces.size(), 2u);
  }
  std::filesystem::remove(stem + ".mk2");
  CMk1Converter c;
  EXPECT_EQ(c.LoadAndConvert((stem + ".mk1").c_str()), CPaFileStore::kCannotOpen);
  EXPECT_NE(c.ConvertError().Describe().find("companion"), std::string::npos);
  ExpectEmpty(c);
  std::filesystem::remove_all(dir);
}
