// libFuzzer entry for the ".pa3" reader: any bytes as the file. A refusal names its
// field and keeps nothing; what reads is written in the archive forms, and that reads
// back to the same bytes.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "convert/Pa3File.h"
#include "convert/tests/Pa3TestWriter.h"

namespace {
[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "pa3_file_fuzz: %s\n", what);
  std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CByteReader in(data, size);
  CPa3Archive ar(in);
  CPa3File file;
  if (!file.ReadBody(ar)) {
    if (file.Error().Ok() || file.Error().field[0] == '\0') Fault("a refusal that names no field");
    if (!file.pieces.empty() || !file.pointRecords.empty() || !file.ruleTexts.empty() || !file.ruleWords.empty())
      Fault("a refused file kept what it read");
    return 0;
  }
  size_t points = 0;
  for (const auto& piece : file.pieces) {
    points += piece->points.size();
    for (const auto& e : piece->elements) {
      int16_t count = 0;
      const int words = CPa3Element::GetDataWordCount(e->type, e->type == 32 ? static_cast<int>(e->words.size()) : e->count, &count);
      if (static_cast<size_t>(words) != e->words.size()) Fault("data words other than the type gives");
    }
  }
  if (points != file.pointRecords.size()) Fault("point records not in a piece");
  const std::vector<uint8_t> once = WritePa3File(file);
  CPa3File again;
  CByteReader in2(once);
  CPa3Archive ar2(in2);
  if (!again.ReadBody(ar2)) Fault("what was read does not read back");
  if (WritePa3File(again) != once) Fault("read back to other bytes");
  return 0;
}
