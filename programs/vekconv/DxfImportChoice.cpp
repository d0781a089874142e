#include "programs/vekconv/DxfImportChoice.h"

#include <cstring>
#include <vector>

#include "base/FileBytes.h"
#include "base/Folders.h"
#include "base/ParFile.h"
#include "convert/DxfFileReader.h"
#include "convert/DxfImportDlg.h"

namespace vekconv {

namespace {

int16_t I16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<int16_t>(b[at] | (b[at + 1] << 8));
}

float F32(const std::vector<uint8_t>& b, size_t at) {
  uint32_t bits = 0;
  for (int i = 3; i >= 0; --i) bits = (bits << 8) | b[at + static_cast<size_t>(i)];
  float value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace

void ApplyDxfImportSettings(CDxfFileReader& reader) {
  reader.m_importType = kDxfImportDxf;
  reader.m_unit = kDxfUnitMm;
  reader.m_curveMode = 0;
  reader.m_splitAngle = 15.0f;
  reader.m_sizeRatio = 1.0f;
  reader.m_convertByPiece = reader.m_piecesPerFile = reader.m_convertBySize = reader.m_sizesPerFile = 0;
  char path[kPathBufferSize];
  BuildFilePath("$$DxfImport2", g_folders.Path(CDataFolders::kPar), ".par", path);
  std::vector<uint8_t> bytes;
  // Version 1 ends after the show-by-piece field (18 bytes); version 2 has 26.
  if (!ReadWholeFile(path, bytes, false) || bytes.size() < 18) return;
  const int version = static_cast<uint16_t>(I16(bytes, 0));
  reader.m_importType = I16(bytes, 2);
  reader.m_unit = I16(bytes, 4);
  reader.m_curveMode = I16(bytes, 6);
  reader.m_splitAngle = F32(bytes, 8);
  reader.m_sizeRatio = F32(bytes, 12);
  if (version >= 2 && bytes.size() >= 26) {
    reader.m_convertByPiece = I16(bytes, 18);
    reader.m_piecesPerFile = I16(bytes, 20);
    reader.m_convertBySize = I16(bytes, 22);
    reader.m_sizesPerFile = I16(bytes, 24);
  }
}

bool RunDxfImport(CDxfImportDlg& dialog, CString* path) {
  if (dialog.DoModal() != IDOK) return false;
  *path = dialog.m_fileName;
  return true;
}

}  // namespace vekconv
