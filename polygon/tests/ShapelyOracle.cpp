/*
 * Writes the pairs to a temporary text file, has a python script judge them and reads the verdicts
 * back. Each pair is one line, tolerance|a|b, and each answer is a shared area and two flags.
 * Answers are matched to pairs by order alone, so the caller gets a verdict for every pair or
 * none.
 */
#include "ShapelyOracle.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

bool ShapelyAvailable() {
  return std::system("/usr/bin/python3 -c 'import shapely' >/dev/null 2>&1") == 0;
}

namespace {

void WriteOutline(std::ostream& out, const std::vector<FPoint>& outline) {
  char text[64];
  for (const FPoint& p : outline) {
    // Nine digits bring every float back exactly.
    std::snprintf(text, sizeof text, "%.9g %.9g ", p.x, p.y);
    out << text;
  }
}

}  // namespace

std::vector<ShapelyVerdict> JudgeWithShapely(const std::vector<OutlinePair>& pairs,
                                             std::string* error) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path();
  const std::string stem = "overlap_oracle_" + std::to_string(::getpid());
  const std::filesystem::path in = dir / (stem + ".in"), out = dir / (stem + ".out");
  {
    // The inner block closes the stream, so that everything is on disk before the script reads it.
    std::ofstream file(in);
    for (const OutlinePair& pair : pairs) {
      file << pair.tolerance << "|";
      WriteOutline(file, pair.a);
      file << "|";
      WriteOutline(file, pair.b);
      file << "\n";
    }
  }
  const std::string command = "timeout 300 /usr/bin/python3 " + std::string(VK_TEST_SOURCE_DIR) +
                              "/tests/overlap_oracle.py " + in.string() + " " + out.string();
  std::vector<ShapelyVerdict> verdicts;
  if (std::system(command.c_str()) != 0) {
    *error = "shapely run failed: " + command;
  } else {
    std::ifstream file(out);
    ShapelyVerdict v;
    int separate = 0, valid = 0;
    while (file >> v.sharedArea >> separate >> valid) {
      v.separate = separate != 0;
      v.valid = valid != 0;
      verdicts.push_back(v);
    }
    // Reading stops at the first answer that does not parse, so a short count reveals a damaged
    // file as well as a missing answer.
    if (verdicts.size() != pairs.size()) {
      *error = "shapely answered " + std::to_string(verdicts.size()) + " of " +
               std::to_string(pairs.size()) + " pairs";
      verdicts.clear();
    }
  }
  std::filesystem::remove(in);
  std::filesystem::remove(out);
  return verdicts;
}
