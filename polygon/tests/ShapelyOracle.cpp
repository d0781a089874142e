#include "polygon/tests/ShapelyOracle.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

void Append(std::ostringstream& os, const std::vector<FPoint>& points) {
  os << ' ' << points.size();
  for (const FPoint& p : points) os << ' ' << p.x << ' ' << p.y;
}

std::ostringstream Exact() {
  std::ostringstream os;
  os.precision(9);  // every float exactly
  return os;
}

}  // namespace

void ShapelyOracle::AskArea(const std::vector<FPoint>& a) {
  std::ostringstream os = Exact();
  os << "area";
  Append(os, a);
  m_questions += os.str() + "\n";
}

void ShapelyOracle::AskDifference(const std::vector<FPoint>& a, const std::vector<FPoint>& b) {
  std::ostringstream os = Exact();
  os << "difference";
  Append(os, a);
  Append(os, b);
  m_questions += os.str() + "\n";
}

void ShapelyOracle::AskWithin(const std::vector<FPoint>& a, const FPoint segment[2]) { AskSegment("within", a, segment); }

void ShapelyOracle::AskMeets(const std::vector<FPoint>& a, const FPoint segment[2]) { AskSegment("meets", a, segment); }

void ShapelyOracle::AskSegment(const char* question, const std::vector<FPoint>& a, const FPoint segment[2]) {
  std::ostringstream os = Exact();
  os << question;
  Append(os, a);
  os << ' ' << segment[0].x << ' ' << segment[0].y << ' ' << segment[1].x << ' ' << segment[1].y;
  m_questions += os.str() + "\n";
}

void ShapelyOracle::AskDepth(int direction, const std::vector<FPoint>& a, const std::vector<FPoint>& b) {
  std::ostringstream os = Exact();
  os << "depth " << direction;
  Append(os, a);
  Append(os, b);
  m_questions += os.str() + "\n";
}

std::optional<std::vector<double>> ShapelyOracle::Answers() {
  char path[] = "/tmp/vk_shapely_XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) {
    ADD_FAILURE() << "no temporary file for the questions";
    return std::vector<double>{};
  }
  close(fd);
  std::ofstream(path) << m_questions;
  const std::string cmd =
      "/usr/bin/python3 " + std::string(VK_TEST_SOURCE_DIR) + "/tests/shapely_check.py " + path + " 2>&1";
  std::vector<double> answers;
  std::string output;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, p)) > 0) output.append(buffer, got);
    pclose(p);
  }
  std::remove(path);
  if (output.rfind("<skip>", 0) == 0) return std::nullopt;
  std::istringstream in(output);
  std::string word;
  while (in >> word) {
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    if (end == word.c_str() || *end != '\0') {
      ADD_FAILURE() << "shapely answered: " << output;
      return std::vector<double>{};
    }
    answers.push_back(value);
  }
  return answers;
}
