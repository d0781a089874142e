// The DXF import dialog's own settings, "$$DxfImport2.par" in the Par folder: the
// file flavour and unit, the outline mode with its corner angle, the size ratio, the
// preview's paging and how the result is split into files. Little-endian, fields back
// to back; the corner angle in degrees.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/ByteSpan.h"

// Versions of "$$DxfImport2":
constexpr uint16_t kDxfImport2VersionShow = 1;   // 18 bytes, ends after show by piece
constexpr uint16_t kDxfImport2VersionSplit = 2;  // 26 bytes, the four split fields added
constexpr size_t kDxfImport2BytesV1 = 18;
constexpr size_t kDxfImport2BytesV2 = 26;

struct DxfImportSettings {
  int16_t importType = 0;   // -1 automatic, 0 DXF, 1 AAMA, 2 TIIP
  int16_t unit = 0;         // -1 automatic, 0 mm, 1 cm, 2 inch, 3 cun
  int16_t outlineMode = 0;  // 0 by polyline, 1 by curve
  float splitAngle = 30.0f; // the corner angle curves are cut at, as the converter's default
  float sizeRatio = 1.0f;
  int16_t showByPiece = 0;
  int16_t convertByPiece = 0, piecesPerFile = 0, convertBySize = 0, sizesPerFile = 0;

  bool operator==(const DxfImportSettings&) const = default;
};

// The fields in file order. A version-1 block reads its four split fields as 0. A
// block cut short, of version 0 or of a version above 2 gives the defaults and
// false, the reader's error naming the offset and field.
bool ParseDxfImportSettings(CByteReader& reader, DxfImportSettings& out);
// Version 2, 26 bytes.
std::vector<uint8_t> DxfImportSettingsBytes(const DxfImportSettings& settings);

// From the Par folder: a missing file gives the defaults and no error.
DxfImportSettings ReadDxfImportSettings(std::string* error = nullptr);
// Through a temporary file renamed over the old one; false when not saved.
bool WriteDxfImportSettings(const DxfImportSettings& settings);
