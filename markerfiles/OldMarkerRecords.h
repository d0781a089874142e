// The records of the older marker forms (".mrk" and the ".mk1"/".mk2" pair) as both
// readers fill them and the open path turns them into a marker: layers, placement
// rules, length marks, styles with their size entries and names, style pieces,
// placed pieces and drawn elements. Layer numbers run 1 to 10, layer indexes 0 to 9.
// Coordinates are centimetres as stored.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

constexpr int kMkLayers = 10;

struct CMkPoint {
  float x = 0.0f;
  float y = 0.0f;
};

// Owning list: the record that holds it deletes what it lists.
template <class T>
using CMkOwningList = std::vector<std::unique_ptr<T>>;

class CMkPlacementRules {
 public:
  void Clear();

  // Stored in 4 bytes each and used as lengths, so kept as floats.
  float firstValue = 0.0f;
  float secondValue = 0.0f;
  uint8_t enabled = 0;
  std::vector<float> arrayA;  // countA values
  std::vector<float> arrayB;  // countB values
};

struct CMkLengthMark {
  float position = 0.0f;  // 4 bytes, a length like the marker's own marks
  std::string firstText;
  std::string secondText;
};

class CMkPlacedPiece;

class CMkLayer {
 public:
  virtual ~CMkLayer() { Clear(); }
  // Empties the rules and the length marks; the pieces list only refers.
  void Clear();

  std::vector<CMkPlacedPiece*> pieces;  // owned by the reader's placed-piece list
  CMkPlacementRules rules;
  std::string description;
  std::string note;  // at most 34 bytes
  int32_t shrinkSecond = 0;
  int32_t shrinkFirst = 0;
  float shrinkMode = 0.0f;  // truncated to -1 none, 0 growth, 1 shrink
  float setCount = 0.0f;
  float length = 0.0f;
  float width = 0.0f;
  std::string name;  // at most 31 bytes
  CMkOwningList<CMkLengthMark> lengthMarks;
};

struct CMkSizeName {
  int32_t sizeNumber = 0;
  std::string name;
};

struct CMkSizeEntry {
  int32_t sizeNumber = 0;
  std::array<int32_t, kMkLayers> startNumber{};
  std::array<int32_t, kMkLayers> present{};
  std::array<int32_t, kMkLayers> normalCount{};
  std::array<int32_t, kMkLayers> reversedCount{};
};

// One drawn element of a style piece: its shape type (-1 none), the count block or
// text header before its data, and the data, each cut to its room.
class CMkElement {
 public:
  static constexpr size_t kHeaderBytes = 140;
  static constexpr size_t kDataBytes = 320;

  virtual ~CMkElement() { Reset(); }
  // 1 and nothing stored for a type of 0 or less; 0 with the type and the first
  // bytes of data and header stored (shorter buffers are zero-filled).
  int Set(int16_t type, std::span<const uint8_t> data, std::span<const uint8_t> header);
  int Get(int16_t& type, std::array<uint8_t, kDataBytes>& data, std::array<uint8_t, kHeaderBytes>& header) const;
  void Reset() { type = -1; }
  // The drawing words of the element's head: three style words at bytes 0, 2 and 4,
  // the outline mark at 6 and the 32-bit style value at 8.
  void TakeStyleWords(const uint8_t* head);

  int16_t type = -1;
  std::array<int16_t, 3> styleWords{};  // line style code, then two further words
  int16_t markerValue = 0;  // 'M' outline, 'c' inner outline, else 0
  int32_t styleValue = 0;   // low 16 bits 4: the grain line
  std::array<uint8_t, kHeaderBytes> header{};
  std::array<uint8_t, kDataBytes> data{};
};

class CMkStylePiece {
 public:
  virtual ~CMkStylePiece() { Clear(); }
  // Deletes the elements and frees the grid points and the outline.
  void Clear();

  // Each layer's main grid points (the first is the main point) and grid points.
  std::array<std::vector<CMkPoint>, kMkLayers> mainGridPoints;
  std::array<std::vector<CMkPoint>, kMkLayers> gridPoints;
  uint8_t flagByte = 0;
  std::array<std::array<float, 4>, kMkLayers> regionBox{};
  std::array<int32_t, kMkLayers> reversedCount{};
  std::array<int32_t, kMkLayers> normalCount{};
  std::array<std::array<int32_t, 4>, kMkLayers> quotas{};
  std::array<std::array<int32_t, 4>, kMkLayers> placedCounts{};
  std::array<int32_t, kMkLayers> layerMark{};
  std::string nameText;  // at most 20 bytes
  int32_t styleNumber = 0;
  int32_t pieceNumber = 0;
  int32_t sizeNumber = 0;
  int16_t kind = 0;  // 0 style piece, 1 or 2 extra piece of that count
  int16_t extraValue1 = 0;
  int16_t extraValue2 = 0;
  int16_t extraValue3 = 0;
  std::vector<CMkPoint> outline;
  CMkOwningList<CMkElement> elements;
};

class CMkStyle {
 public:
  virtual ~CMkStyle() { Clear(); }
  // The first style piece of that size and piece number, else null.
  CMkStylePiece* FindStylePiece(int sizeNumber, int pieceNumber) const;
  // Deletes the style pieces and the extra pieces.
  void Clear();

  std::vector<CMkSizeName> sizeNames;
  int32_t currentPiece = 0;
  std::vector<CMkSizeEntry> sizeEntries;
  CMkOwningList<CMkStylePiece> extraPieces;
  CMkOwningList<CMkStylePiece> stylePieces;
  int32_t styleNumber = 0;
  int32_t rotateFlag = 0;  // 1: every style piece turned by -90 degrees
  int16_t flag = 0;
  std::string name;      // at most 63 bytes
  std::string filePath;  // at most 255 bytes, with `/`
};

class CMkPlacedPiece {
 public:
  virtual ~CMkPlacedPiece() { FreeArrays(); }
  void FreeArrays();

  int32_t styleNumber = 0;
  int32_t pieceNumber = 0;
  int32_t sizeNumber = 0;
  int32_t triState = 0;
  int32_t underscoreFlag = 0;
  int16_t index = 0;  // 1-based position in the reader's list
  int32_t bedNumber = 0;
  std::array<float, 4> regionBox{};
  int32_t layerNumber = 0;
  uint8_t placed = 0;
  int32_t side = 0;
  int32_t setNumber = 0;
  std::string name;  // at most 63 bytes
  std::vector<CMkPoint> outline;
  std::vector<CMkPoint> mainGridPoints;
  std::vector<CMkPoint> gridPoints;
  std::array<CMkPoint, 3> grainLine{};
  float transformAngle = 0.0f;  // degrees
  int32_t transformFlags = 0;
};
