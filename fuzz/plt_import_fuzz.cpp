// libFuzzer entry for the plot-file import: any bytes as an HPGL or one-letter plot
// file. Every shape made is a usable line or polyline within an element's count.
#include <cstdio>
#include <cstdlib>

#include "exchange/HpglImport.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"
#include "platform/sys/MessageBox.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MessageBoxHook::SetEcho(false);
  MessageBoxHook::Reset();
  CShapeGroupList list;
  CPltImporter importer;
  importer.ReadBytes(data, size, list, 1);
  for (int g = 0; g < list.GetSize(); ++g) {
    const CShapeGroup& group = *list.GetAt(g);
    for (int i = 0; i < group.GetShapeCount(); ++i) {
      const CShape& s = *group.GetShape(i);
      if (!s.IsValid() || (s.GetType() != 2 && s.GetType() != 8)) {
        std::fprintf(stderr, "plt_import_fuzz: a shape that is not a usable stroke\n");
        std::abort();
      }
    }
  }
  return 0;
}
