// libFuzzer entry for the exports of a pattern read from any bytes: whatever reads as
// a pattern is written as an AAMA file with its rule file, a plain DXF file and a
// TIIP file without a crash, a hang or a sanitizer fault; each export leaves the
// pattern as it was (it saves to the same bytes after as before) and a file it says
// it wrote is there.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/FileStream.h"
#include "exchange/AamaWriter.h"
#include "exchange/DxfWriter.h"
#include "exchange/TiipWriter.h"
#include "fuzz/FuzzStartUp.h"
#include "pattern/PatternData.h"
#include "platform/sys/MessageBox.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "pattern_export_fuzz: %s\n", what);
  std::abort();
}

// The pattern's save in memory; empty when it cannot be saved (no current piece).
std::string Saved(CPatternData& data) {
  CFileStream out;
  out.OpenMemory();
  if (data.Write(out) != 0) return std::string();
  const std::span<const uint8_t> bytes = out.Writer()->Bytes();
  return std::string(bytes.begin(), bytes.end());
}

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

template <class Writer>
void Export(CPatternData& pattern, const std::string& before, const std::string& path, const char* rules) {
  Writer writer;
  writer.SetClock(0);
  writer.SetHostName("fuzz");
  const bool written = writer.Write(path.c_str(), &pattern);
  if (written && !Exists(path)) Fault("an export said it wrote a file that is not there");
  if (written && rules != nullptr && !Exists(rules)) Fault("an AAMA export said it wrote a rule file that is not there");
  std::remove(path.c_str());
  if (rules != nullptr) std::remove(rules);
  if (Saved(pattern) != before) Fault("an export changed the pattern");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string folder = StartFuzzProgramFolder();
  if (folder.empty()) Fault("no program folder");
  MessageBoxHook::SetEcho(false);
  MessageBoxHook::Reset();
  CPatternData pattern;
  CFileStream in;
  in.OpenBytes(data, size);
  if (pattern.Read(in) != 0) return 0;
  const std::string before = Saved(pattern);
  const std::string base = folder + "/fuzz_export";
  const std::string rules = base + "_aama.rul";
  Export<CAamaWriter>(pattern, before, base + "_aama.dxf", rules.c_str());
  Export<CDxfWriter>(pattern, before, base + "_plain.dxf", nullptr);
  Export<CTiipWriter>(pattern, before, base + "_tiip.dxf", nullptr);
  return 0;
}
