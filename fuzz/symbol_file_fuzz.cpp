// libFuzzer entry for the symbol file reader (".sym", ".sdf", versions 1 to 4). A
// refused file names its fault; a file that reads must write version 4, read back and
// write the same bytes, and a version 4 file must write back what it held.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "draw/SymbolLibrary.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "symbol_file_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CSymbolItem first;
  CReadError error;
  if (first.ReadBytes(std::span<const uint8_t>(data, size), &error) != 0) {
    if (error.Ok()) Fault("a refused symbol file names no error");
    return 0;
  }
  // Drawing data must stay in its records: bounds and scaling walk every primitive.
  first.GetBounds();
  const std::vector<uint8_t> bytes = first.ToBytes();
  if (size >= 2 && data[0] == 4 && data[1] == 0 && (bytes.size() > size || std::memcmp(bytes.data(), data, bytes.size()) != 0))
    Fault("a version 4 file writes other bytes than it held");
  CSymbolItem second;
  if (second.ReadBytes(bytes, &error) != 0) Fault("a written symbol does not read back");
  if (second.ToBytes() != bytes) Fault("a symbol read back writes other bytes");
  second.ScaleToSize(10);
  return 0;
}
