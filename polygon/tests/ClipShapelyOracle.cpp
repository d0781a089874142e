/*
 * Gathers geometry questions as lines of text, hands them to a Python script in one run and reads
 * the replies back as numbers. The Ask methods only append to a shared string, so nothing runs
 * until Answers is called, and replies are matched to questions purely by position.
 * ClippedSegmentCheck builds on this: a clip that is checked adds two questions and one stored
 * record, and Check pairs them again by index.
 */
#include "polygon/tests/ClipShapelyOracle.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "polygon/ClipQueries.h"

namespace {

// The count comes first so that two outlines on one line can be told apart: one from Rect gives 5
// and then ten coordinates.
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

void ClipShapelyOracle::AskDifference(const std::vector<FPoint>& a, const std::vector<FPoint>& b) {
  std::ostringstream os = Exact();
  os << "difference";
  Append(os, a);
  Append(os, b);
  m_questions += os.str() + "\n";
}

void ClipShapelyOracle::AskWithin(const std::vector<FPoint>& a, const FPoint segment[2], double tolerance) {
  std::ostringstream os = Exact();
  os << "within " << tolerance;
  AskSegment(os.str().c_str(), a, segment);
}

void ClipShapelyOracle::AskMeets(const std::vector<FPoint>& a, const FPoint segment[2]) { AskSegment("meets", a, segment); }

// The coordinates are written out at once, so changing the segment array afterwards does not alter
// the question.
void ClipShapelyOracle::AskSegment(const char* question, const std::vector<FPoint>& a, const FPoint segment[2]) {
  std::ostringstream os = Exact();
  os << question;
  Append(os, a);
  os << ' ' << segment[0].x << ' ' << segment[0].y << ' ' << segment[1].x << ' ' << segment[1].y;
  m_questions += os.str() + "\n";
}

void ClipShapelyOracle::AskDepth(int direction, const std::vector<FPoint>& a, const std::vector<FPoint>& b) {
  std::ostringstream os = Exact();
  os << "depth " << direction;
  Append(os, a);
  Append(os, b);
  m_questions += os.str() + "\n";
}

// The questions are kept, so a second call would ask them all again. An empty list stands for a
// failed run, which is why callers compare sizes before they index.
std::optional<std::vector<double>> ClipShapelyOracle::Answers() {
  char path[] = "/tmp/vk_shapely_XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) {
    ADD_FAILURE() << "no temporary file for the questions";
    return std::vector<double>{};
  }
  close(fd);
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before Python opens it.
  std::ofstream(path) << m_questions;
  // Error text is merged into the output, so a Python traceback shows up as a word that is not a
  // number and fails the test below.
  const std::string cmd =
      "/usr/bin/python3 " + std::string(VK_TEST_SOURCE_DIR) + "/tests/clip_shapely_check.py " + path + " 2>&1";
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

std::vector<FPoint> Rect(float x0, float y0, float x1, float y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
}

// Needs n of at least 3. For n = 3 the step is 120 degrees and the jitter stays under 60, so
// neighbours are 60 to 180 degrees apart and keep their order.
std::vector<FPoint> RandomOutline(std::mt19937& rng, int n, float cx, float cy, float rMin, float rMax) {
  const float step = 2 * float(M_PI) / float(n);
  std::uniform_real_distribution<float> jitter(0, step / 2), radius(rMin, rMax);
  std::vector<FPoint> p;
  for (int k = 0; k < n; ++k) {
    const float a = float(k) * step + jitter(rng), r = radius(rng);
    p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  p.push_back(p.front());
  return p;
}

int ClippedSegmentCheck::Clip(const std::vector<FPoint>& outline, FPoint segment[2], double reach) {
  // Copied first because the clipping overwrites the segment, and the second question needs the
  // original ends.
  const Asked row{outline, {segment[0], segment[1]}, {}};
  const int16_t r = ClipSegmentToOutline(static_cast<int16_t>(outline.size()), outline.data(), segment);
  // Returning before anything is recorded keeps exactly two questions for each stored row.
  if (r == 4) return r;
  m_oracle.AskWithin(outline, segment, reach);
  m_oracle.AskMeets(outline, row.given);
  m_asked.push_back(row);
  m_asked.back().kept[0] = segment[0];
  m_asked.back().kept[1] = segment[1];
  return r;
}

bool ClippedSegmentCheck::Check() {
  EXPECT_FALSE(m_asked.empty());
  const auto answers = m_oracle.Answers();
  if (!answers) return false;
  EXPECT_EQ(answers->size(), 2 * m_asked.size());
  if (answers->size() != 2 * m_asked.size()) return true;
  for (size_t k = 0; k < m_asked.size(); ++k) {
    const Asked& a = m_asked[k];
    // Answers 2k and 2k + 1 follow the order in which Clip asked: within for the kept segment,
    // meets for the given one.
    const bool within = (*answers)[2 * k] == 1, meets = (*answers)[2 * k + 1] == 1;
    // Clipping (20, 20)-(12, 11) to the square 0..10 leaves (12, 11) twice; that is not within,
    // and passes only because the given segment misses the square.
    EXPECT_TRUE(within || (a.kept[0] == a.kept[1] && !meets))
        << "from " << a.given[0] << " " << a.given[1] << " kept " << a.kept[0] << " " << a.kept[1]
        << " of " << testing::PrintToString(a.outline);
  }
  return true;
}
