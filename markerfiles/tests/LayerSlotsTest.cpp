/*
 * Saves the current layer of a sample marker into numbered slot files and checks what comes back.
 * A slot is a fixed-size header followed by piece records: mode 1 reads the header alone, mode 3
 * the pieces too. Each test starts with its own temporary folder and marker, saves with
 * SaveLayerSlot, then either loads by folder and number or patches the raw bytes and parses them
 * with ReadLayerSlotBytes. The patched offsets are positions in the stored header, so a change of
 * that layout has to be carried into them.
 */
#include "markerfiles/LayerSlots.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "base/FileStream.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PieceAction.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "testkit/MarkerSamples.h"
#include "testkit/TempProgramFolder.h"

namespace {

using Pieces = std::vector<std::unique_ptr<CPlacedPiece>>;

// The member order matters: par is built from folder, so folder must be declared first.
struct SlotFixture {
  TempProgramFolder folder{TempProgramFolder::kEmpty};
  std::string par = folder / "Par";
  CMarkerFile marker;
  SlotFixture() {
    // Writing a file below Par leaves the directory in place, so the saves have somewhere to put
    // their slots.
    EXPECT_TRUE(folder.Write("Par/keep", ""));
    BuildSampleMarker(marker);
    // SaveLayerSlot takes no layer argument and stores the marker's current layer, hence the
    // number 1 that the tests later expect in the header.
    marker.SetCurrentLayerNumber(1);
  }
  std::string Bytes(int slot) const { return folder.Read("Par/TempLayer" + std::to_string(slot) + ".lts"); }
};

std::vector<uint8_t> AsBytes(const std::string& s) { return {s.begin(), s.end()}; }

// Writes two bytes in the machine's own byte order without a bounds check; at + 2 must not pass
// the end of the vector.
void PutI16(std::vector<uint8_t>& b, size_t at, int16_t v) { std::memcpy(&b[at], &v, 2); }

}  // namespace

TEST(LayerSlots, SaveLoadSaveKeepsTheBytes) {
  SlotFixture f;
  char note[20] = "first plan";
  ASSERT_EQ(SaveLayerSlot(f.marker, f.par.c_str(), 3, note), 0);
  const std::string saved = f.Bytes(3);
  ASSERT_GT(saved.size(), size_t(kLayerSlotHeaderSize));

  SLayerSlotHeader header;
  Pieces pieces;
  ASSERT_EQ(LoadLayerSlot(f.par.c_str(), 3, 3, header, pieces), 0);
  // The list gets bare pointers while the vector keeps owning the pieces, so the vector has to
  // outlive it.
  CPlacedPieceList list;
  for (auto& p : pieces) list.Add(p.get());
  // Writing the loaded values again and comparing whole images catches a field that the reader
  // drops or alters, without naming each field here.
  EXPECT_EQ(WriteLayerSlotBytes(header, list), AsBytes(saved));
  // Saving the unchanged layer again writes the same file.
  ASSERT_EQ(SaveLayerSlot(f.marker, f.par.c_str(), 20, note), 0);
  // Slot 20 is the highest number accepted, and equal bytes show that the slot number is not part
  // of the contents.
  EXPECT_EQ(f.Bytes(20), saved);
}

TEST(LayerSlots, HeaderHoldsTheLayersValuesAndPiecesOnTheFabricOnly) {
  SlotFixture f;
  CMarkerLayer& layer = *f.marker.GetCurrentLayer();
  // One bed piece pushed wholly beside the fabric: neither stored nor waiting.
  CPlacedPieceList onFabric, beside;
  CLayerQueries(layer).SplitPiecesByWidth(onFabric, beside, -1);
  // Two are needed so that one piece is still on the fabric after the other has been pushed off.
  ASSERT_GE(onFabric.GetCount(), 2);
  CPlacedPiece* pushed = onFabric.GetAt(0);
  ASSERT_EQ(layer.RecordPieceAction(pushed, std::make_unique<CPieceTransformAction>(0.0f, layer.GetWidth() + 500)), 0);
  layer.CommitStep();
  const int16_t waiting = CLayerQueries(layer).CountPiecesOffBeds();
  // A count of zero would let the header check below pass on a field that was never filled.
  ASSERT_GT(waiting, 0);
  layer.Beds().SetUsedLength(321.5f);
  layer.Beds().SetUsedArea(4000.0f);

  ASSERT_EQ(SaveLayerSlot(f.marker, f.par.c_str(), 1, "n"), 0);
  SLayerSlotHeader header;
  Pieces pieces;
  ASSERT_EQ(LoadLayerSlot(f.par.c_str(), 1, 1, header, pieces), 0);
  EXPECT_TRUE(pieces.empty());  // mode 1 reads no records
  EXPECT_EQ(header.layerNumber, 1);
  EXPECT_FLOAT_EQ(header.width, layer.GetWidth());
  EXPECT_FLOAT_EQ(header.usedLength, 321.5f);
  EXPECT_FLOAT_EQ(header.area, 4000.0f);
  EXPECT_FLOAT_EQ(header.utilization, layer.Beds().GetStoredUtilization());
  // onFabric was collected before the push and still counts the pushed piece, hence one less.
  EXPECT_EQ(header.storedPieces, onFabric.GetCount() - 1);
  EXPECT_EQ(header.waitingPieces, waiting);
  // The stored length is the size of the whole note field, not the one character of "n".
  EXPECT_EQ(header.noteLength, kLayerSlotNoteSize);
  EXPECT_STREQ(header.note, "n");

  ASSERT_EQ(LoadLayerSlot(f.par.c_str(), 1, 3, header, pieces), 0);
  ASSERT_EQ(static_cast<int>(pieces.size()), onFabric.GetCount() - 1);
  for (auto& p : pieces) EXPECT_NE(p->GetSerialNumber(), pushed->GetSerialNumber());
}

TEST(LayerSlots, NoteIsCutToNineteenBytesAndReadTerminated) {
  SlotFixture f;
  const char full[20] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j',
                         'k', 'l', 'm', 'n', 'o', 'p', 'q', 'r', 's', 't'};
  ASSERT_EQ(SaveLayerSlot(f.marker, f.par.c_str(), 2, full), 0);
  std::vector<uint8_t> bytes = AsBytes(f.Bytes(2));
  // The note starts at byte 26 and takes 20 bytes, so 26 + 19 = 45 is its last one, kept for the
  // terminator; the 't' is lost.
  EXPECT_EQ(bytes[26 + 19], 0);
  // A file whose 20 note bytes have no terminator, and a length field that lies.
  std::memcpy(&bytes[26], full, 20);
  PutI16(bytes, 24, 3);
  SLayerSlotHeader header;
  Pieces pieces;
  ASSERT_EQ(ReadLayerSlotBytes(bytes, 1, header, pieces), 0);
  // All 20 characters come back although the length field says 3: the length is reported as stored
  // but does not shorten the text, and the terminator lies behind the twentieth byte.
  EXPECT_EQ(std::string(header.note), std::string(full, 20));
  EXPECT_EQ(header.noteLength, 3);
}

TEST(LayerSlots, RefusedSlotsAndMissingFiles) {
  SlotFixture f;
  SLayerSlotHeader header;
  // 77 is a marker value: finding it again after the failed loads shows that they did not touch
  // the header.
  header.layerNumber = 77;
  Pieces pieces;
  for (int slot : {0, 21, -1}) {
    EXPECT_EQ(SaveLayerSlot(f.marker, f.par.c_str(), slot, "x"), 1) << slot;
    EXPECT_EQ(LoadLayerSlot(f.par.c_str(), slot, 1, header, pieces), 1) << slot;
  }
  EXPECT_EQ(LoadLayerSlot(f.par.c_str(), 5, 1, header, pieces), 1);  // no such file
  // The slot is saved first so that the next refusal can only come from the mode, not from a
  // missing file.
  ASSERT_EQ(SaveLayerSlot(f.marker, f.par.c_str(), 5, "x"), 0);
  EXPECT_EQ(LoadLayerSlot(f.par.c_str(), 5, 2, header, pieces), 1);  // no such mode
  EXPECT_EQ(header.layerNumber, 77);
  CMarkerFile empty;
  EXPECT_EQ(SaveLayerSlot(empty, f.par.c_str(), 6, "x"), 1);  // no current layer
  EXPECT_FALSE(f.folder.Has("Par/TempLayer6.lts"));
}

TEST(LayerSlots, NameInOtherLetterCaseIsFound) {
  SlotFixture f;
  ASSERT_EQ(SaveLayerSlot(f.marker, f.par.c_str(), 9, "x"), 0);
  const std::string bytes = f.Bytes(9);
  // On a file system that tells letter case apart the exact name is now gone, so the load succeeds
  // only by comparing names without regard to case.
  ASSERT_EQ(std::rename((f.par + "/TempLayer9.lts").c_str(), (f.par + "/templayer9.LTS").c_str()), 0);
  SLayerSlotHeader header;
  Pieces pieces;
  EXPECT_EQ(LoadLayerSlot(f.par.c_str(), 9, 1, header, pieces), 0);
  EXPECT_EQ(header.layerNumber, 1);
}

TEST(LayerSlots, DamagedSlotsAreRefusedAtTheirFieldLeavingTheOutputs) {
  SlotFixture f;
  ASSERT_EQ(SaveLayerSlot(f.marker, f.par.c_str(), 4, "x"), 0);
  const std::vector<uint8_t> good = AsBytes(f.Bytes(4));
  ASSERT_GT(good.size(), size_t(kLayerSlotHeaderSize + 8));
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int mode;
    size_t offset;
    const char* field;
  };
  // Each call starts from a fresh copy of the intact image, so a case carries one damage only.
  auto changed = [&](size_t at, int16_t v) {
    std::vector<uint8_t> b = good;
    PutI16(b, at, v);
    return b;
  };
  std::vector<uint8_t> layer0 = good;
  std::memset(layer0.data(), 0, 4);
  std::vector<uint8_t> trailing = good;
  trailing.push_back(0);
  // The expected offset is where the refused field starts, not where the bytes run out: with 10
  // bytes left the used length fails at 8, with 40 the note fails at 26.
  const Case cases[] = {
      {"cut inside the header", {good.begin(), good.begin() + 10}, 1, 8, "used length"},
      {"cut inside the note", {good.begin(), good.begin() + 40}, 1, 26, "note"},
      {"a piece count beyond the bytes", changed(16, 5000), 3, 16, "stored piece count"},
      {"a negative piece count", changed(16, -2), 3, 16, "stored piece count"},
      {"a negative waiting count", changed(18, -1), 1, 18, "waiting piece count"},
      {"layer number 0", layer0, 1, 0, "layer number"},
      {"bytes after the records", trailing, 3, good.size(), "bytes after the last piece record"},
  };
  for (const Case& c : cases) {
    SLayerSlotHeader header;
    header.layerNumber = 77;
    Pieces pieces;
    // One piece is put in beforehand so that a failed read which clears or fills the vector shows
    // up.
    pieces.push_back(std::make_unique<CPlacedPiece>());
    CReadError error;
    EXPECT_EQ(ReadLayerSlotBytes(c.bytes, c.mode, header, pieces, &error), 1) << c.what;
    EXPECT_FALSE(error.Ok()) << c.what;
    EXPECT_EQ(error.offset, c.offset) << c.what << ": " << error.Describe();
    EXPECT_STREQ(error.field, c.field) << c.what << ": " << error.Describe();
    EXPECT_EQ(header.layerNumber, 77) << c.what;
    EXPECT_EQ(pieces.size(), 1u) << c.what;
  }
  // A record cut short: refused inside the records, nothing handed out.
  const std::vector<uint8_t> cut(good.begin(), good.end() - 3);
  SLayerSlotHeader header;
  Pieces pieces;
  CReadError error;
  EXPECT_EQ(ReadLayerSlotBytes(cut, 3, header, pieces, &error), 1);
  EXPECT_GT(error.offset, size_t(kLayerSlotHeaderSize)) << error.Describe();
  EXPECT_TRUE(pieces.empty());
  // The header alone of that file still reads.
  EXPECT_EQ(ReadLayerSlotBytes(cut, 1, header, pieces), 0);
}
