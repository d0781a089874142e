// CMrkFile: the single-file ".mrk" marker of older marker programs read into the old
// marker records (layers, styles with their pieces, placed pieces) for the open path.
#pragma once
#include <cstdint>
#include <span>

#include "base/ByteSpan.h"
#include "markerfiles/OldMarkerRecords.h"

// The ".mrk" versions as the header states them; a gate names what the version adds.
namespace mrk {
// File version (header).
constexpr int32_t kFileTwoValuesFrom = 3;     // two 16-bit values after the version
constexpr int32_t kFileRulesVersionFrom = 2;  // rulesVersion stored
constexpr int32_t kFileFourthValueFrom = 4;
constexpr int32_t kFileFifthValueFrom = 5;
constexpr int32_t kFileRepeatedFrom = 6;  // a first value of 6 or more: the second is the version
// Our mark for files that carry the 384-byte block after the two 16-bit values: the
// first of them holds the block's length.
constexpr int16_t kWideHeaderMark = 384;
constexpr int kWideHeaderBytes = 384;
// Layer version.
constexpr int32_t kLayerDetailsFrom = 2;  // set count, shrinkage, note, description
constexpr int32_t kLayerRulesFrom = 3;
constexpr int32_t kLayerShrinkModeFrom = 4;
constexpr int32_t kLayerFloatSetCountFrom = 5;  // earlier: the set count is an int32
constexpr int32_t kLayerExtraTextFrom = 6;
constexpr int32_t kLayerLengthMarksFrom = 7;
constexpr int32_t kLayerPointRunsFrom = 8;
// Rules version: above 1 the two rule values are stored.
constexpr int32_t kRulesValuesAbove = 1;
// Style version.
constexpr int32_t kStyleNameFrom = 2;  // name, and size entries of all ten layers
constexpr int32_t kStyleFlagFrom = 3;
constexpr int32_t kStylePadFrom = 4;
// Style piece version.
constexpr int32_t kPieceOneMainGridFrom = 2;  // one main grid run, into the first layer
constexpr int32_t kPieceAllLayersFrom = 3;    // earlier records describe one layer
constexpr int32_t kPieceGridPointsFrom = 4;
constexpr int32_t kPieceWideElementsAbove = 9;  // element data of 320 bytes, else 160
// Placed piece version.
constexpr int32_t kPlacedUnderscoreFrom = 2;
constexpr int32_t kPlacedTriStateFrom = 3;
constexpr int32_t kPlacedGridPointsFrom = 5;
constexpr int32_t kPlacedTrailerFrom = 6;

// The most sets of one kind (normal or reversed) a size entry may give a layer: the
// pair form packs them in a byte, and the marker lays out every set it is given.
constexpr int32_t kMaxSets = 255;

// The most layer records a file may hold: the marker it opens as has no more.
constexpr int32_t kMaxLayers = 50;

// Record sentinels.
constexpr int32_t kLayerMark = 32;
constexpr int32_t kNoteMark = 35;
constexpr int32_t kStyleMark = 256;
constexpr int32_t kStyleNameMark = 64;
constexpr int32_t kStylePieceMark = 21;
constexpr int32_t kGeometryMark = 48;
constexpr int32_t kOutlineMark = 20;
constexpr int16_t kPointMark = 8;
constexpr int32_t kPlacedMark = 64;
constexpr int32_t kGrainMark = 3;
}  // namespace mrk

class CMrkFile {
 public:
  CMrkFile() = default;
  virtual ~CMrkFile() { Clear(); }
  CMrkFile(const CMrkFile&) = delete;
  CMrkFile& operator=(const CMrkFile&) = delete;

  // 0 when the whole file was read; 1 when it cannot be opened or is damaged, with
  // the object empty and Error() naming the field and offset.
  int Load(const char* path);
  int LoadBytes(std::span<const uint8_t> bytes);
  void Clear();
  const CReadError& Error() const { return m_error; }

  int16_t placedCount = 0;
  CMkOwningList<CMkStyle> styles;
  CMkOwningList<CMkPlacedPiece> placedPieces;
  CMkOwningList<CMkLayer> layers;
  int32_t layersInUse = 0;
  int32_t fileVersion = 0;
  int32_t styleVersion = 0;
  int32_t stylePieceVersion = 0;
  int32_t layerVersion = 0;
  int32_t rulesVersion = 0;
  int32_t placedVersion = 0;
  int32_t furtherValues[5] = {};

 private:
  bool ReadHeader(CByteReader& r);
  bool ReadBody(CByteReader& r);
  bool ReadLayer(CByteReader& r, CMkLayer& layer);
  bool ReadPlacementRules(CByteReader& r, CMkPlacementRules& rules);
  bool ReadStyle(CByteReader& r, CMkStyle& style);
  bool ReadSizeName(CByteReader& r, CMkSizeName& sizeName);
  bool ReadStylePiece(CByteReader& r, CMkStyle& style, CMkStylePiece& piece);
  bool ReadPieceGeometry(CByteReader& r, CMkStyle& style, CMkStylePiece& piece);
  bool ReadElements(CByteReader& r, int count, CMkStylePiece& piece);
  bool ReadOutline(CByteReader& r, CMkStylePiece& piece);
  bool ReadPlacedPiece(CByteReader& r, CMkPlacedPiece& piece);

  CReadError m_error;
};
