// libFuzzer entry for the DXF piece converter: one byte of reader settings (import
// type, unit, outline mode, notch options), one of conversion settings (split modes
// and counts, aligning, arranging), then the DXF bytes and after a "\0\0" the
// grade-rule companion. Read, finished and converted; the document must write, read
// back and write the same bytes again, and every split file must read back.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/FileStream.h"
#include "convert/DxfFileReader.h"
#include "convert/DxfPieceConverter.h"
#include "fuzz/FuzzStartUp.h"
#include "pattern/PatternData.h"
#include "platform/sys/MessageBox.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "dxf_piece_converter_fuzz: %s\n", what);
  std::abort();
}

std::vector<uint8_t> WrittenBytes(CPatternData& data) {
  CFileStream out;
  if (!out.OpenMemory() || data.Write(out) != 0) Fault("a converted pattern that does not write");
  const auto& bytes = out.Writer()->Bytes();
  return {bytes.begin(), bytes.end()};
}

void ExpectSameAgain(CPatternData& data) {
  const std::vector<uint8_t> first = WrittenBytes(data);
  CFileStream in;
  CPatternData back;
  if (!in.OpenBytes(first.data(), first.size()) || back.Read(in) != 0) Fault("a converted pattern does not read back");
  if (WrittenBytes(back) != first) Fault("a converted pattern does not write the same bytes again");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (*StartFuzzProgramFolder() == '\0') Fault("cannot start on a temporary program folder");
  MessageBoxHook::SetEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  MessageBoxHook::Reset();
  const uint8_t reading = data[0], converting = data[1];
  const uint8_t* begin = data + 2;
  const uint8_t* end = data + size;
  const uint8_t pair[2] = {0, 0};
  const uint8_t* cut = std::search(begin, end, pair, pair + 2);
  const uint8_t* rules = cut == end ? end : cut + 2;

  CDxfFileReader r;
  r.m_importType = int16_t(int(reading & 3) - 1);
  r.m_unit = int16_t(int((reading >> 2) & 3) - 1);
  r.m_curveMode = (reading >> 4) & 1;
  r.m_options.notchSquare = (reading >> 5) & 1;
  r.m_options.customNotchSize = (reading >> 6) & 1;
  r.m_options.rearrange = (reading >> 7) & 1;
  r.m_convertBySize = converting & 1;
  r.m_convertByPiece = (converting >> 1) & 1;
  r.m_sizesPerFile = r.m_piecesPerFile = int16_t((converting >> 2) & 3);
  r.m_options.alignSizes = (converting >> 4) & 1;
  r.m_splitAngle = float((converting >> 5) & 7) * 20.0f;
  r.m_fileName = "fuzz/piece.dxf";
  r.ClearPieces();
  r.ReadFileBytes(begin, size_t(cut - begin), rules < end ? rules : nullptr, size_t(end - rules));
  r.FinishPieces();

  CPatternData doc;
  CDxfPieceConverter converter;
  // A conversion that answers 1 said why; its document is not the caller's to keep.
  if (converter.Convert(r, doc) == 0) ExpectSameAgain(doc);
  for (const std::string& path : converter.m_writtenFiles) {
    CFileStream in;
    CPatternData back;
    if (!in.Open(path.c_str(), 0, false) || back.Read(in) != 0) Fault("a split file does not read back");
  }
  // Each run makes its own folder under Data; none may pile up.
  std::error_code ec;
  if (!converter.m_outputFolder.empty()) std::filesystem::remove_all(converter.m_outputFolder, ec);
  return 0;
}
