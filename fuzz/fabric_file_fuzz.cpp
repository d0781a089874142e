// libFuzzer entry for the fabric file (".stf") reader in both forms. Byte 0 chooses
// the form (even: the whole layer, odd: the fabric settings); the rest is the file.
// A refused file names its fault; whatever reads must write, read back and write the
// same bytes.
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "base/FileStream.h"
#include "marker/MarkerLayer.h"

namespace {

using Bytes = std::vector<uint8_t>;

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "fabric_file_fuzz: %s\n", what);
  std::abort();
}

int Read(CMarkerLayer& layer, const uint8_t* data, size_t size, int flag, CReadError* error) {
  CFileStream in;
  in.OpenBytes(data, size);
  const int result = layer.ReadStandalone(in, flag);
  *error = in.LastReadError();
  return result;
}

Bytes Written(const CMarkerLayer& layer, int flag) {
  CFileStream out;
  out.OpenMemory();
  if (layer.WriteStandalone(out, flag) != 0) Fault("a fabric that was read cannot be written");
  const std::span<const uint8_t> bytes = out.Writer()->Bytes();
  return Bytes(bytes.begin(), bytes.end());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int flag = data[0] & 1;
  CMarkerLayer first;
  CReadError error;
  if (Read(first, data + 1, size - 1, flag, &error) != 0) {
    if (error.Ok()) Fault("a refused fabric file names no error");
    return 0;
  }
  const Bytes bytes = Written(first, flag);
  CMarkerLayer second;
  if (Read(second, bytes.data(), bytes.size(), flag, &error) != 0) Fault("a written fabric does not read back");
  const Bytes again = Written(second, flag);
  CMarkerLayer third;
  if (Read(third, again.data(), again.size(), flag, &error) != 0) Fault("a fabric read back does not read again");
  if (Written(third, flag) != again) Fault("a fabric read back writes other bytes");
  return 0;
}
