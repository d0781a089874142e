// CFabricRecord and the fabric files (".stf"): a fabric's size, beds, shape, kind and
// grid with its name, kept for reuse in other markers; and the whole-layer form, one
// complete marker layer, written and read by the matching. Neither form has a magic
// number: each caller reads only its own.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "base/ByteSpan.h"
#include "platform/core/String.h"

class CMarkerLayer;
class CWnd;

// One fabric as the fabric table edits it (the layer's values, copied in and out).
struct CFabricRecord {
  static constexpr int kNameSize = 20;

  int32_t index = 0;  // layer index 0..49
  char name[kNameSize] = {};  // zero-filled; not terminated when all 20 bytes are used
  int32_t inUse = 0;
  float width = 120.0f;
  float length = 1000.0f;
  int32_t bedCount = 1;
  int32_t shape = 0;  // 0 rectangle, 1 parallelogram
  int32_t kind = 0;   // 0 single, 1 tubular, 2 folded at the upper edge, 3 at the lower edge
  float skewAngle = 0;
  float origin1 = 0, origin2 = 0;  // length family, width family
  float angle1 = 0, angle2 = 0;
  std::vector<float> cells1, cells2;

  CString Name() const;  // the name up to its first zero byte
  void SetName(const char* text);  // cut to 20 bytes, the rest zero-filled
};

// What reading a fabric record file gives.
enum FabricFileResult : int {
  kFabricFileOk = 0,
  kFabricFileFailed = 1,
  kFabricFileNegativeName = 2,  // a stored name size below 0
};

// Limits of a stored record: checked before anything is allocated.
constexpr int32_t kMaxFabricCells = 1000;
constexpr int32_t kMaxFabricNameSize = CFabricRecord::kNameSize + 1;

// The record file's bytes: the fields, the cells, the name size (length + 1, or 0 for
// an empty name) and the name with its zero byte.
std::vector<uint8_t> BuildFabricRecordBytes(const CFabricRecord& record);
// Fills `record` (index and in-use flag kept) from a whole file's bytes. Nothing of
// the record changes unless the whole file reads; `error` (when given) names the
// offset and field of a refused file.
int ParseFabricRecord(std::span<const uint8_t> bytes, CFabricRecord& record, CReadError* error = nullptr);

// The files themselves (FabricRecord.cpp; the choice and the row buttons are in
// FabricFiles.cpp). A save goes through a temporary file renamed over `path`.
int SaveFabricRecordFile(const char* path, const CFabricRecord& record);
int LoadFabricRecordFile(const char* path, CFabricRecord& record, CReadError* error = nullptr);

// The whole-layer file: the two record versions and the layer record. The load reads
// into a layer of its own first, so a refused file leaves `layer` as it was.
int SaveLayerFile(const char* path, const CMarkerLayer& layer);
int LoadLayerFile(const char* path, CMarkerLayer& layer, CReadError* error = nullptr);

// The file choice of every fabric file: "Stuff File(*.stf)|*.stf||", starting in
// Main.ini [LastOpened] PacFile when that folder exists, else the Data folder. A save
// adds ".stf" to a name that does not end in it (any case) and asks before replacing
// a file. Empty when the user cancels.
CString ChooseFabricFile(bool save, CWnd* parent);

// The fabric table's row buttons: choose a file and write or read the record.
// A cancelled choice is success and changes nothing; `error` receives why a file
// was refused, for the caller's message.
int SaveFabricRecord(const CFabricRecord& record, CWnd* parent);
int LoadFabricRecord(CFabricRecord& record, CWnd* parent, CReadError* error = nullptr);
