// The DXF import dialog's settings file.
#include "convert/DxfImportSettings.h"

#include <cmath>

#include "base/FileBytes.h"
#include "base/Folders.h"
#include "base/ParFile.h"

namespace {

constexpr const char* kFileName = "$$DxfImport2";

void SettingsPath(char* path) { BuildFilePath(kFileName, g_folders.Path(CDataFolders::kPar), ".par", path); }

}  // namespace

bool ParseDxfImportSettings(CByteReader& r, DxfImportSettings& out) {
  CReadContext context(r, kFileName);
  DxfImportSettings read;
  uint16_t version = 0;
  bool ok = r.ReadU16(version, "version");
  if (ok && version == 0) ok = r.Damaged("version", __LINE__, version);
  if (ok && version > kDxfImport2VersionSplit) ok = r.NewerVersion("version", version, kDxfImport2VersionSplit);
  ok = ok && r.ReadI16(read.importType, "import type") && r.ReadI16(read.unit, "unit") &&
       r.ReadI16(read.outlineMode, "outline mode") && r.ReadF32(read.splitAngle, "split angle") &&
       r.ReadF32(read.sizeRatio, "size ratio") && r.ReadI16(read.showByPiece, "show by piece");
  // A size ratio of 0, below it or no number shrinks every piece to nothing or
  // beyond the drawing; an angle that is no number decides no corner.
  if (ok && !(std::isfinite(read.splitAngle))) ok = r.Damaged("split angle", __LINE__);
  if (ok && !(std::isfinite(read.sizeRatio) && read.sizeRatio > 0)) ok = r.Damaged("size ratio", __LINE__);
  if (ok && version >= kDxfImport2VersionSplit)
    ok = r.ReadI16(read.convertByPiece, "convert by piece") && r.ReadI16(read.piecesPerFile, "pieces per file") &&
         r.ReadI16(read.convertBySize, "convert by size") && r.ReadI16(read.sizesPerFile, "sizes per file");
  // Half a block is no setting: the defaults stand instead.
  out = ok ? read : DxfImportSettings{};
  return ok;
}

std::vector<uint8_t> DxfImportSettingsBytes(const DxfImportSettings& s) {
  CByteWriter w(kDxfImport2BytesV2);
  w.WriteU16(kDxfImport2VersionSplit);
  w.WriteI16(s.importType);
  w.WriteI16(s.unit);
  w.WriteI16(s.outlineMode);
  w.WriteF32(s.splitAngle);
  w.WriteF32(s.sizeRatio);
  w.WriteI16(s.showByPiece);
  w.WriteI16(s.convertByPiece);
  w.WriteI16(s.piecesPerFile);
  w.WriteI16(s.convertBySize);
  w.WriteI16(s.sizesPerFile);
  return w.TakeBytes();
}

DxfImportSettings ReadDxfImportSettings(std::string* error) {
  DxfImportSettings settings;
  char path[kPathBufferSize];
  SettingsPath(path);
  std::vector<uint8_t> bytes;
  if (path[0] == '\0' || !ReadWholeFile(path, bytes, false)) return settings;
  CByteReader reader(bytes);
  if (!ParseDxfImportSettings(reader, settings) && error != nullptr) *error = reader.Error().Describe();
  return settings;
}

bool WriteDxfImportSettings(const DxfImportSettings& settings) {
  char path[kPathBufferSize];
  SettingsPath(path);
  if (path[0] == '\0') return false;
  const std::vector<uint8_t> bytes = DxfImportSettingsBytes(settings);
  CByteWriter w(bytes.size());
  w.WriteBytes(bytes.data(), bytes.size());
  return SaveBytes(path, w);
}
