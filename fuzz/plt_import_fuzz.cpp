// libFuzzer entry for the plot-file import: any bytes as an HPGL or one-letter plot
// file. Every shape made is a usable line or polyline within an element's count; read
// as a pattern document, the bytes give the piece "None" alone, whose layer 1 holds
// the same strokes as elements numbered from 1.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "exchange/HpglImport.h"
#include "pattern/LayerPiece.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"
#include "platform/sys/MessageBox.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "plt_import_fuzz: %s\n", what);
  std::abort();
}

// The bytes as a plot file read into a pattern, against the strokes the list took.
void CheckPattern(const uint8_t* data, size_t size, int strokes) {
  char path[] = "/tmp/plt_import_fuzz_XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return;
  const bool written = write(fd, data, size) == static_cast<ssize_t>(size);
  close(fd);
  if (written) {
    CPatternData pattern;
    CPltImporter importer;
    importer.ReadFileIntoPattern(path, pattern, 1);
    if (pattern.GetPieceTable().GetPieceCount() != 1) Fault("a plot read into a pattern without its one piece");
    const int32_t piece = pattern.GetPieceTable().GetPieceIdAt(1);
    const CLayerPiece* lp = pattern.FindLayerPiece(piece, 1);
    const int count = lp != nullptr ? lp->GetShapeCount() : 0;
    if (count != strokes) Fault("the pattern holds other strokes than the list");
    for (int i = 0; i < count; ++i) {
      const CPieceElement* e = lp->GetShapeAt(i);
      if (e == nullptr || e->m_elementNumber != i + 1) Fault("strokes not numbered from 1 in order");
    }
  }
  std::remove(path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MessageBoxHook::SetEcho(false);
  MessageBoxHook::Reset();
  CShapeGroupList list;
  CPltImporter importer;
  importer.ReadBytes(data, size, list, 1);
  int strokes = 0;
  for (int g = 0; g < list.GetSize(); ++g) {
    strokes += list.GetAt(g)->GetShapeCount();
    const CShapeGroup& group = *list.GetAt(g);
    for (int i = 0; i < group.GetShapeCount(); ++i) {
      const CShape& s = *group.GetShape(i);
      if (!s.IsValid() || (s.GetType() != 2 && s.GetType() != 8)) {
        Fault("a shape that is not a usable stroke");
      }
    }
  }
  CheckPattern(data, size, strokes);
  return 0;
}
