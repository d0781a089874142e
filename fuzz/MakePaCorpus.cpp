// Writes the seeds of pa_pair_fuzz into the folder given: pairs of the test-side writer
// (a record of every kind, records across block ends, many records, a later version).
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "convert/tests/PaTestWriter.h"

namespace {
void Seed(const std::string& folder, const char* name, const CPaTestPair& pair) {
  std::vector<uint8_t> index, data;
  WritePaPair(pair, index, data);
  const uint32_t n = static_cast<uint32_t>(index.size());
  std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(&n), 4);
  out.write(reinterpret_cast<const char*>(index.data()), static_cast<std::streamsize>(index.size()));
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_pa_corpus <folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  Seed(folder, "every-kind", PaSamplePair());
  CPaTestPair across = PaSamplePair();
  CPaTestRecord line = PaLine(1, 2, 3, 4);
  line.at = 2 * 4096 + 4090;
  across.records.push_back(line);
  across.version = 113;
  Seed(folder, "across-blocks-newer", across);
  CPaTestPair many;
  for (int i = 0; i < 70; ++i) many.records.push_back(PaArc(static_cast<float>(i), 0, 0.25f, 350, 10));
  CPaTestRecord empty;
  empty.bytes.assign(40, 0);
  many.records[3] = empty;
  many.deleted = 1;
  PaSetEntry(many.records[5], 0, -3);
  Seed(folder, "many-records", many);
  return 0;
}
