// libFuzzer entry for the shape record reader and the group record reader (plain and
// with fill items). Whatever reads as a record must write, read back at the current
// version and write again to the same bytes; a copy must write too. (A copy's bytes
// may differ: copying sets the records' marker words, drops link kinds other than 38
// and 39, and refuses geometry such as a line read with coinciding ends.)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/FileStream.h"
#include "fuzz/FuzzInput.h"
#include "pattern/PrimRecords.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGeom.h"
#include "pattern/ShapeGroup.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "shape_record_fuzz: %s\n", what);
  std::abort();
}

template <class T, class WriteFn>
std::string WriteOut(const ScratchFile& file, const T& object, WriteFn write) {
  CFileStream out;
  if (!out.Open(file.Path(), 1, false)) Fault("cannot open the scratch file");
  if (write(object, out) != 0) Fault("a record that was read cannot be written");
  out.Close();
  return file.Get();
}

template <class T, class ReadFn>
int ReadIn(const ScratchFile& file, T& object, ReadFn read) {
  CFileStream in;
  if (!in.Open(file.Path(), 0, false)) Fault("cannot open the scratch file");
  return read(object, in);
}

// Written, read back at the current version and written again: the same bytes.
template <class T, class ReadFn, class WriteFn>
void CheckRoundTrip(const T& object, ReadFn read, WriteFn write) {
  static const ScratchFile out("out");
  SetShapeVersion(ShapeVersion::kCurrent);
  SetGeometryVersion(GeomVersion::kCurrent);
  const std::string first = WriteOut(out, object, write);
  T back;
  if (ReadIn(out, back, read) != 0) Fault("a written record does not read back");
  if (WriteOut(out, back, write) != first) Fault("a record read back writes other bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ShapeFuzzInput input;
  if (!DecodeShapeFuzzInput(data, size, &input)) return 0;
  static const ScratchFile in("in");
  if (!in.Put(input.record, input.size)) return 0;
  SetShapeVersion(input.version);
  SetGeometryVersion(input.version);
  const int argument = input.asArgument ? input.version : 0;

  if (input.form == kFuzzShape) {
    CShape shape;
    if (ReadIn(in, shape, [&](CShape& s, CFileStream& f) { return s.Read(f, argument); }) != 0)
      return 0;
    auto read = [](CShape& s, CFileStream& f) { return s.Read(f, 0); };
    auto write = [](const CShape& s, CFileStream& f) { return s.Write(f); };
    CheckRoundTrip(shape, read, write);
    if (shape.IsValid()) {
      static const ScratchFile copied("copy");
      CShape copy;
      copy.CopyFrom(shape);
      WriteOut(copied, copy, write);
      float box[4] = {10000, 10000, -10000, -10000};
      shape.GetBoundingBox(box);
      shape.HitTest(FPoint{box[0], box[1]}, 0);
    }
    return 0;
  }

  const bool fillItems = input.form == kFuzzGroupWithFillItems;
  auto read = [fillItems](CShapeGroup& g, CFileStream& f) {
    return fillItems ? g.ReadWithFillItems(f) : g.Read(f);
  };
  auto write = [fillItems](const CShapeGroup& g, CFileStream& f) {
    return fillItems ? g.WriteWithFillItems(f) : g.Write(f);
  };
  CShapeGroup group;
  if (ReadIn(in, group, read) != 0) return 0;
  CheckRoundTrip(group, read, write);
  CShapeGroup copy;
  copy.CopyFrom(group);
  CBoundBox box;
  copy.GetBoundingBox(box);
  return 0;
}
