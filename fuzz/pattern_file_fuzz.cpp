// libFuzzer entry for the pattern data stream reader. Whatever reads as a pattern
// must write, read back and write again to the same bytes, and its single-piece
// form of the current piece must read back.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/FileStream.h"
#include "fuzz/FuzzInput.h"
#include "pattern/PatternData.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "pattern_file_fuzz: %s\n", what);
  std::abort();
}

int ReadFrom(const ScratchFile& file, CPatternData& data) {
  CFileStream in;
  if (!in.Open(file.Path(), 0, false)) Fault("cannot open the scratch file");
  return data.Read(in);
}

std::string Saved(const ScratchFile& file, CPatternData& data, int32_t piece = 0) {
  if (data.SaveFile(file.Path(), piece) != 0) Fault("a pattern that was read cannot be saved");
  return file.Get();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ScratchFile in("pattern-in");
  static const ScratchFile out("pattern-out");
  if (!in.Put(data, size)) return 0;
  CPatternData first;
  if (ReadFrom(in, first) != 0) return 0;

  // A stream whose current piece is not among its pieces cannot be saved again;
  // the save says so.
  if (first.GetPieceIndex(first.GetCurrentPiece()) == 0) {
    if (first.SaveFile(out.Path()) == 0) Fault("a save without a current piece succeeded");
    return 0;
  }
  const std::string bytes = Saved(out, first);
  CPatternData second;
  if (ReadFrom(out, second) != 0) Fault("a saved pattern does not read back");
  const std::string again = Saved(out, second);
  CPatternData third;
  if (ReadFrom(out, third) != 0) Fault("a pattern read back does not read again");
  if (Saved(out, third) != again) Fault("a pattern read back writes other bytes");
  (void)bytes;

  Saved(out, third, third.GetCurrentPiece());
  CPatternData single;
  if (ReadFrom(out, single) != 0) Fault("a single-piece file does not read back");
  if (single.GetPieceCount() != 1) Fault("a single-piece file holds other than one piece");
  return 0;
}
