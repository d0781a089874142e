/*
 * Turns a layer's arrangement into the bytes of a slot file and back. Saving picks the pieces that
 * lie within the fabric width, fills the header from the layer's stored figures, builds the whole
 * image in memory and only then opens the file. Loading takes the file's bytes, parses them into
 * local copies and hands these out once all checks have passed. The byte writer and the byte
 * reader mirror each other field by field, so a change of order or size must be made in both.
 */
#include "markerfiles/LayerSlots.h"

#include <cstring>

#include "base/FileStream.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStream.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "markerfiles/TempLayerFiles.h"
#include "pattern/PrimRecords.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"

namespace {

// False also when the path builder leaves an empty string, so callers have one test before they
// open anything.
bool SlotPath(const char* folder, int slot, char path[256]) {
  if (slot < 1 || slot > kTempLayerFileCount) return false;
  GetTempLayerFilePath(folder, slot, path);
  return path[0] != '\0';
}

// The fewest bytes a piece record takes: that of an empty piece, whose lists are
// all empty. A count beyond the bytes left over this is damage, not a large file.
size_t SmallestPieceRecord() {
  // Measured once, by writing a default piece to memory. The fallback of 1 keeps the result usable
  // as a divisor and merely makes the count check looser.
  static const size_t size = [] {
    CFileStream out;
    CPlacedPiece empty;
    if (!out.OpenMemory() || empty.Write(out) != 0) return size_t(1);
    return out.Writer()->Bytes().size();
  }();
  return size;
}

}  // namespace

SLayerSlotHeader MakeLayerSlotHeader(const CMarkerLayer& layer, const char* note, CPlacedPieceList& pieces) {
  CPlacedPieceList beside;
  const CLayerQueries queries(layer);
  // Must run before the header is filled: storedPieces counts what this call puts into `pieces`.
  // The pieces in `beside` are dropped with the list.
  queries.SplitPiecesByWidth(pieces, beside, -1);
  SLayerSlotHeader header;
  header.layerNumber = layer.GetLayerNumber();
  header.width = layer.GetWidth();
  header.usedLength = layer.Beds().GetStoredUsedLength();
  header.utilization = layer.Beds().GetStoredUtilization();
  header.storedPieces = static_cast<int16_t>(pieces.GetCount());
  header.waitingPieces = queries.CountPiecesOffBeds();
  header.area = layer.Beds().GetStoredUsedArea();
  // At most 19 bytes of the text, zero-padded: nothing past its end is read.
  if (note != nullptr) std::memcpy(header.note, note, strnlen(note, kLayerSlotNoteSize - 1));
  return header;
}

// The fields add up to the 46 header bytes: 4 + 4 + 4 + 4 + 2 + 2 + 4 + 2 + 20. The terminator
// that the struct keeps after the note is not written.
std::vector<uint8_t> WriteLayerSlotBytes(const SLayerSlotHeader& header, const CPlacedPieceList& pieces) {
  CFileStream stream;
  if (!stream.OpenMemory()) return {};
  CMarkerOut out(stream);
  out.I32(header.layerNumber);
  out.F32(header.width);
  out.F32(header.usedLength);
  out.F32(header.utilization);
  out.I16(header.storedPieces);
  out.I16(header.waitingPieces);
  out.F32(header.area);
  out.I16(header.noteLength);
  out.Bytes(header.note, kLayerSlotNoteSize);
  for (int i = 0; i < pieces.GetCount(); ++i)
    if (pieces.GetAt(i)->Write(stream) != 0) return {};
  if (!out.Ok()) return {};
  const auto bytes = stream.Writer()->Bytes();
  return {bytes.begin(), bytes.end()};
}

int ReadLayerSlotBytes(std::span<const uint8_t> bytes, int mode, SLayerSlotHeader& header,
                       std::vector<std::unique_ptr<CPlacedPiece>>& pieces, CReadError* error) {
  CFileStream stream;
  CReadError own;
  // Bound to the caller's error or to a local one, so the code below never tests for null.
  CReadError& failure = error != nullptr ? *error : own;
  failure = CReadError{};
  if (mode != 1 && mode != 3) return 1;
  if (!stream.OpenBytes(bytes.data(), bytes.size())) return 1;
  CByteReader& r = *stream.Reader();
  SLayerSlotHeader read;
  {
    CReadContext context(r, "layer slot");
    r.ReadI32(read.layerNumber, "layer number");
    if (r.Ok() && (read.layerNumber < 1 || read.layerNumber > MarkerRead::kMaxLayers))
      r.OutOfRange("layer number", read.layerNumber, MarkerRead::kMaxLayers, __LINE__);
    r.ReadF32(read.width, "fabric width");
    r.ReadF32(read.usedLength, "used length");
    r.ReadF32(read.utilization, "utilization");
    r.ReadI16(read.storedPieces, "stored piece count");
    if (r.Ok() && read.storedPieces < 0) r.OutOfRange("stored piece count", read.storedPieces, INT16_MAX, __LINE__);
    // The records must fit in what follows the header before any is read: a count
    // beyond what the bytes left can hold is refused at its field.
    constexpr size_t kHeaderRest = kLayerSlotHeaderSize - 18;
    // 18 bytes are read by now, so 46 - 18 = 28 header bytes still precede the records. With 1028
    // bytes left and a smallest record of 100, (1028 - 28) / 100 = 10 pieces fit. The test for
    // fewer than 28 keeps the unsigned subtraction from wrapping.
    const uint64_t fitting = r.Remaining() < kHeaderRest ? 0 : (r.Remaining() - kHeaderRest) / SmallestPieceRecord();
    if (r.Ok() && mode == 3 && uint64_t(read.storedPieces) > fitting)
      r.OutOfRange("stored piece count", read.storedPieces, static_cast<int64_t>(fitting), __LINE__);
    r.ReadI16(read.waitingPieces, "waiting piece count");
    if (r.Ok() && read.waitingPieces < 0) r.OutOfRange("waiting piece count", read.waitingPieces, INT16_MAX, __LINE__);
    r.ReadF32(read.area, "used area");
    r.ReadI16(read.noteLength, "note length");
    // The note's bytes stand as they are, whatever its length says; the copy ends
    // with a terminator of its own.
    r.ReadBytes(read.note, kLayerSlotNoteSize, "note");
    read.note[kLayerSlotNoteSize] = '\0';
  }
  // Collected apart from the caller's vector, so that a record failing halfway leaves nothing
  // appended.
  std::vector<std::unique_ptr<CPlacedPiece>> read_pieces;
  if (r.Ok() && mode == 3) {
    const int count = read.storedPieces;
    // The records are this program's own, shape data included: current versions.
    const CMarkerVersions versions;
    stream.Versions().shapeGroup = ShapeGroupVersion::kCurrent;
    stream.Versions().shape = ShapeVersion::kCurrent;
    stream.Versions().geometry = GeomVersion::kCurrent;
    for (int i = 0; r.Ok() && i < count; ++i) {
      auto piece = std::make_unique<CPlacedPiece>();
      if (piece->Read(stream, versions) != 0) {
        // A piece can refuse its record while the reader itself is still in order; the error is
        // set here so that the check after the loop sees it. An error already recorded is kept.
        if (r.Ok()) r.Damaged("piece record", __LINE__);
        break;
      }
      read_pieces.push_back(std::move(piece));
    }
    if (r.Ok() && !r.AtEnd() && r.Need(1, "bytes after the last piece record"))
      r.Damaged("bytes after the last piece record", __LINE__, r.Remaining());
  }
  if (!r.Ok() || !stream.ReadIntact()) {
    failure = r.Error();
    return 1;
  }
  // From here on nothing is refused: header and pieces are handed over together.
  header = read;
  for (auto& piece : read_pieces) pieces.push_back(std::move(piece));
  return 0;
}

int SaveLayerSlot(const CMarkerFile& marker, const char* folder, int slot, const char* note) {
  const CMarkerLayer* layer = marker.GetCurrentLayer();
  char path[256];
  if (layer == nullptr || !SlotPath(folder, slot, path)) return 1;
  CPlacedPieceList pieces;
  const SLayerSlotHeader header = MakeLayerSlotHeader(*layer, note, pieces);
  const std::vector<uint8_t> bytes = WriteLayerSlotBytes(header, pieces);
  // Empty can only mean failure, as a good image has at least the header. Returning before
  // OpenSave leaves the old slot alone.
  if (bytes.empty()) return 1;
  CFileStream out;
  if (!out.OpenSave(path)) return 1;
  if (out.Write(bytes.data(), static_cast<long>(bytes.size())) < 0) return 1;
  return out.CommitSave() ? 0 : 1;
}

int LoadLayerSlot(const char* folder, int slot, int mode, SLayerSlotHeader& header,
                  std::vector<std::unique_ptr<CPlacedPiece>>& pieces, CReadError* error) {
  // Cleared before the early returns, so a bad slot number or a missing file does not leave an
  // earlier error standing.
  if (error != nullptr) *error = CReadError{};
  char path[256];
  if (!SlotPath(folder, slot, path)) return 1;
  CFileStream in;
  if (!in.Open(path, 0, false)) return 1;
  const std::vector<uint8_t> bytes = in.TakeBytes();
  return ReadLayerSlotBytes(bytes, mode, header, pieces, error);
}
