// libFuzzer entry for the stroke-font glyph reader ("LIBJA", "LIBJD"): a glyph read
// from any index entry and data stays in its buffer, and a refused one says why.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/GlyphReader.h"
#include "fuzz/SettingsFuzzInput.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "glyph_reader_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GlyphFuzzInput input;
  if (!DecodeGlyphFuzzInput(data, size, &input)) return 0;
  CStrokeFont a, d;
  a.bytes = std::move(input.libja);
  a.open = true;
  d.bytes = std::move(input.libjd);
  d.open = true;
  // Exactly the words the reader is told of, so the sanitizers see any write past them.
  std::vector<int16_t> buffer(static_cast<size_t>(input.bufferWords));
  int16_t count = -1;
  const int16_t result =
      ReadStrokeGlyph(&a, &d, 1, input.glyph, "", buffer.data(), input.bufferWords, &count);
  const CReadError& error = (input.glyph <= kLastLibjaGlyph ? a : d).error;
  if (result == 0) {
    if (count < 0 || count > input.bufferWords) Fault("more words than the buffer holds");
    if (!error.Ok()) Fault("a glyph read with an error");
  } else {
    if (count != 0) Fault("a refused glyph gave words");
    if (error.Ok()) Fault("a refused glyph without its error");
  }
  ReadStrokeGlyph(&a, &d, -1, 0, nullptr, nullptr, 0, nullptr);
  if (a.open || d.open) Fault("the fonts stayed open");
  return 0;
}
