// libFuzzer entry for the cut list file (".lis") reader. A list that reads must
// write, read back and write the same bytes; a refused file leaves no items and
// says where it stopped.
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "base/FileStream.h"
#include "dialogs/cutlist/CutList.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "cut_list_fuzz: %s\n", what);
  std::abort();
}

int Read(CCutList& list, const void* data, size_t size) {
  CFileStream in;
  in.OpenBytes(data, size);
  const int result = list.Read(in);
  if (result != 0 && in.LastReadError().Ok()) Fault("a refused cut list does not say where");
  return result;
}

std::string Written(const CCutList& list) {
  CFileStream out;
  out.OpenMemory();
  if (list.Write(out) != 0) Fault("a cut list that was read cannot be written");
  const std::span<const uint8_t> bytes = out.Writer()->Bytes();
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CCutList first;
  if (Read(first, data, size) != 0) {
    if (first.ItemCount() != 0) Fault("a refused cut list keeps items");
    return 0;
  }
  first.CountMaterials();
  const std::string bytes = Written(first);
  CCutList second;
  if (Read(second, bytes.data(), bytes.size()) != 0) Fault("a written cut list does not read back");
  const std::string again = Written(second);
  CCutList third;
  if (Read(third, again.data(), again.size()) != 0) Fault("a cut list read back does not read again");
  if (Written(third) != again) Fault("a cut list read back writes other bytes");
  return 0;
}
