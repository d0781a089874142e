// libFuzzer entry for a part file (".pbu") as the paste command uses it: the shapes
// that read are moved and scaled into a box and combined into one drawing block.
// Whatever the block takes must write, read back and write the same bytes; a shape
// it refuses must be one a block cannot hold.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "base/ElementKinds.h"
#include "base/FileStream.h"
#include "commands/DrawBlockData.h"
#include "draw/ShapeBlockFile.h"
#include "fuzz/FuzzStartUp.h"
#include "pattern/Shape.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "part_paste_fuzz: %s\n", what);
  std::abort();
}

std::vector<uint8_t> Written(const CShape& shape) {
  CFileStream out;
  out.OpenMemory();
  if (shape.Write(out) != 0) Fault("a drawing block cannot be written");
  const std::span<const uint8_t> bytes = out.Writer()->Bytes();
  return {bytes.begin(), bytes.end()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (*StartFuzzProgramFolder() == '\0') Fault("cannot start on a temporary program folder");
  CShapeFile part;
  CFileStream in;
  in.OpenBytes(data, size);
  part.Read(in);  // a damaged file keeps the shapes read before the damage
  if (part.GetSize() == 0) return 0;
  CPoolScope pool(g_geometry);
  // Into the box (0, 0) to (20, 10), as a paste between two points places it.
  FPoint centre;
  const CBoundBox bounds = part.GetBounds();
  if (bounds.GetCenter(&centre) != 0) return 0;
  const FPoint middle{10, 5};
  part.MoveAll(centre, middle);
  const float w = bounds.GetWidth(), h = bounds.GetHeight();
  const float factor = std::fmin(w > 0 ? 20 / w : INFINITY, h > 0 ? 10 / h : INFINITY);
  if (std::isfinite(factor) && factor > 0) part.ScaleAll(factor, middle);

  CDrawBlockData block;
  for (int i = 0; i < part.GetSize(); ++i) {
    const CShape* shape = part.GetAt(i);
    if (shape != nullptr) block.AppendShape(*shape);
  }
  if (block.Count() == 0) return 0;
  if (block.Bytes().size() != 16 + static_cast<size_t>(block.Count()) * 36576) Fault("a block of the wrong size");
  CShape composite;
  if (!block.MakeShape(composite)) {
    // Only a block without extent is refused (every part a single point, say).
    if (!block.Bounds().IsEmpty() && block.Bounds().GetWidth() + block.Bounds().GetHeight() > 0)
      Fault("a drawing block with parts was refused");
    return 0;
  }
  const std::vector<uint8_t> bytes = Written(composite);
  CShape back;
  CFileStream again;
  again.OpenBytes(bytes.data(), bytes.size());
  if (back.Read(again, ShapeVersion::kCurrent) != 0) Fault("a drawing block does not read back");
  if (Written(back) != bytes) Fault("a drawing block read back writes other bytes");
  return 0;
}
