// The kernel's answers on the captioned outline pairs of tests/data/outline_cases.txt:
// copies laid on copies, outlines touching along long edges, small outlines near the
// middle of long edges, shared corners. The file's difference areas are shapely's too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "OutlineKit.h"
#include "polygon/Overlap.h"
#include "polygon/OverlapMeasures.h"
#include "polygon/SubtractOutline.h"
#include "polygon/tests/ClipShapelyOracle.h"

namespace {

// One captioned pair and the answers expected for it. ReadCases starts a new one at each CAPTION
// line and fills it from the lines below, so a second BEYOND line adds a row while a second
// OVERLAP or DIFFERENCE replaces the first.
struct OutlineCase {
  std::string caption;
  std::vector<std::pair<float, int>> beyond;  // tolerance, result
  int overlap = -1;                           // -1: not asked
  double difference = -1;                     // below 0: not asked
  Outline a, b;
};

// Commas count as blanks, and the first corner is appended again to close the outline: "0,0 4,0
// 4,3" gives four points, the last equal to the first. Reading stops at the first thing that is
// not a number.
Outline ReadOutline(const std::string& line) {
  std::string text = line;
  for (char& c : text)
    if (c == ',') c = ' ';
  std::istringstream in(text);
  Outline o;
  float x = 0, y = 0;
  while (in >> x >> y) o.push_back({x, y});
  if (!o.empty()) o.push_back(o.front());
  return o;
}

// Returns the cases in file order. On an unreadable file or a line that fits nowhere it returns an
// empty list and sets the error, dropping the cases read so far.
std::vector<OutlineCase> ReadCases(const std::string& path, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    *error = "cannot read " + path;
    return {};
  }
  std::vector<OutlineCase> cases;
  std::string line;
  // The outline that the next line fills, or null. It points into the last case, which stays put
  // because no case is added while this is set.
  Outline* next = nullptr;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // Skipped before anything else is looked at, so blank and # lines may also stand between
    // SUBJECT or CLIP and its points.
    if (line.empty() || line[0] == '#') continue;
    const auto value = [&](const char* key) -> std::string {
      const std::string k = std::string(key) + ":";
      return line.compare(0, k.size(), k) == 0 ? line.substr(k.size()) : std::string();
    };
    // Tested before the keywords: the line after SUBJECT or CLIP is read as points whatever it
    // holds.
    if (next != nullptr) {
      *next = ReadOutline(line);
      next = nullptr;
    } else if (line.rfind("CAPTION:", 0) == 0) {
      cases.push_back({});
      cases.back().caption = value("CAPTION");
    } else if (cases.empty()) {
      *error = path + ":" + std::to_string(number) + ": before the first CAPTION";
      return {};
    } else if (line.rfind("BEYOND:", 0) == 0) {
      std::istringstream v(value("BEYOND"));
      float t = 0;
      int r = 0;
      v >> t >> r;
      cases.back().beyond.push_back({t, r});
    } else if (line.rfind("OVERLAP:", 0) == 0) {
      cases.back().overlap = std::stoi(value("OVERLAP"));
    } else if (line.rfind("DIFFERENCE:", 0) == 0) {
      cases.back().difference = std::stod(value("DIFFERENCE"));
    } else if (line == "SUBJECT") {
      next = &cases.back().a;
    } else if (line == "CLIP") {
      next = &cases.back().b;
    } else {
      *error = path + ":" + std::to_string(number) + ": not understood: " + line;
      return {};
    }
  }
  return cases;
}

int Count(const Outline& o) { return static_cast<int>(o.size()); }

int16_t Beyond(const Outline& a, const Outline& b, float t) {
  const std::vector<float> boxA = BoundsOf(a), boxB = BoundsOf(b);
  return TestOverlapBeyondTolerance(a.data(), Count(a), boxA.data(), b.data(), Count(b), boxB.data(), t);
}

int16_t OutlineOverlap(const Outline& a, const Outline& b) {
  int16_t code = -1;
  return TestOutlineOverlap(a.data(), Count(a), b.data(), Count(b), &code);
}

// The remaining outlines lie end to end in one point list, and each count tells how many points
// belong to the next: counts 5 and 4 read points 0 to 4, then 5 to 8. The areas are signed, so an
// outline wound clockwise takes away from the sum.
double DifferenceArea(const Outline& a, const Outline& b, int16_t* result) {
  SubtractResult r;
  *result = SubtractOutline(a.data(), static_cast<int16_t>(a.size()), b.data(), static_cast<int16_t>(b.size()), &r);
  double area = 0;
  size_t at = 0;
  for (int16_t n : r.counts) {
    area += SignedArea(r.points.data() + at, n);
    at += static_cast<size_t>(n);
  }
  return area;
}

TEST(OutlineCases, EveryCaptionedPair) {
  std::string error;
  const std::vector<OutlineCase> cases = ReadCases(VK_OUTLINE_CASES, &error);
  ASSERT_FALSE(cases.empty()) << error;
  ClipShapelyOracle oracle;
  std::vector<const OutlineCase*> asked;
  for (const OutlineCase& c : cases) {
    SCOPED_TRACE(c.caption);
    // A closed triangle has four points. A case that lacks its SUBJECT or CLIP still has an empty
    // outline and stops here.
    ASSERT_GE(c.a.size(), 4u);
    ASSERT_GE(c.b.size(), 4u);
    for (const auto& [t, r] : c.beyond) {
      EXPECT_EQ(Beyond(c.a, c.b, t), r) << "tolerance " << t;
      EXPECT_EQ(Beyond(c.b, c.a, t), r) << "tolerance " << t << ", the other way round";
    }
    if (c.overlap >= 0) {
      EXPECT_EQ(OutlineOverlap(c.a, c.b), c.overlap);
      EXPECT_EQ(OutlineOverlap(c.b, c.a), c.overlap) << "the other way round";
    }
    if (c.difference >= 0) {
      int16_t result = 0;
      const double area = DifferenceArea(c.a, c.b, &result);
      EXPECT_GE(result, 0);
      // The tolerance grows with the first outline: 0.02 for an area of 200, but never below 1e-4.
      EXPECT_NEAR(area, c.difference, std::max(1e-4 * SignedArea(c.a.data(), Count(c.a)), 1e-4));
      // Asked and noted in the same order, so that answer k belongs to asked[k].
      oracle.AskDifference(c.a, c.b);
      asked.push_back(&c);
    }
  }
  const auto answers = oracle.Answers();
  // Comes after the loop, so the kernel has been checked against the file even where shapely is
  // missing.
  if (!answers) GTEST_SKIP() << "python3-shapely is not installed: the file's areas are not checked";
  ASSERT_EQ(answers->size(), asked.size());
  for (size_t k = 0; k < asked.size(); ++k)
    EXPECT_NEAR(asked[k]->difference, (*answers)[k], 1e-4 * std::max(1.0, (*answers)[k])) << asked[k]->caption;
}

// A counter-clockwise star-shaped outline of 4 to 9 corners about (cx, cy), each corner
// in its own sector so that no two are more than a half turn apart.
Outline RandomStar(std::mt19937& random, float cx, float cy) {
  std::uniform_real_distribution<float> jitter(0, 0.8f), radius(1.0f, 6.0f);
  const int n = std::uniform_int_distribution<int>(4, 9)(random);
  Outline o;
  for (int i = 0; i < n; ++i) {
    // Corner i lies between i and i + 0.8 sectors, so neighbours are at most 1.8 sectors apart.
    // With four corners that is 162 degrees, still under a half turn, which keeps the centre
    // inside.
    const float a = (static_cast<float>(i) + jitter(random)) * 6.2831853f / static_cast<float>(n);
    const float r = radius(random);
    o.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  o.push_back(o.front());
  return o;
}

// Random outline pairs with a corner of the second laid exactly on a corner of the
// first, and each outline minus itself: what SubtractOutline leaves has the area of
// shapely's difference, also where it answers that the first is untouched.
TEST(OutlineCases, SharedCornerDifference) {
  std::mt19937 random(8111);
  std::uniform_real_distribution<float> place(-4, 4);
  ClipShapelyOracle oracle;
  // Holds copies, since the pair itself is gone after each pass and is needed again for the
  // tolerance and the failure message.
  struct Asked {
    Outline a, b;
    double area;
  };
  std::vector<Asked> asked;
  for (int k = 0; k < 1500; ++k) {
    const Outline a = RandomStar(random, 0, 0);
    // Every tenth pair is an outline minus itself, whose difference has no area.
    Outline b = k % 10 == 0 ? a : RandomStar(random, place(random), place(random));
    if (k % 10 != 0) {
      // The distribution includes its upper bound, and the last point only repeats the first,
      // hence size() - 2.
      const FPoint& at = a[std::uniform_int_distribution<size_t>(0, a.size() - 2)(random)];
      const FPoint& from = b[std::uniform_int_distribution<size_t>(0, b.size() - 2)(random)];
      b = Moved(b, at.x - from.x, at.y - from.y);
      const size_t same = static_cast<size_t>(&from - &b[0]);
      b[same] = at;  // exactly, whatever the float sums gave
      if (same == 0) b.back() = at;
    }
    int16_t result = 0;
    const double area = DifferenceArea(a, b, &result);
    // A pair with a negative result is neither asked nor kept, so the two lists stay in step.
    if (result < 0) continue;
    oracle.AskDifference(a, b);
    asked.push_back({a, b, area});
  }
  const auto answers = oracle.Answers();
  if (!answers) GTEST_SKIP() << "python3-shapely is not installed";
  ASSERT_EQ(answers->size(), asked.size());
  for (size_t k = 0; k < asked.size(); ++k)
    EXPECT_NEAR(asked[k].area, (*answers)[k], std::max(1e-4 * SignedArea(asked[k].a.data(), Count(asked[k].a)), 1e-4))
        << testing::PrintToString(asked[k].a) << " minus " << testing::PrintToString(asked[k].b);
}

}  // namespace
