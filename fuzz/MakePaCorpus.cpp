// Writes the seeds of pa_pair_fuzz and pa3_file_fuzz into the two folders given: pairs of
// the test-side writer (a record of every kind, records across block ends, many records,
// a later version) and ".pa3" files (the sample, with both format escapes, no pieces).
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "convert/tests/Pa3TestWriter.h"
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
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_pa_corpus <pair folder> <pa3 folder>\n");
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

  const std::string pa3 = argv[2];
  CPa3File sample;
  FillPa3Sample(sample);
  SavePa3File(sample, pa3 + "/sample");
  sample.formatA = 2;
  sample.formatB = 0;
  SavePa3File(sample, pa3 + "/format-escapes");
  CPa3File none;
  FillPa3Sample(none);
  none.pieces.clear();
  none.pointRecords.clear();
  none.ruleTexts = {std::string(300, 'r')};
  SavePa3File(none, pa3 + "/no-pieces");
  return 0;
}
