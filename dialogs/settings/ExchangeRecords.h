// The exchange settings records of the Par folder: "$$14505.par", the DXF export
// record, and "$$14504.par", the plotter-file import record. Readers of files from
// outside: every length is checked against what the file holds.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/core/String.h"

// The DXF export record: 20 bytes, six 16-bit fields and two floats, little-endian.
struct DxfExportRecord {
  int16_t arrowType = 3;       // 0 none, 1/2 one side single/double, 3/4 both sides
  int16_t notchType = 2;       // 1 O, 2 T, 3 V, 4 U
  int16_t customNotchSize = 0;
  int16_t attributeTexts = 1;
  int16_t annotationTexts = 1;
  int16_t density = 2;         // 0 to 3
  float notchLength = 0.5f;    // centimetres
  float notchWidth = 0.3f;
};
inline constexpr int kDxfRecordBytes = 20;
inline constexpr int kPltRecordFields = 10;

// The record from its bytes; fields a short record does not hold keep their
// defaults. False when there is not one whole field.
bool ParseDxfRecord(const uint8_t* bytes, size_t size, DxfExportRecord* out);
void StoreDxfRecord(const DxfExportRecord& record, uint8_t* bytes);
// "$$14505.par" and "$$14504.par" in the Par folder.
CString DxfRecordPath();
CString PltRecordPath();
// The record in the file; the defaults when it cannot be read.
DxfExportRecord ReadDxfRecord(const char* path);
// Up to kPltRecordFields words; missing ones 0. False when the file cannot be read.
bool ReadPltRecord(const char* path, int16_t* fields);
// The words of a record's bytes (an odd last byte is no word); the rest 0.
void ParsePltRecord(const uint8_t* bytes, size_t size, int16_t* fields);

