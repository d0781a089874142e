// libFuzzer entry for measure-name library files (".nam"). Any bytes read without a
// crash or an unbounded allocation; a refused file leaves the list as it was; a list
// that reads writes back, reads again and writes the same bytes.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "pattern/SizeNameFile.h"

namespace {
[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "size_name_file_fuzz: %s\n", what);
  std::abort();
}

std::vector<uint8_t> Written(const std::vector<CSizeNameEntry>& list) {
  CByteWriter w;
  BuildSizeNameFile(list, w);
  return std::vector<uint8_t>(w.Data(), w.Data() + w.Size());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<CSizeNameEntry> list(1);
  list[0].Set("keep", "K", true);
  CByteReader reader(data, size);
  if (ParseSizeNameFile(reader, list) != 0) {
    if (reader.Error().Ok()) Fault("refused without saying why");
    if (list.size() != 1 || list[0].Name() != "keep") Fault("a refused file changed the list");
    return 0;
  }
  if (reader.Offset() != 4 + list.size() * 44) Fault("entries and bytes read disagree");
  const std::vector<uint8_t> first = Written(list);
  std::vector<CSizeNameEntry> again;
  CByteReader second(first);
  if (ParseSizeNameFile(second, again) != 0) Fault("a written file does not read");
  if (Written(again) != first) Fault("write, read, write gives other bytes");
  return 0;
}
