/*
 * Puts the fabric width and both outlines of each piece into a temporary text file, runs the
 * Python checker on it and hands back the printed lines as the verdict.
 */
#include "nesting/tests/ShapelyJudge.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "marker/PlacedPiece.h"
#include "nesting/NestRun.h"

namespace {

void WriteOutline(std::ofstream& out, const Outline& o) {
  // The last point is left out, as a closed outline repeats its first there; i + 1 also keeps an
  // empty outline from wrapping below zero.
  for (size_t i = 0; i + 1 < o.size(); ++i) out << ' ' << o[i].x << ' ' << o[i].y;
}

}  // namespace

bool ShapelyThere() { return std::system("/usr/bin/python3 -c 'import shapely' >/dev/null 2>&1") == 0; }

std::string JudgeWithShapely(float width, const std::vector<CPlacedPiece*>& pieces, const std::vector<Outline>& before) {
  const std::filesystem::path in =
      std::filesystem::temp_directory_path() / ("nest_run_" + std::to_string(getpid()) + ".txt");
  {
    // The block closes the stream, so the file is complete before the checker opens it.
    std::ofstream out(in);
    out.precision(9);
    out << "fabric " << width << "\n";
    for (size_t i = 0; i < pieces.size(); ++i) {
      out << "piece " << (pieces[i]->GetBedNumber() == 1 ? 1 : 0);
      WriteOutline(out, before[i]);
      out << "\nafter";
      WriteOutline(out, nesting::EngineOutline(*pieces[i]));
      out << "\n";
    }
  }
  const std::string command = "timeout 300 /usr/bin/python3 " + std::string(VK_TEST_SOURCE_DIR) +
                              "/tests/nest_run_shapely_check.py " + in.string();
  std::string verdict;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) verdict += buf;
    // A non-zero exit, the 300 second timeout included, adds text, so the verdict cannot read
    // "ok".
    if (pclose(p) != 0) verdict += "(the checker failed)";
  }
  std::filesystem::remove(in);
  while (!verdict.empty() && verdict.back() == '\n') verdict.pop_back();
  return verdict;
}
