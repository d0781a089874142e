// libFuzzer entry for INI profiles: any file answers every section and key; writing
// one key makes it read back as written and leaves every other answer as it was.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzStartUp.h"
#include "fuzz/SettingsFuzzInput.h"
#include "platform/core/String.h"
#include "platform/sys/Profile.h"

namespace {

// Stores each input as a profile on disk, reads the answer for every section and key pair, writes
// one pair, then reads them all again to compare. One index numbers the pairs, so a single loop
// covers sections and keys. A broken expectation prints its reason and aborts, which libFuzzer
// reports as a crash.
[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "profile_fuzz: %s\n", what);
  std::abort();
}

constexpr int kPairs = kProfileFuzzNames * kProfileFuzzNames;

std::string Answer(int pair, const char* file) {
  char out[512];
  // A missing key answers "(none)", so it compares like any other value.
  const DWORD n = GetPrivateProfileString(kProfileFuzzSections[pair / kProfileFuzzNames],
                                          kProfileFuzzKeys[pair % kProfileFuzzNames], "(none)", out,
                                          sizeof out, file);
  // The length is tested first to keep out[n] inside the buffer; a cut answer returns 511 and
  // passes.
  if (n >= sizeof out || out[n] != '\0') Fault("an answer longer than its buffer");
  return std::string(out, n);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (*StartFuzzProgramFolder() == '\0') Fault("cannot start on a temporary program folder");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = std::string(StartFuzzProgramFolder()) + "/Fuzz.ini";
  // Mode "wb" empties the file, so nothing written for the previous input remains.
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) Fault("cannot write the profile");
  const bool wrote = size == 0 || std::fwrite(data, 1, size, f) == size;
  // fclose runs first, flushing the bytes before the profile calls read them.
  if (std::fclose(f) != 0 || !wrote) Fault("cannot write the profile");

  std::string before[kPairs];
  for (int p = 0; p < kPairs; ++p) before[p] = Answer(p, path.c_str());
  // The input's length, not its content, picks the pair: size kPairs + 1 gives pair 1.
  const int chosen = static_cast<int>(size % kPairs);
  const char* section = kProfileFuzzSections[chosen / kProfileFuzzNames];
  const char* key = kProfileFuzzKeys[chosen % kProfileFuzzNames];
  if (!WritePrivateProfileString(section, key, "written value", path.c_str())) Fault("the key cannot be written");
  for (int p = 0; p < kPairs; ++p) {
    const std::string after = Answer(p, path.c_str());
    if (p == chosen ? after != "written value" : after != before[p])
      Fault(p == chosen ? "the written key reads back otherwise" : "writing one key changed another");
  }
  return 0;
}
