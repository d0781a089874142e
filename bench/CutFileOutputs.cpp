// Writes the ISO cutting files of the cutting-file benchmark's lay and of markers
// drawn from seeds into a folder, each with the message the writer gave, so that the
// files of two builds can be compared byte for byte (cmp -r) before and after a change
// to the writer. Each marker is written a second time, and a second file that differs
// from the first stops the run. Usage: cut_file_outputs FOLDER [SEEDS]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "CutLayouts.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::string text;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return "<missing>";
  char buffer[65536];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
  std::fclose(f);
  return text;
}

bool Save(const cutlayouts::CutMarker& m, const std::string& stem) {
  const std::string iso = stem + ".iso", again = stem + ".again.iso";
  std::remove(iso.c_str());
  std::remove(again.c_str());
  std::string message, messageAgain;
  const int rc = markerfiles::WriteIsoCutFile(m.pieces, m.usedLength, m.width, m.cutOrder, m.Lookup(), iso.c_str(),
                                              &message);
  const int rcAgain = markerfiles::WriteIsoCutFile(m.pieces, m.usedLength, m.width, m.cutOrder, m.Lookup(),
                                                   again.c_str(), &messageAgain);
  const bool same = rc == rcAgain && message == messageAgain && ReadAll(iso) == ReadAll(again);
  std::remove(again.c_str());
  if (!same) {
    std::fprintf(stderr, "%s: written again, the marker gave other bytes\n", iso.c_str());
    return false;
  }
  FILE* f = std::fopen((stem + ".msg").c_str(), "w");
  if (f == nullptr) return false;
  std::fprintf(f, "%d %s\n", rc, message.c_str());
  return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: cut_file_outputs FOLDER [SEEDS]\n");
    return 2;
  }
  const std::string dir = argv[1];
  const int seeds = argc > 2 ? std::atoi(argv[2]) : 300;
  {
    cutlayouts::CutMarker m;
    cutlayouts::MakeBenchMarker(200, &m);
    if (!Save(m, dir + "/bench")) return 1;
  }
  for (int seed = 1; seed <= seeds; ++seed) {
    cutlayouts::CutMarker m;
    cutlayouts::MakeRandomMarker(uint32_t(seed), 1 + seed % 40, &m);
    if (!Save(m, dir + "/seed_" + std::to_string(seed))) return 1;
  }
  return 0;
}
