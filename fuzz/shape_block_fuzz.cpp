// libFuzzer entry for the shape block file (".pbu") reader: a file that reads whole
// must save, read back and save the same bytes.
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "base/FileStream.h"
#include "draw/ShapeBlockFile.h"
#include "pattern/Shape.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "shape_block_fuzz: %s\n", what);
  std::abort();
}

std::vector<uint8_t> Written(CShapeFile& file) {
  CFileStream out;
  out.OpenMemory();
  if (!file.WriteHeader(out)) Fault("a header cannot be written");
  for (int i = 0; i < file.GetSize(); ++i)
    if (file.GetAt(i)->Write(out) != 0) Fault("a shape that was read cannot be written");
  const std::span<const uint8_t> bytes = out.Writer()->Bytes();
  return {bytes.begin(), bytes.end()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CShapeFile first;
  CFileStream in;
  in.OpenBytes(data, size);
  if (first.Read(in) != 0) return 0;
  first.GetBounds();
  const std::vector<uint8_t> bytes = Written(first);
  CShapeFile second;
  CFileStream back;
  back.OpenBytes(bytes.data(), bytes.size());
  if (second.Read(back) != 0) Fault("a written shape block does not read back");
  if (Written(second) != bytes) Fault("a shape block read back writes other bytes");
  return 0;
}
