// The DXF import's option files in the Par folder: "$$DxfImport1.par" (notches,
// texts, grain arrows, drill holes and buttons, the text encoding) and
// "$$DxfLayerSet.par" (the 23 layer numbers), little-endian, fields back to back.
// Lengths are centimetres.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/ByteSpan.h"

// Versions of "$$DxfImport1":
constexpr uint16_t kDxfImportVersionNoEncoding = 1;  // 46 bytes, no text encoding
constexpr uint16_t kDxfImportVersionEncoding = 2;    // 48 bytes, the encoding after the internal text height
constexpr size_t kDxfImportBytesV1 = 46;
constexpr size_t kDxfImportBytesV2 = 48;
// "$$DxfLayerSet" has one version.
constexpr uint16_t kDxfLayerSetVersion = 1;
constexpr size_t kDxfLayerSetBytes = 48;

constexpr int kDxfLayerCount = 23;  // 16 for DXF and AAMA files, then 7 for TIIP
constexpr int kDxfAamaLayerCount = 16;

// Layer slots by role (0-based indexes of the 23 numbers).
enum DxfLayerSlot {
  kLayerBoundary = 0, kLayerTurnPoints = 1, kLayerCurvePoints = 2, kLayerNotches = 3,
  kLayerMirror = 5, kLayerGrain = 6, kLayerDrillHoles = 11, kLayerSewLine = 12,
  kLayerTiipBoundary = 16, kLayerTiipSewLine = 17, kLayerTiipGrain = 18, kLayerTiipDrillHoles = 21,
};

struct DxfImportOptions {
  int16_t notchShape = 0;        // 0 O, 1 T, 2 V, 3 U
  int16_t notchSquare = 1;       // 1: notch lines stand square on the outline
  int16_t customNotchSize = 0;   // 1: length and width below, not the file's
  float notchLength = 1.0f;
  float notchWidth = 1.0f;
  int16_t attributeTexts = 1;
  int16_t fixedAttributeHeight = 0;
  float attributeHeight = 2.0f;
  int16_t internalTexts = 0;
  int16_t fixedInternalHeight = 0;
  float internalHeight = 2.0f;
  int16_t encoding = 0;          // 0 ANSI, 1 UTF-8
  int16_t grainArrows = 1;       // 0 none to 4 two arrows at each end
  float drillDiameter = 1.0f;
  float buttonDiameter = 1.0f;
  int16_t rearrange = 0;
  int16_t alignSizes = 0;

  bool operator==(const DxfImportOptions&) const = default;
};

struct DxfLayerSet {
  int16_t layers[kDxfLayerCount] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 19, 100,
                                    1, 2, 3, 5, 8, 9, 10};
  bool operator==(const DxfLayerSet&) const = default;
};

// The fields of the bytes in file order; any version other than 1 reads as version 2.
// Bytes that end early keep the defaults from the first field they lack on, and the
// reader's error names it. False then.
bool ParseDxfImportOptions(CByteReader& reader, DxfImportOptions& out);
bool ParseDxfLayerSet(CByteReader& reader, DxfLayerSet& out);
// Version 2 and its 48 bytes; the layer set as version 1.
std::vector<uint8_t> DxfImportOptionsBytes(const DxfImportOptions& options);
std::vector<uint8_t> DxfLayerSetBytes(const DxfLayerSet& layers);

// From the Par folder. A missing file gives the defaults and no error; a short one
// what it holds and, in *error when given, where it ended.
DxfImportOptions ReadDxfImportOptions(std::string* error = nullptr);
DxfLayerSet ReadDxfLayerSet(std::string* error = nullptr);
// Through a temporary file renamed over the old one; false when not saved.
bool WriteDxfImportOptions(const DxfImportOptions& options);
bool WriteDxfLayerSet(const DxfLayerSet& layers);
