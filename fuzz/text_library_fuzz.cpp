// libFuzzer entry for text library files (".czl"). Any bytes read without a crash or
// an unbounded allocation; a refused file leaves the library as it was; a library
// that reads writes back to the bytes it was read from and reads again the same.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "formula/TextLibrary.h"

namespace {
[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "text_library_fuzz: %s\n", what);
  std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CByteReader reader(data, size);
  CTextLibrary lib;
  if (lib.AddText("before") != 0) Fault("a text did not add");
  if (lib.Parse(reader) != 0) {
    if (lib.LastError().Ok()) Fault("refused without saying why");
    char out[64];
    if (lib.GetTextCount() != 1 || lib.GetText(0, out) != 6 || std::strcmp(out, "before") != 0)
      Fault("a refused file changed the library");
    return 0;
  }
  if (lib.GetBlockCount() < lib.GetTextCount() || lib.GetBlockCount() % CTextLibrary::kBlockStep != 0)
    Fault("blocks do not hold the texts");
  for (int i = 0; i < lib.GetTextCount(); ++i) {
    char out[64];
    const int n = lib.GetText(i, out);
    if (n < 0 || n > CTextLibrary::kMaxTextLength || out[n] != 0) Fault("a text past its block");
  }
  CByteWriter w;
  lib.Serialize(w);
  if (w.Size() != reader.Offset() || std::memcmp(w.Data(), data, w.Size()) != 0)
    Fault("the library does not write back to its bytes");
  CByteReader again(w.Data(), w.Size());
  CTextLibrary second;
  if (second.Parse(again) != 0 || second.GetTextCount() != lib.GetTextCount()) Fault("a written library does not read");
  return 0;
}
