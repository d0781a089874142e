// libFuzzer entry for the layer slot reader: the bytes are a "TempLayer<n>.lts". A
// refused read hands out nothing and names its field or record; an accepted one reads the
// same header in both modes, writes its header back as read and its records in a form
// that reads back and writes the same bytes.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "markerfiles/LayerSlots.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "layer_slot_fuzz: %s\n", what);
  std::abort();
}

bool SameHeader(const SLayerSlotHeader& a, const SLayerSlotHeader& b) {
  return std::memcmp(&a.layerNumber, &b.layerNumber, 4) == 0 && std::memcmp(&a.width, &b.width, 4) == 0 &&
         std::memcmp(&a.usedLength, &b.usedLength, 4) == 0 && std::memcmp(&a.utilization, &b.utilization, 4) == 0 &&
         a.storedPieces == b.storedPieces && a.waitingPieces == b.waitingPieces &&
         std::memcmp(&a.area, &b.area, 4) == 0 && a.noteLength == b.noteLength &&
         std::memcmp(a.note, b.note, sizeof a.note) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const std::span<const uint8_t> input(bytes, size);
  SLayerSlotHeader first, whole;
  std::vector<std::unique_ptr<CPlacedPiece>> none, pieces;
  CReadError error;
  const int headerResult = ReadLayerSlotBytes(input, 1, first, none, &error);
  if (!none.empty()) Fault("a header read handed out pieces");
  if (headerResult != 0 && error.Ok()) Fault("a refused header without its error");
  const int result = ReadLayerSlotBytes(input, 3, whole, pieces, &error);
  if (result != 0) {
    if (!pieces.empty()) Fault("a refused read handed out pieces");
    // Inside a piece record the record readers name what they can: the record at least.
    const bool named = (error.field != nullptr && error.field[0] != '\0') ||
                       (error.context != nullptr && error.context[0] != '\0');
    if (error.Ok() || !named) {
      std::fprintf(stderr, "layer_slot_fuzz: %s\n", error.Describe().c_str());
      Fault("a refused read without its field");
    }
    return 0;
  }
  if (headerResult != 0 || !SameHeader(first, whole)) Fault("the two modes read other headers");
  if (whole.note[kLayerSlotNoteSize] != '\0') Fault("an unterminated note");
  if (static_cast<size_t>(whole.storedPieces) != pieces.size()) Fault("piece count off");
  CPlacedPieceList list;
  for (auto& piece : pieces) list.Append(piece.get());
  // The header is taken as it stands: its bytes come back as they were read. The
  // records' readers may bring a field into its usual form (a shape group's flags),
  // so the written slot is read once more and must write the same bytes again.
  const std::vector<uint8_t> again = WriteLayerSlotBytes(whole, list);
  if (again.size() < size_t(kLayerSlotHeaderSize) || std::memcmp(again.data(), bytes, kLayerSlotHeaderSize) != 0)
    Fault("a read slot writes another header");
  SLayerSlotHeader back;
  std::vector<std::unique_ptr<CPlacedPiece>> backPieces;
  if (ReadLayerSlotBytes(again, 3, back, backPieces, &error) != 0) {
    std::fprintf(stderr, "layer_slot_fuzz: %s\n", error.Describe().c_str());
    Fault("a written slot is refused");
  }
  CPlacedPieceList backList;
  for (auto& piece : backPieces) backList.Append(piece.get());
  if (WriteLayerSlotBytes(back, backList) != again) Fault("a slot read back writes other bytes");
  return 0;
}
