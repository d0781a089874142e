// Writes the AAMA (with its rule file), plain DXF and TIIP exports of the export
// benchmark's patterns into a folder, so that the files of two builds can be compared
// byte for byte (cmp -r) before and after a change to the writers. Each export is
// written a second time by the same writer object into the folder's "again" folder,
// over what the writer and the pattern kept from the first, and a second file that
// differs stops the run; the plain DXF and the TIIP file are also written at every
// curve point density. Usage: export_outputs FOLDER
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "FileBenchKit.h"
#include "GeneratedPattern.h"
#include "exchange/AamaWriter.h"
#include "exchange/DxfWriter.h"
#include "exchange/TiipWriter.h"

namespace {

// Writes `stem` + ".dxf" (and, for AAMA, its ".rul") with `w`, then again with the same
// writer under the same name in the folder `again` (the name is the file's style
// name); false when a write fails or the second differs.
template <class Writer>
bool Save(Writer& w, CPatternData& pattern, const std::string& dir, const std::string& name, bool rules) {
  const std::string dxf = dir + "/" + name + ".dxf", again = dir + "/again/" + name + ".dxf";
  if (!w.Write(dxf.c_str(), &pattern) || !w.Write(again.c_str(), &pattern)) {
    std::fprintf(stderr, "%s: the export failed\n", dxf.c_str());
    return false;
  }
  bool same = ReadAll(dxf) == ReadAll(again);
  if (rules) same = same && ReadAll(dir + "/" + name + ".rul") == ReadAll(dir + "/again/" + name + ".rul");
  std::remove(again.c_str());
  std::remove((dir + "/again/" + name + ".rul").c_str());
  if (!same) std::fprintf(stderr, "%s: written again, the writer gave other bytes\n", dxf.c_str());
  return same;
}

template <class Writer>
void Prepare(Writer& w) {
  w.SetClock(0);
  w.SetHostName("HOST");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: export_outputs FOLDER\n");
    return 2;
  }
  const std::string dir = argv[1];
  if (mkdir((dir + "/again").c_str(), 0755) != 0 && errno != EEXIST) {
    std::perror((dir + "/again").c_str());
    return 1;
  }
  for (int pieces = 25; pieces <= 400; pieces *= 2) {
    GeneratedPattern made(pieces);
    const std::string n = std::to_string(pieces);
    CAamaWriter aama;
    CDxfWriter plain;
    CTiipWriter tiip;
    Prepare(aama);
    Prepare(plain);
    Prepare(tiip);
    if (!Save(aama, made.pattern, dir, "aama_" + n, true)) return 1;
    if (!Save(plain, made.pattern, dir, "plain_" + n, false)) return 1;
    if (!Save(tiip, made.pattern, dir, "tiip_" + n, false)) return 1;
    for (int16_t density = 0; density <= 4; ++density) {
      plain.SetCurvePointDensity(density);
      tiip.SetCurvePointDensity(density);
      const std::string d = "_density" + std::to_string(density);
      if (!Save(plain, made.pattern, dir, "plain_" + n + d, false)) return 1;
      if (!Save(tiip, made.pattern, dir, "tiip_" + n + d, false)) return 1;
    }
  }
  return 0;
}
