// libFuzzer entry for the piece package import: the bytes are a ".pac" file loaded
// into a marker style. A failed load leaves the style empty; a load that succeeds
// gives pieces whose outline lists name their own shapes and whose counts in the
// fabric layers are the quantity rule's, and its outlines build without fault.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/Containers.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerStyle.h"
#include "marker/StylePiece.h"
#include "markerfiles/PackageImport.h"
#include "platform/sys/MessageBox.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "package_import_fuzz: %s\n", what);
  std::abort();
}

const std::string& InputPath() {
  static const std::string path = "/tmp/vk-package-import-" + std::to_string(getpid()) + ".pac";
  return path;
}

void CheckLists(const CStylePiece& piece) {
  for (int which = 1; which <= 2; ++which) {
    CIntArray ids;
    piece.GetIdList(which, ids);
    for (int k = 0; k < ids.GetSize(); ++k) {
      const int32_t v = ids.GetAt(k) < 0 ? -ids.GetAt(k) : ids.GetAt(k);
      if (v < 1 || v > piece.GetShapeCount()) Fault("an outline list names no shape of its piece");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  MessageBoxHook::SetEcho(false);
  FILE* f = std::fopen(InputPath().c_str(), "wb");
  if (f == nullptr) return 0;
  std::fwrite(bytes, 1, size, f);
  std::fclose(f);

  CMarkerFile file;
  file.CreateLayers(CMarkerFile::kMaxLayers, 150, 1000);
  CMarkerStyle style;
  style.SetStyleNumber(2);
  const int16_t result = markerfiles::LoadPackageIntoStyle(file, style, InputPath().c_str());
  if (style.GetStyleNumber() != 2) Fault("the style lost its number");
  if (result != 0) {
    if (style.GetPieceCount() != 0 || style.GetSizeCount() != 0) Fault("a failed load left pieces or sizes");
    return 0;
  }
  if (style.GetSizeCount() < 1) Fault("a load without sizes");
  for (int i = 0; i < style.GetPieceCount(); ++i) {
    const CStylePiece* piece = style.GetPiece(i);
    if (piece == nullptr) Fault("a null piece");
    CheckLists(*piece);
    for (int layer = 1; layer <= CStylePiece::kLayers; ++layer) {
      int32_t right = 0, left = 0;
      piece->GetLayerQuantity(layer, &right, &left);
      if (right < 0 || left < 0 || right > left) Fault("counts the quantity rule never gives");
    }
  }
  markerfiles::BuildStyleOutlines(style);
  for (int i = 0; i < style.GetPieceCount(); ++i)
    if (style.GetPiece(i)->GetOutlinePoints().GetSize() < 1) Fault("a piece kept without an outline");
  return 0;
}
