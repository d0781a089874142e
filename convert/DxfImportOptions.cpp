// The DXF import's option and layer files.
#include "convert/DxfImportOptions.h"

#include "base/FileBytes.h"
#include "base/Folders.h"
#include "base/ParFile.h"

namespace {

void BuildParPath(const char* name, char* path) {
  BuildFilePath(name, g_folders.Path(CDataFolders::kPar), ".par", path);
}

// Reads into a copy so that a field cut short keeps its default.
bool ReadField(CByteReader& r, int16_t& v, const char* field) {
  int16_t read = 0;
  if (!r.ReadI16(read, field)) return false;
  v = read;
  return true;
}
bool ReadField(CByteReader& r, float& v, const char* field) {
  float read = 0;
  if (!r.ReadF32(read, field)) return false;
  v = read;
  return true;
}

template <class Block, class Parse>
Block ReadParBlock(const char* name, std::string* error, Parse parse) {
  Block block;
  char path[kPathBufferSize];
  BuildParPath(name, path);
  std::vector<uint8_t> bytes;
  if (path[0] == '\0' || !ReadWholeFile(path, bytes, false)) return block;
  CByteReader reader(bytes);
  if (!parse(reader, block) && error != nullptr) *error = reader.Error().Describe();
  return block;
}

}  // namespace

bool ParseDxfImportOptions(CByteReader& r, DxfImportOptions& o) {
  CReadContext context(r, "$$DxfImport1");
  uint16_t version = 0;
  if (!r.ReadU16(version, "version")) return false;
  DxfImportOptions read;  // the defaults, filled field by field
  bool ok = ReadField(r, read.notchShape, "notch shape") && ReadField(r, read.notchSquare, "notch square") &&
            ReadField(r, read.customNotchSize, "custom notch size") &&
            ReadField(r, read.notchLength, "notch length") && ReadField(r, read.notchWidth, "notch width") &&
            ReadField(r, read.attributeTexts, "attribute texts") &&
            ReadField(r, read.fixedAttributeHeight, "fixed attribute text height") &&
            ReadField(r, read.attributeHeight, "attribute text height") &&
            ReadField(r, read.internalTexts, "internal texts") &&
            ReadField(r, read.fixedInternalHeight, "fixed internal text height") &&
            ReadField(r, read.internalHeight, "internal text height");
  if (ok && version != kDxfImportVersionNoEncoding) ok = ReadField(r, read.encoding, "text encoding");
  ok = ok && ReadField(r, read.grainArrows, "grain arrows") &&
       ReadField(r, read.drillDiameter, "drill hole diameter") &&
       ReadField(r, read.buttonDiameter, "button diameter") && ReadField(r, read.rearrange, "rearrange pieces") &&
       ReadField(r, read.alignSizes, "align sizes");
  o = read;
  return ok;
}

bool ParseDxfLayerSet(CByteReader& r, DxfLayerSet& out) {
  CReadContext context(r, "$$DxfLayerSet");
  uint16_t version = 0;  // not checked: the file has one layout
  if (!r.ReadU16(version, "version")) return false;
  DxfLayerSet read;
  for (int16_t& layer : read.layers) {
    if (!ReadField(r, layer, "layer number")) break;
  }
  out = read;
  return r.Ok();
}

std::vector<uint8_t> DxfImportOptionsBytes(const DxfImportOptions& o) {
  CByteWriter w(kDxfImportBytesV2);
  w.WriteU16(kDxfImportVersionEncoding);
  w.WriteI16(o.notchShape);
  w.WriteI16(o.notchSquare);
  w.WriteI16(o.customNotchSize);
  w.WriteF32(o.notchLength);
  w.WriteF32(o.notchWidth);
  w.WriteI16(o.attributeTexts);
  w.WriteI16(o.fixedAttributeHeight);
  w.WriteF32(o.attributeHeight);
  w.WriteI16(o.internalTexts);
  w.WriteI16(o.fixedInternalHeight);
  w.WriteF32(o.internalHeight);
  w.WriteI16(o.encoding);
  w.WriteI16(o.grainArrows);
  w.WriteF32(o.drillDiameter);
  w.WriteF32(o.buttonDiameter);
  w.WriteI16(o.rearrange);
  w.WriteI16(o.alignSizes);
  return w.TakeBytes();
}

std::vector<uint8_t> DxfLayerSetBytes(const DxfLayerSet& layers) {
  CByteWriter w(kDxfLayerSetBytes);
  w.WriteU16(kDxfLayerSetVersion);
  for (int16_t layer : layers.layers) w.WriteI16(layer);
  return w.TakeBytes();
}

DxfImportOptions ReadDxfImportOptions(std::string* error) {
  return ReadParBlock<DxfImportOptions>("$$DxfImport1", error, ParseDxfImportOptions);
}

DxfLayerSet ReadDxfLayerSet(std::string* error) {
  return ReadParBlock<DxfLayerSet>("$$DxfLayerSet", error, ParseDxfLayerSet);
}

namespace {
bool SaveParBytes(const char* name, const std::vector<uint8_t>& bytes) {
  char path[kPathBufferSize];
  BuildParPath(name, path);
  if (path[0] == '\0') return false;
  CByteWriter w(bytes.size());
  w.WriteBytes(bytes.data(), bytes.size());
  return SaveBytes(path, w);
}
}  // namespace

bool WriteDxfImportOptions(const DxfImportOptions& options) {
  return SaveParBytes("$$DxfImport1", DxfImportOptionsBytes(options));
}

bool WriteDxfLayerSet(const DxfLayerSet& layers) { return SaveParBytes("$$DxfLayerSet", DxfLayerSetBytes(layers)); }
