// libFuzzer entry for the parameter-file reader: blocks of any sizes over any bytes.
// A file read whole writes back to the very bytes it was read from; a short one
// names the block it ended in.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/FileBytes.h"
#include "base/ParFile.h"
#include "fuzz/FuzzStartUp.h"
#include "fuzz/SettingsFuzzInput.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "par_file_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

// libFuzzer calls this once before the first input, so a folder that cannot be set up stops the
// run here and not in the middle of an input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (*StartFuzzProgramFolder() == '\0') Fault("cannot start on a temporary program folder");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ParFuzzInput in;
  if (!DecodeParFuzzInput(data, size, &in)) return 0;
  std::vector<int32_t> ints(static_cast<size_t>(in.n));
  std::vector<uint8_t> records(static_cast<size_t>(in.recordSize) * static_cast<size_t>(in.recordCount));
  std::vector<int16_t> shorts(static_cast<size_t>(in.m));
  CByteReader reader(in.file, in.size);
  const int16_t result = ParseParFile(reader, ints.data(), in.n, records.data(), in.recordSize,
                                      in.recordCount, shorts.data(), in.m);
  // The bytes a whole file needs: 4 for an int, 2 for a short, and the records as they are. With 3
  // ints, 2 records of 5 bytes and 4 shorts that is 12 + 10 + 8 = 30, so 29 bytes must give result
  // 2 and 30 or more must give 0.
  const size_t blocks = 4 * ints.size() + records.size() + 2 * shorts.size();
  if (result == 2) {
    const CReadError& e = reader.Error();
    if (e.kind != ReadErrorKind::kTruncated || in.size >= blocks) Fault("a short read of a whole file");
    if (std::strcmp(e.field, "integer block") != 0 && std::strcmp(e.field, "record block") != 0 &&
        std::strcmp(e.field, "short block") != 0)
      Fault("a short read that names no block");
    return 0;
  }
  // Results other than 0 and 2 fault here too. Input longer than the blocks is accepted.
  if (result != 0 || in.size < blocks) Fault("a short file read whole");

  static const std::string path = std::string(StartFuzzProgramFolder()) + "/Par/fuzz.par";
  if (ReadWriteParFile(-2, path.c_str(), ints.data(), in.n, records.data(), in.recordSize,
                       in.recordCount, shorts.data(), in.m) != 0)
    Fault("the blocks cannot be written");
  std::vector<uint8_t> written;
  if (!ReadWholeFile(path.c_str(), written, false)) Fault("the written file cannot be read");
  // The written size must be exact, but only the first bytes of the input are compared, since it
  // may run on past the blocks. With no blocks at all, memcmp is skipped because the vector's data
  // pointer may be null.
  if (written.size() != blocks || (blocks > 0 && std::memcmp(written.data(), in.file, blocks) != 0))
    Fault("the blocks write other bytes than they were read from");
  return 0;
}
