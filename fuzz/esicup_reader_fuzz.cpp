// libFuzzer entry for the ESICUP instance reader: the bytes as an instance file. Nothing
// may crash, hang or leak; a refused file names its line and element and leaves the
// instance empty, and a read one keeps every limit.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "testkit/EsicupReader.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "esicup_reader_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  EsicupInstance inst;
  std::string error;
  if (!ParseEsicup(text, inst, error)) {
    if (error.rfind("line ", 0) != 0 || error.find(", <") == std::string::npos) Fault("a refusal without line and element");
    if (!inst.pieces.empty() || !inst.board.empty()) Fault("a refused file left an instance behind");
    return 0;
  }
  if (inst.board.size() < 3 || !(inst.boardHeight > 0) || inst.pieces.empty()) Fault("a read instance without board or pieces");
  long demanded = 0;
  for (const EsicupPiece& p : inst.pieces) {
    if (p.quantity < 1 || p.quantity > kEsicupMaxQuantity) Fault("a quantity beyond the limits");
    if (p.outline.size() < 3 || p.outline.size() > static_cast<size_t>(kEsicupMaxVertices)) Fault("an outline beyond the limits");
    if (p.angles.empty()) Fault("a piece without orientations");
    demanded += p.quantity;
  }
  if (demanded != inst.Demanded() || demanded > kEsicupMaxDemanded) Fault("more pieces demanded than the limit");
  return 0;
}
