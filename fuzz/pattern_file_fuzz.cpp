// libFuzzer entry for the pattern data stream reader. Whatever reads as a pattern
// must write, read back and write again to the same bytes, and its single-piece
// form of the current piece must read back.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/FileStream.h"
#include "pattern/PatternData.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "pattern_file_fuzz: %s\n", what);
  std::abort();
}

int ReadFrom(const std::string& bytes, CPatternData& data) {
  CFileStream in;
  in.OpenBytes(bytes.data(), bytes.size());
  return data.Read(in);
}

// The stream a save writes (the whole pattern, or with a piece id its single-piece
// form), built in memory.
std::string Saved(CPatternData& data, int32_t piece = 0) {
  CFileStream out;
  out.OpenMemory();
  if ((piece != 0 ? data.WriteVariant(out, piece) : data.Write(out)) != 0)
    Fault("a pattern that was read cannot be saved");
  const std::span<const uint8_t> bytes = out.Writer()->Bytes();
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CPatternData first;
  if (ReadFrom(std::string(reinterpret_cast<const char*>(data), size), first) != 0) {
    if (first.LastReadError().Ok()) Fault("a refused pattern names no error");
    return 0;
  }

  // A stream whose current piece is not among its pieces cannot be saved again;
  // the save says so.
  if (first.GetPieceTable().GetPieceIndex(first.GetPieceTable().GetCurrentPiece()) == 0) {
    CFileStream out;
    out.OpenMemory();
    if (first.Write(out) == 0) Fault("a save without a current piece succeeded");
    return 0;
  }
  const std::string bytes = Saved(first);
  CPatternData second;
  if (ReadFrom(bytes, second) != 0) Fault("a saved pattern does not read back");
  const std::string again = Saved(second);
  CPatternData third;
  if (ReadFrom(again, third) != 0) Fault("a pattern read back does not read again");
  if (Saved(third) != again) Fault("a pattern read back writes other bytes");

  const std::string single = Saved(third, third.GetPieceTable().GetCurrentPiece());
  CPatternData fromSingle;
  if (ReadFrom(single, fromSingle) != 0) Fault("a single-piece file does not read back");
  if (fromSingle.GetPieceTable().GetPieceCount() != 1) Fault("a single-piece file holds other than one piece");
  return 0;
}
