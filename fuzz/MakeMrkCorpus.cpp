// Writes the seeds of mrk_file_fuzz into the folder given: the test-side writer's
// marker in each version band, with the header block, and with old one-layer pieces.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "markerfiles/tests/MrkWriterKit.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_mrk_corpus <folder>\n");
    return 2;
  }
  const MrkVersions bands[] = {{1, 1, 1, 1, 0, 1}, {2, 2, 2, 2, 1, 2}, {3, 3, 3, 3, 2, 3},
                               {5, 4, 9, 5, 2, 5}, {8, 4, 10, 8, 2, 6}};
  int n = 0;
  for (const MrkVersions& v : bands)
    for (bool wide : {false, true}) {
      MrkFixture f;
      f.v = v;
      f.wideHeader = wide && v.file >= 3;
      if (wide && v.file < 3) continue;
      const std::vector<uint8_t> bytes = MrkWriterKit(f).Write();
      std::ofstream(std::string(argv[1]) + "/seed" + std::to_string(++n) + ".mrk", std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
  return 0;
}
