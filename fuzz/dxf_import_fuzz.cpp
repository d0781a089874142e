// libFuzzer entry for the DXF reader and the import built on it: any bytes are read
// as a DXF file and converted into a pattern, as a plain drawing or a piece file.
// Nothing may crash, loop or leak, and no polyline may outgrow an element.
#include <cstdio>
#include <cstdlib>

#include "exchange/DxfImport.h"
#include "fuzz/FuzzStartUp.h"
#include "pattern/PatternData.h"
#include "platform/sys/MessageBox.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "dxf_import_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (*StartFuzzProgramFolder() == '\0') Fault("cannot start on a temporary program folder");
  MessageBoxHook::SetEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MessageBoxHook::Reset();
  CDxfImporter importer;
  importer.ReadBytes(data, size);
  for (const auto& block : importer.m_blocks)
    for (const auto& line : block->m_polylines)
      if (line->vertices.size() > kMaxDxfPolylineVertices + 1) Fault("a polyline beyond an element's count");
  CPatternData pattern;
  pattern.EnableJournal(false);
  importer.Convert("fuzz.dxf", pattern);
  return 0;
}
