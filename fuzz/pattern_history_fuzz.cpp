// libFuzzer entry for the pattern file with its history sections (step list with its
// steps, records and embedded shape block files, named formulas, links, sleeve
// relations). Whatever reads with its history whole must write, read back and write
// again to the same bytes; a history that fails to read must be named and must
// refuse the save that would put the part read over the whole. Runs on a private
// program folder, as the embedded files are written out into its Pbu folder.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/FileStream.h"
#include "formula/ParametricPattern.h"
#include "fuzz/FuzzStartUp.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "pattern_history_fuzz: %s\n", what);
  std::abort();
}

int ReadFrom(const std::string& bytes, CParametricPattern& data) {
  CFileStream in;
  in.OpenBytes(bytes.data(), bytes.size());
  return data.Read(in);
}

// The stream a save writes, built in memory; *ok says whether it could be written.
std::string Saved(CParametricPattern& data, bool* ok) {
  CFileStream out;
  out.OpenMemory();
  *ok = data.Write(out) == 0;
  const std::span<const uint8_t> bytes = out.Writer()->Bytes();
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (StartFuzzProgramFolder()[0] == '\0') Fault("no program folder");
  CParametricPattern first;
  if (ReadFrom(std::string(reinterpret_cast<const char*>(data), size), first) != 0) {
    if (first.LastReadError().Ok()) Fault("a refused pattern names no error");
    return 0;
  }
  bool ok = false;
  if (first.HasDamagedHistory()) {
    if (first.GetHistoryReadError().Ok()) Fault("a damaged history names no error");
    Saved(first, &ok);
    if (ok) Fault("a damaged history was saved over its file");
    first.AcceptDamagedHistory();
  }
  // A stream whose current piece is not among its pieces cannot be saved again.
  if (first.GetPieceTable().GetPieceIndex(first.GetPieceTable().GetCurrentPiece()) == 0) return 0;
  const std::string bytes = Saved(first, &ok);
  if (!ok) Fault("a pattern that was read cannot be saved");
  CParametricPattern second;
  if (ReadFrom(bytes, second) != 0 || second.HasDamagedHistory()) Fault("a saved pattern does not read back");
  if (second.GetStepList().GetTotalCount() != first.GetStepList().GetStepCount() - [&] {
        int none = 0;
        for (int i = 0; i < first.GetStepList().GetStepCount(); ++i)
          if (!first.GetStepList().GetStep(i)->HasCommand()) ++none;
        return none;
      }())
    Fault("the saved steps are not the steps read");
  const std::string again = Saved(second, &ok);
  CParametricPattern third;
  if (!ok || ReadFrom(again, third) != 0 || third.HasDamagedHistory()) Fault("a pattern read back does not read again");
  if (Saved(third, &ok) != again) Fault("a pattern read back writes other bytes");
  return 0;
}
