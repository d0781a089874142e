// A test-side writer of ".mk1"/".mk2" marker pairs from their layouts: the index of
// piece records (outline, grain line and name of each placed piece) and the ".mk2"
// stream of layer, placed-piece and style blocks and the style pieces' blocks. The
// fixtures of the converter's tests and the fuzz seeds.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "convert/tests/PaTestWriter.h"

struct Mk1Element {
  int16_t type = 2;
  std::array<int16_t, 3> words{};
  int16_t marker = 0;
  int32_t styleValue = 0;
  std::vector<uint8_t> countBlock;  // curves and polylines
  std::vector<uint8_t> data;        // the data, for texts placement, head and text
};

struct Mk1Extra {
  std::vector<FPoint> outline;
  std::array<int16_t, 3> values{};
  std::vector<Mk1Element> elements;
};

struct Mk1Block {
  std::vector<FPoint> outline;
  std::string name;  // written from the name-carrying version on
  std::vector<Mk1Element> elements;
  std::vector<Mk1Extra> extras1, extras2;
  int highByte = -1;  // -1: 1 when there are extra pieces, else 0
};

struct Mk1Piece {
  int16_t pieceIndex = 0;  // piece number - 1
  int16_t sizeIndex = 0;   // 0 to 19
  int16_t set = 10;
  int16_t layer = 1;
  int16_t side = 1;
  int16_t bedValue = 1;  // above 100: off the fabric
  int16_t shrinkMode = 0;
  int32_t shrinkFirst = 0, shrinkSecond = 0;
  std::string name;  // "#" or "$" prefix for styles 2 and 3
  std::vector<FPoint> outline = {{0, 0}, {10, 0}, {10, 20}, {0, 20}};
  std::array<FPoint, 3> grain = {FPoint{5, 2}, FPoint{5, 18}, FPoint{4.5f, 17.1f}};
  bool hasRecord = true;  // an index entry of type 0 when false
};

struct Mk1Style {
  std::string code = "ST1";
  std::string name = "Shirt";
  int16_t sizeTable[20][10];      // packed: high byte drawn, low byte reversed; -1 not laid
  int16_t pieceTable[20][48][10];  // -1 not laid
  float region[48][10][4] = {};
  int16_t oldSizeCounts[20];
  int16_t quantities[20][48] = {};
  int16_t oldLayer[48] = {};  // the third of the old per-piece arrays
  Mk1Style();
};

struct Mk1Fixture {
  int16_t version = 172;
  int placedCount = -1;  // -1: the pieces' count; below -1 written as it is, no items
  int recordCount = -1;  // -1: the pieces' count
  float setCounts[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  float widths[10] = {150, 151, 152, 153, 154, 155, 156, 157, 158, 159};
  int16_t setCountWords[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  Mk1Style styles[3];
  std::vector<Mk1Piece> pieces;
  std::vector<Mk1Block> blocks;  // in the order they stand in the stream
};

// Offsets of the stream's parts, in the data file, as the last write laid them.
struct Mk1Layout {
  size_t streamEnd = 0;
  std::vector<size_t> blockStarts;  // each piece block's first byte
  size_t styleBlocksStart = 0;
};

void WriteMk1Pair(const Mk1Fixture& f, std::vector<uint8_t>& index, std::vector<uint8_t>& data,
                  Mk1Layout* layout = nullptr);
bool SaveMk1Pair(const Mk1Fixture& f, const std::string& stem);  // stem + ".mk1" / ".mk2"

// An element of type 2 (a line); grain lines carry style value 4.
Mk1Element Mk1Line(FPoint a, FPoint b, int16_t marker = 0, int32_t styleValue = 0);
Mk1Element Mk1Polyline(const std::vector<FPoint>& points, int16_t marker = 0);
Mk1Element Mk1Text(FPoint anchor, float height, const std::string& text);

// A small laid marker: style 1, size 1 "M", `pieces` rectangles 12 wide and 20 to 32 high with
// outline lines, grain line and a label, laid side by side in layer 1 of width 150.
Mk1Fixture Mk1SampleFixture(int pieces = 3);
