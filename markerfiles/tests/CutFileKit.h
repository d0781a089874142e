// Reads a cutting file with the outside gcode-parser (node) and compares it with the
// paths the test expects; "ok" or what was wrong.
#pragma once
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/Containers.h"
#include "base/FPoint.h"

namespace cutfilekit {

using UnitPath = std::vector<std::array<long, 2>>;
using UnitPiece = std::vector<UnitPath>;

// Centimetres to file units as the writers round them.
inline UnitPath Units(const FPoint* points, int count) {
  UnitPath out;
  for (int i = 0; i < count; ++i)
    out.push_back({long(std::trunc(double(points[i].x) * 100 + 0.5)), long(std::trunc(double(points[i].y) * 100 + 0.5))});
  return out;
}
inline UnitPath Units(const CPointArray& a) { return Units(a.GetData(), a.GetSize()); }

inline std::string RunChecker(const std::string& file, const std::string& expected) {
  const std::string command = "timeout 60 node " + std::string(VK_TEST_SOURCE_DIR) + "/tests/cut_file_check.js " +
                              VK_NODE_MODULES + " " + file + " " + expected + " 2>&1";
  std::string result;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) result += buffer;
    if (pclose(pipe) != 0 && result.empty()) result = "failed: " + command;
  }
  while (!result.empty() && (result.back() == '\n' || result.back() == '\r')) result.pop_back();
  if (result.find("Cannot find module") != std::string::npos)
    result = "the gcode-parser copy in testkit/third_party is missing (" + result + ")";
  return result;
}

// The form and the number of pieces alone.
inline std::string ReadWithGcodeParser(const std::string& file, int pieces) {
  return RunChecker(file, "count:" + std::to_string(pieces));
}

// The paths of each piece as gcode-parser reads them, in file units, each with
// whether it ends in a slit; false with the reason in `error` when the file's form is
// wrong or the reader fails.
struct ReadPath {
  bool slit = false;
  UnitPath points;
};
using ReadPiece = std::vector<ReadPath>;
inline bool DumpWithGcodeParser(const std::string& file, std::vector<ReadPiece>* pieces, std::string* error) {
  const std::string text = RunChecker(file, "dump");
  std::istringstream lines(text);
  std::string line;
  pieces->clear();
  while (std::getline(lines, line)) {
    if (line == "P") {
      pieces->emplace_back();
      continue;
    }
    std::istringstream words(line);
    std::string tag;
    int slit = 0;
    if (!(words >> tag >> slit) || tag != "L" || pieces->empty()) {
      *error = text;
      return false;
    }
    ReadPath path;
    path.slit = slit == 1;
    long x = 0, y = 0;
    while (words >> x >> y) path.points.push_back({x, y});
    pieces->back().push_back(std::move(path));
  }
  return true;
}

inline std::string ReadWithGcodeParser(const std::string& file, const std::vector<UnitPiece>& expected) {
  const auto json = std::filesystem::temp_directory_path() / ("cut_expected_" + std::to_string(::getpid()) + ".json");
  {
    std::ofstream out(json);
    out << "[";
    for (size_t p = 0; p < expected.size(); ++p) {
      out << (p ? "," : "") << "[";
      for (size_t k = 0; k < expected[p].size(); ++k) {
        out << (k ? "," : "") << "[";
        for (size_t j = 0; j < expected[p][k].size(); ++j)
          out << (j ? "," : "") << "[" << expected[p][k][j][0] << "," << expected[p][k][j][1] << "]";
        out << "]";
      }
      out << "]";
    }
    out << "]";
  }
  const std::string result = RunChecker(file, json.string());
  std::filesystem::remove(json);
  return result;
}

}  // namespace cutfilekit
