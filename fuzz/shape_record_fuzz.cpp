// libFuzzer entry for the shape record reader and the group record reader (plain and
// with fill items). Whatever reads as a record must write, read back at the current
// version and write again to the same bytes; a copy must write too. (A copy's bytes
// may differ: copying sets the records' marker words, drops link kinds other than 38
// and 39, and refuses geometry such as a line read with coinciding ends.)
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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
std::string WriteOut(const T& object, WriteFn write) {
  CFileStream out;
  out.OpenMemory();
  if (write(object, out) != 0) Fault("a record that was read cannot be written");
  const std::span<const uint8_t> bytes = out.Writer()->Bytes();
  return std::string(bytes.begin(), bytes.end());
}

// What `read` answers on `bytes` read with the shape and geometry versions `version`.
template <class T, class ReadFn>
int ReadIn(const uint8_t* bytes, size_t size, int version, T& object, ReadFn read) {
  CFileStream in;
  in.OpenBytes(bytes, size);
  in.Versions().shape = version;
  in.Versions().geometry = version;
  return read(object, in);
}

// Written, read back at the current version and written again: the same bytes.
template <class T, class ReadFn, class WriteFn>
void CheckRoundTrip(const T& object, ReadFn read, WriteFn write) {
  const std::string first = WriteOut(object, write);
  T back;
  if (ReadIn(reinterpret_cast<const uint8_t*>(first.data()), first.size(), ShapeVersion::kCurrent, back, read) != 0)
    Fault("a written record does not read back");
  if (WriteOut(back, write) != first) Fault("a record read back writes other bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ShapeFuzzInput input;
  if (!DecodeShapeFuzzInput(data, size, &input)) return 0;
  const int argument = input.asArgument ? input.version : 0;
  auto readIn = [&](auto& object, auto read) { return ReadIn(input.record, input.size, input.version, object, read); };

  if (input.form == kFuzzShape) {
    CShape shape;
    if (readIn(shape, [&](CShape& s, CFileStream& f) { return s.Read(f, argument); }) != 0) return 0;
    auto read = [](CShape& s, CFileStream& f) { return s.Read(f, 0); };
    auto write = [](const CShape& s, CFileStream& f) { return s.Write(f); };
    CheckRoundTrip(shape, read, write);
    if (shape.IsValid()) {
      CShape copy;
      copy.CopyFrom(shape);
      WriteOut(copy, write);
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
  if (readIn(group, read) != 0) return 0;
  CheckRoundTrip(group, read, write);
  CShapeGroup copy;
  copy.CopyFrom(group);
  CBoundBox box;
  copy.GetBoundingBox(box);
  return 0;
}
