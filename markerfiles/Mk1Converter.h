// CMk1Converter: the ".mk1"/".mk2" marker of older marker programs, loaded as a PA
// store pair and turned into the old marker records (ten layers, three styles of
// 20 sizes x 48 pieces, the placed pieces) for the open path.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/ByteSpan.h"
#include "convert/PaFileStore.h"
#include "markerfiles/OldMarkerRecords.h"

// The ".mk2" versions (the data file's first 16-bit value); a gate names what the
// version adds.
namespace mk1 {
constexpr int kStyles = 3;
constexpr int kSizes = 20;
constexpr int kPieces = 48;
constexpr size_t kStreamStart = 4096;  // the stream follows the header block

constexpr int16_t kSetsRebasedFrom = 100;   // earlier set numbers count over all sizes
constexpr int16_t kSizeMatchFrom = 101;     // a block's size name must name the slot's size
constexpr int16_t kSizeEntriesFrom = 103;   // blocks are due by the size entries
constexpr int16_t kBlockNameFrom = 122;     // piece blocks carry their own name
constexpr int16_t kWideElementFrom = 132;   // element headers of 32 bytes, else 14
constexpr int16_t kLayerShrinkFrom = 133;   // piece records carry their layer's shrinkage
constexpr int16_t kLayerTablesFrom = 152;   // layer block A and the per-layer style tables
constexpr int16_t kFullRegionsFrom = 162;   // region boxes of all 48 pieces, else 24
constexpr int16_t kFloatSetCountFrom = 172; // the set counts of layer block A

constexpr int kMaxNameBytes = 64;  // a piece block's name
}  // namespace mk1

class CMk1Converter : public CPaFileStore {
 public:
  CMk1Converter();
  ~CMk1Converter() override;

  // Loads the pair whose ".mk1" is at `path` (its ".mk2" beside it) and converts it.
  // 0 done; 1 a file is missing or cannot be read; 2 damaged. Error() says which file,
  // field and offset; the records are empty after a failure.
  int LoadAndConvert(const char* path);
  // The same over the two files' bytes.
  int LoadAndConvertBytes(std::vector<uint8_t> index, std::vector<uint8_t> data);
  // The run over the loaded and locked pair. 0, or 2 with the records emptied when the
  // stream or a piece record is damaged (a count beyond the bytes, a cut record).
  int Convert();
  void ClearRecords();
  const CReadError& ConvertError() const { return m_convertError; }

  CMkOwningList<CMkStyle> styles;
  CMkOwningList<CMkPlacedPiece> placedPieces;
  CMkOwningList<CMkLayer> layers;

  // What the run could not take: piece blocks left in the stream (bytes after the last
  // block taken), piece records without a placed piece or with fewer than 3 points.
  size_t untakenStreamBytes = 0;
  int droppedPieceRecords = 0;
  int pieceRecords = 0;  // the index's piece records, as the run saw them

 private:
  bool ReadStyleBlock(CByteReader& r, CMkStyle& style, int styleIndex);
  void RebaseOldSetNumbers();
  bool ReadPieceRecords();
  bool ReadPieceBlocks(CByteReader& r);
  // 1 the block at the cursor belongs to the slot and was read into it; 0 it does not
  // (the cursor stays); -1 damaged.
  int TakePieceBlock(CByteReader& r, CMkStyle& style, int styleIndex, int size, int piece, CMkStylePiece& slot);
  bool ReadElements(CByteReader& r, int count, CMkStylePiece& piece);
  bool ReadExtraPieces(CByteReader& r, int count, int kind, CMkStyle& style);
  bool Fail(const CReadError& error);

  std::vector<uint8_t> m_dataFile;  // the ".mk2" as read, for the stream's true end
  CReadError m_convertError;
  // The old size counts of files before the per-layer tables, [style][size].
  int16_t m_oldSizeCounts[mk1::kStyles][mk1::kSizes] = {};
  std::string m_sizeTexts[mk1::kStyles][mk1::kSizes];
};
