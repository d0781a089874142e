// The engine's pickers over a small scene: nearest and box picks with their ties,
// borders and empty cases, master piece first, masks and hidden layers, the elements
// that continue at a point, and the pick step with its chain and outline modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "base/GeomMath.h"
#include "formula/CommandScript.h"
#include "formula/EnginePick.h"
#include "formula/StepInput.h"
#include "formula/tests/PickScene.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"
#include "pattern/ShapeGroup.h"

namespace {

class EnginePickTest : public PickScene {
 protected:
  // E1 and E2 parallel 2 apart, E3 further along E1's line; all in the master piece S.
  void Lines() {
    Line(s, 1, 0, 0, 10, 0);
    Line(s, 2, 0, 2, 10, 2);
    Line(s, 3, 20, 0, 30, 0);
  }
  struct Picked {
    std::vector<int32_t> ids;
    int16_t count = 0;
    CGeoRef result;
  };
  // Without a script of its own a pick takes plain lines only, no numbered points.
  Picked Pick(int16_t mode, std::vector<FPoint> at, const CStepInput* script = nullptr, int16_t piece = 0) {
    if (script == nullptr) script = &m_linesOnly;
    std::vector<int32_t> device;
    for (const FPoint& p : at)
      for (int32_t v : Device(p.x, p.y)) device.push_back(v);
    Picked out;
    EXPECT_EQ(PickElements(&context, script, mode, piece, device.data(), &out.result, &out.count), 0);
    EXPECT_EQ(painter.GetClipMode(), 0);  // the clip is off again
    // The elements; the numbered points at their ends (no piece part) join them.
    for (int32_t id : Ids(out.result))
      if (GetElementIdPiece(id) != 0) out.ids.push_back(id);
    if (mode != 6) {
      EXPECT_EQ(out.count, static_cast<int16_t>(Ids(out.result).size()));
    }
    return out;
  }

 private:
  struct LinesOnly : CStepInput {
    LinesOnly() { m_entries.push_back(StepEntry{1, 1, 0, kSelectPlain}); }
  } m_linesOnly;
};

TEST_F(EnginePickTest, NearestAndBoxModes) {
  Lines();
  struct Row {
    const char* name;
    int16_t mode;
    std::vector<FPoint> at;
    std::vector<int32_t> numbers;
    float aperture;  // device pixels: 5 reach 0.5 here
  } rows[] = {
      {"nearest: the line under the cursor", 0, {{5, 0.3f}}, {1}, 5},
      {"nearest: inside the aperture's border", 0, {{5, 0.4f}}, {1}, 5},
      {"nearest: just beyond the aperture", 0, {{5, 0.6f}}, {}, 5},
      {"nearest: a tie keeps the first candidate", 0, {{5, 1}}, {1}, 15},
      {"nearest: the nearer of two", 0, {{5, 1.2f}}, {2}, 15},
      {"nearest over empty space", 0, {{5, 15}}, {}, 5},
      {"aperture mode: every line it catches", 7, {{5, 1}}, {1, 2}, 15},
      {"box 1: wholly inside only", 1, {{-1, -1}, {11, 1}}, {1}, 5},
      {"box 1: a crossing line is not taken", 1, {{5, -1}, {25, 1}}, {}, 5},
      {"box 2: inside or crossing", 2, {{5, -1}, {25, 1}}, {1, 3}, 5},
      {"box 2: corners the other way round", 2, {{25, 1}, {5, -1}}, {1, 3}, 5},
      {"box 3: those not wholly inside and drawn outside", 3, {{-1, -1}, {11, 1}}, {2, 3}, 5},
      {"every shown element", 4, {{0, 0}}, {1, 2, 3}, 5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    painter.m_pickAperture = row.aperture;
    const Picked p = Pick(row.mode, row.at);
    std::vector<int32_t> ids;
    for (int32_t n : row.numbers) ids.push_back(Id(n));
    EXPECT_EQ(p.ids, ids);
    if (p.count == 0) {
      EXPECT_EQ(p.result.kind, 0);  // all zero
    }
  }
}

// A line with length and width marks beside it is picked by the line alone, and a
// second box pick answers as the first though the first drew the line it took.
TEST_F(EnginePickTest, ABoxPickOfALineWithMarksAnswersTheSameTwice) {
  CShape shape;
  MakeLine(shape, 2, 2, 12, 2);
  shape.SetFlags(0x1 | 0x2 | 0x4 | 0x10000);  // length with its text, width, from the first end
  ASSERT_TRUE(CGeometryEngine::AsksForMarks(shape.GetFlags()));
  ASSERT_NE(data.AddElement(s, 1, 1, shape), 0);
  // Wholly inside: the marks reach out of the box.
  const std::vector<FPoint> box = {{1, 1.5f}, {13, 2.5f}};
  EXPECT_EQ(Pick(1, box).ids, std::vector<int32_t>{Id(1)}) << "first pick";
  EXPECT_EQ(Pick(1, box).ids, std::vector<int32_t>{Id(1)}) << "second pick";
}

// Outlines read from pattern files are polylines, which the nearest pick measures by
// their nearest point (the engine drops no perpendicular on them): along a segment,
// at a bend, just beyond an end, and against a line that lies nearer.
TEST_F(EnginePickTest, NearestTakesAPolylineUnderTheCursor) {
  const float course[6] = {40, 0, 45, 0, 50, 5};
  Put(s, 4, kGeomPolyline, course, 3);
  Line(s, 5, 40, 0.6f, 45, 0.6f);
  struct Row {
    const char* name;
    FPoint at;
    std::vector<int32_t> numbers;
  } rows[] = {
      {"on its first segment", {42, -0.2f}, {4}},
      {"at its bend", {45.1f, -0.1f}, {4}},
      {"just beyond its last point", {50.1f, 5.2f}, {4}},
      {"the line lies nearer", {42, 0.35f}, {5}},
      {"beyond the aperture", {47, 0.5f}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Picked p = Pick(0, {row.at});
    std::vector<int32_t> ids;
    for (int32_t n : row.numbers) ids.push_back(Id(n));
    EXPECT_EQ(p.ids, ids);
  }
}

// Curves and arcs are measured by their nearest point too. A curve whose left leg
// runs up x = 0 lies nearer a click just left of that leg than the straight curve
// 0.93 further left, though a line across the first one's chord from the click never
// meets it; likewise a curve sagging under a click and the straight curve below it.
// Beside an arc's end the arc is as far as that end, so a line nearer than the end is
// taken.
TEST_F(EnginePickTest, NearestMeasuresCurvesAndArcsByTheirNearestPoint) {
  const float leg[18] = {0, 0, 0, 1, 0, 2, 0, 3, 0, 4, 2, 6, 4, 4, 4, 0, 0, 0};  // the points, a trim cell
  Put(s, 4, kGeomSmoothCurve, leg, 8);
  const float upright[8] = {-1.03f, 1, -1.03f, 2.5f, -1.03f, 4, 0, 0};
  Put(s, 5, kGeomSmoothCurve, upright, 3);
  const float sag[8] = {10, 8, 15, 5, 20, 8, 0, 0};
  Put(s, 6, kGeomSmoothCurve, sag, 3);
  const float straight[8] = {10, 4.17f, 15, 4.17f, 20, 4.17f, 0, 0};
  Put(s, 7, kGeomSmoothCurve, straight, 3);
  const float quarter[5] = {20, 0, 5, 0, 90};  // centre, radius, from 0 to 90 degrees
  Put(s, 8, kGeomArc, quarter, 1);
  Line(s, 9, 24, -2, 28, -2);
  painter.m_pickAperture = 15;
  struct Row {
    const char* name;
    FPoint at;
    int32_t number;
  } rows[] = {
      {"just left of the curve's leg", {-0.1f, 2.5f}, 4},
      {"beside the upright curve", {-0.9f, 2.5f}, 5},
      {"just above the sagging curve", {15, 5.1f}, 6},
      {"just below it", {15, 4.9f}, 6},
      {"beside the straight curve", {15, 4.3f}, 7},
      {"on the arc", {23.6f, 3.6f}, 8},
      {"beyond the arc's end, the line nearer", {25.9f, -0.9f}, 9},
      {"beyond the arc's end, the end nearer", {25.2f, -0.3f}, 8},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Pick(0, {row.at}).ids, std::vector<int32_t>{Id(row.number)});
  }
}

TEST_F(EnginePickTest, TheTaggedPointCarriesThePickAndTheDevicePoint) {
  Lines();
  painter.m_viewFlag = 1;
  const Picked p = Pick(0, {{5, 0.3f}});
  ASSERT_EQ(p.count, 1);
  const CGeoRef tag = g_geometry.GetComponents(p.result, 1, 1);
  EXPECT_EQ(tag.kind, 54);
  const FPoint start = g_geometry.PointOf(g_geometry.GetStartPoint(tag));
  EXPECT_NEAR(start.x, 5, 1e-4);
  EXPECT_NEAR(start.y, 0.3f, 1e-4);
  EXPECT_EQ(p.result.aux, GetPatternHandle(&data));
}

TEST_F(EnginePickTest, TheUnionBoxOfMode6) {
  Lines();
  struct Row {
    const char* name;
    std::vector<FPoint> at;
    FPoint low, high;
  } rows[] = {
      {"two lines", {{-1, -1}, {11, 3}}, {0, 0}, {10, 2}},
      {"empty space gives the reset corners", {{40, 20}, {41, 21}}, {99999, 99999}, {-99999, -99999}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Picked p = Pick(6, row.at);
    ASSERT_EQ(p.count, 2);
    const FPoint low = g_geometry.PointOf(g_geometry.GetComponents(p.result, 1, 1));
    const FPoint high = g_geometry.PointOf(g_geometry.GetComponents(p.result, 2, 2));
    EXPECT_FLOAT_EQ(low.x, row.low.x);
    EXPECT_FLOAT_EQ(low.y, row.low.y);
    EXPECT_FLOAT_EQ(high.x, row.high.x);
    EXPECT_FLOAT_EQ(high.y, row.high.y);
  }
}

// E7 lies at the same place in both pieces: the master's instance comes first; E8
// only in M. Master-only picking takes S's empty E7 with M's geometry.
TEST_F(EnginePickTest, MasterPieceFirstAndMasterOnly) {
  Line(s, 7, 0, 5, 10, 5);
  Line(m, 7, 0, 5, 10, 5);
  Line(m, 8, 0, 8, 10, 8);
  CStepInput script;
  script.m_entries.push_back(StepEntry{1, 1, 0, kSelectPlain});
  EXPECT_EQ(Pick(0, {{5, 5.2f}}, &script).ids, std::vector<int32_t>{Id(7)});
  EXPECT_EQ(Pick(0, {{5, 8.2f}}, &script).ids, std::vector<int32_t>{Id(8, m)});
  EXPECT_EQ(Pick(5, {{0, 0}}, &script, static_cast<int16_t>(m)).ids, (std::vector<int32_t>{Id(7, m), Id(8, m)}));
  script.m_masterOnly = 1;
  EXPECT_TRUE(Pick(0, {{5, 8.2f}}, &script).ids.empty());

  CShape empty;
  MakeLine(empty, 0, 0, 1, 0);
  empty.MakeEmpty();
  ASSERT_NE(data.AddElement(s, 1, 9, empty), 0);
  Line(m, 9, 0, 12, 10, 12);
  EXPECT_EQ(Pick(0, {{5, 12.2f}}, &script).ids, std::vector<int32_t>{Id(9)});
  script.m_masterOnly = 0;  // an empty instance is no candidate otherwise
  EXPECT_EQ(Pick(0, {{5, 12.2f}}, &script).ids, std::vector<int32_t>{Id(9, m)});
  // A hidden piece gives no candidates.
  data.GetPieceTable().SetPieceShown(m, 0);
  EXPECT_TRUE(Pick(0, {{5, 12.2f}}, &script).ids.empty());
}

TEST_F(EnginePickTest, CategoryMasksAndHiddenLayers) {
  Line(s, 1, 0, 0, 10, 0);
  CShape flagged;
  MakeLine(flagged, 0, 2, 10, 2);
  flagged.SetFlag(0x800000);
  ASSERT_NE(data.AddElement(s, 2, 2, flagged), 0);
  CShape plain;
  MakeLine(plain, 0, 0, 1, 0);
  const auto category = static_cast<int16_t>(plain.GetFilterBit());
  ASSERT_NE(category, 0);
  CStepInput script;
  script.m_entries.push_back(StepEntry{1, 1, 0, 0});
  struct Row {
    const char* name;
    int16_t mask;
    int16_t entry;  // the current entry index
    std::vector<int32_t> numbers;
  } rows[] = {
      {"no mask", 0, 0, {1, 2}},
      {"4096: only flagged shapes", CStepInput::kMaskFlagged, 0, {2}},
      {"the category's own bit", category, 0, {1, 2}},
      {"the category refused", static_cast<int16_t>(-category), 0, {}},
      {"past the last entry no mask applies", static_cast<int16_t>(-category), 1, {1, 2}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    script.m_entries[0].categoryMask = row.mask;
    script.m_currentEntry = row.entry;
    std::vector<int32_t> ids;
    for (int32_t n : row.numbers) ids.push_back(Id(n));
    EXPECT_EQ(Pick(2, {{-1, -1}, {11, 3}}, &script).ids, ids);
  }
  // In the grading module only working layers can be picked: E2 lies on layer 2.
  script.m_currentEntry = 1;
  data.GetWorkingLayers().Add(1);
  g_sysAttr.m_words[kWordModule] = 1;
  EXPECT_EQ(Pick(2, {{-1, -1}, {11, 3}}, &script).ids, std::vector<int32_t>{Id(1)});
}

TEST_F(EnginePickTest, NumberedPointsJoinAsTheMaskAllows) {
  Line(s, 1, 0, 0, 10, 0);
  data.Point(s, 1, 0, 0, 1, 1);
  data.Point(s, 2, 10, 0, 1, 1);
  const int32_t links[2] = {1, 2};
  data.SetElementPointLinks(s, 1, 2, links);
  CStepInput script;
  script.m_entries.push_back(StepEntry{1, 1, 0, 0});
  struct Row {
    const char* name;
    int16_t mask;
    int16_t count;  // the element and the points caught
  } rows[] = {
      {"no mask: the line and point 2", 0, 2},
      {"plain lines only", kSelectPlain, 1},
      {"plain lines and the points' bit", kSelectPlain | 0x800, 2},
      {"the specials' bit alone", 0x100, 0},
      {"plain lines refused, points admitted", -kSelectPlain, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    script.m_entries[0].categoryMask = row.mask;
    EXPECT_EQ(Pick(2, {{9, -1}, {11, 1}}, &script).count, row.count);
  }
}

TEST_F(EnginePickTest, ElementsContinuingAtAPoint) {
  Line(s, 1, 0, 0, 10, 0);
  Line(s, 2, 10, 0, 10, 10);
  Line(s, 3, 20, 5, 10, 0.005f);   // ends 0.005 from the point
  Line(s, 4, 5, -5, 15, 5);        // passes through the point in its middle
  float x = 10, y = 0;
  const CGeoRef at = g_geometry.MakePoint(&x, &y);
  const FPoint p{2, 0};
  const CGeoRef tagged = g_geometry.MakeTaggedPoint(1, &p, &p, 0, GetPatternHandle(&data), Id(1), "");
  struct Row {
    const char* name;
    float tolerance;
    std::vector<int32_t> numbers;
  } rows[] = {
      {"the shape's own tolerance: ends within 0.01", 0, {2, 3}},
      {"a tolerance of 0.002 leaves the near miss", 0.002f, {2}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<int32_t> ids;
    for (int32_t n : row.numbers) ids.push_back(Id(n));
    EXPECT_EQ(Ids(CollectElementsAtPoint(&context, tagged, at, row.tolerance)), ids);
  }
  x = 30;
  EXPECT_EQ(CollectElementsAtPoint(&context, tagged, g_geometry.MakePoint(&x, &y), 0).kind, 0);
  CCommandContext bare;
  EXPECT_EQ(CollectElementsAtPoint(&bare, tagged, at, 0).kind, 0);
}

TEST_F(EnginePickTest, EmptyPatternAndNoPainter) {
  const Picked nearest = Pick(0, {{5, 5}});
  EXPECT_EQ(nearest.count, 0);
  EXPECT_EQ(nearest.result.kind, 0);
  CCommandContext bare;
  CGeoRef result;
  int16_t count = -1;
  const int32_t device[4] = {0, 0, 10, 10};
  EXPECT_EQ(PickElements(&bare, nullptr, 6, 0, device, &result, &count), 0);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(PickAtWorldPoints(&context, nullptr, 0, CGeoRef{}, CGeoRef{}).kind, 0);  // no point given
}

// The nearest pick measures a polyline by the least of its squared distances,
// rooted once, and passes over chords whose box lies no nearer than the best so far:
// the answer is the float of the least root over every chord, bit for bit, over
// random polylines (points on a coarse grid, so that distances tie; some far out,
// some not finite) and pointers.
TEST(PolylineDistance, AnswersAsTheLeastRootOverEveryChord) {
  auto everyChord = [](const FPoint* p, int n, const FPoint& at) {
    double best = geom::Dist(p[0], at);
    for (int i = 0; i + 1 < n; ++i) {
      const double dx = static_cast<double>(p[i + 1].x) - p[i].x, dy = static_cast<double>(p[i + 1].y) - p[i].y;
      const double length2 = dx * dx + dy * dy;
      const double t = length2 > 0 ? std::clamp(((at.x - p[i].x) * dx + (at.y - p[i].y) * dy) / length2, 0.0, 1.0) : 0.0;
      best = std::min(best, geom::Dist(FPoint{static_cast<float>(p[i].x + t * dx), static_cast<float>(p[i].y + t * dy)}, at));
    }
    return static_cast<float>(best);
  };
  std::mt19937 random(20261230);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  const float nan = std::nanf("");
  int differing = 0, notFinite = 0;
  for (int round = 0; round < 20000; ++round) {
    const int n = 1 + static_cast<int>(random() % 40);
    std::vector<FPoint> points;
    for (int i = 0; i < n; ++i) {
      switch (random() % 12) {
        case 0: points.push_back({uniform(-1e7f, 1e7f), uniform(-1e7f, 1e7f)}); break;
        case 1: points.push_back({random() % 2 == 0 ? nan : INFINITY, uniform(0, 10)}); break;
        case 2: case 3: case 4: case 5:
          points.push_back({float(random() % 11), float(random() % 11)});
          break;
        default: points.push_back({uniform(-2, 12), uniform(-2, 12)}); break;
      }
    }
    const FPoint at = random() % 3 == 0 ? FPoint{float(random() % 11), float(random() % 11)}
                                        : FPoint{uniform(-3, 13), uniform(-3, 13)};
    const float got = PolylineDistance(points.data(), n, at), expected = everyChord(points.data(), n, at);
    if (std::isnan(expected)) ++notFinite;
    const bool same = std::memcmp(&got, &expected, sizeof got) == 0 || (std::isnan(got) && std::isnan(expected));
    if (!same && ++differing <= 5)
      ADD_FAILURE() << "round " << round << ": " << got << " against " << expected;
  }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(notFinite, 0);
}

// A pick at the pointer or in a box takes its candidates from the pattern's pick
// index: it must pick what the walk over every element picks, in the same order (a
// nearest pick keeps the first of a tie, a box pick lists in candidate order), over a
// random pattern of lines, arcs, curves, polylines and points in both pieces (some
// long, some far outside the view, some dashed, some with marks beside them), random
// pointers, boxes and apertures, with the numbered points the pick takes too, and
// again after edits, undo and redo, a transform and changes made on instances
// themselves.
TEST_F(EnginePickTest, TheIndexedPickAgreesWithTheWalk) {
  std::mt19937 random(20261230);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  auto makeShape = [&](CShape& shape, int kind) {
    const float x = uniform(-8, 38), y = uniform(-8, 28);
    const float size = kind % 7 == 0 ? uniform(10, 60) : uniform(0, 3);
    switch (kind % 5) {
      case 0:
        MakeLine(shape, x, y, x + uniform(-size, size), y + uniform(-size, size));
        break;
      case 1:
        MakeArc(shape, x, y, size / 2 + 0.01f);
        break;
      case 2: {
        float p[18];
        for (int k = 0; k < 8; ++k) {
          p[2 * k] = x + size * float(k) / 7;
          p[2 * k + 1] = y + uniform(-size, size) / 4;
        }
        p[16] = p[17] = 0;  // the trim cell
        const int16_t count = 8;
        ASSERT_EQ(shape.SetGeometry(kGeomSmoothCurve, p, &count), 0);
        break;
      }
      case 3: {
        float p[8];
        for (int k = 0; k < 4; ++k) {
          p[2 * k] = x + uniform(-size, size);
          p[2 * k + 1] = y + uniform(-size, size);
        }
        const int16_t count = 4;
        ASSERT_EQ(shape.SetGeometry(kGeomPolyline, p, &count), 0);
        break;
      }
      default: {
        const float p[2] = {x, y};
        const int16_t count = 1;
        ASSERT_EQ(shape.SetGeometry(kGeomPoint, p, &count), 0);
      }
    }
  };
  int32_t next = 1;
  const uint32_t markBit = GetMarkFlags() & (~GetMarkFlags() + 1);  // the lowest
  ASSERT_NE(markBit, 0u);
  auto add = [&](int32_t piece, int32_t number) {
    CShape shape;
    makeShape(shape, static_cast<int>(random() % 1000));
    if (random() % 8 == 0) shape.SetFlags(markBit);  // marks beside it
    if (random() % 8 == 0) shape.m_lineStyle = 2;    // dashed
    ASSERT_NE(data.AddElement(piece, 1 + static_cast<int32_t>(random() % 2), number, shape), 0);
  };
  for (; next <= 220; ++next) {
    const unsigned where = random() % 4;  // S, M or both
    if (where != 1) add(s, next);
    if (where != 0) add(m, next);
  }
  data.CommitJournalStep(0);

  struct Result {
    std::vector<int32_t> ids;
    std::vector<float> corners;
    int16_t count = 0;
  };
  auto pick = [&](int16_t mode, const int32_t* device) {
    Result out;
    CGeoRef result;
    EXPECT_EQ(PickElements(&context, nullptr, mode, 0, device, &result, &out.count), 0);
    out.ids = Ids(result);
    for (uint16_t i = 1; mode == 6 && i <= CGeometryEngine::GetComponentCount(result); ++i) {
      CExpansion x;
      g_geometry.Expand(g_geometry.GetComponents(result, i, i), x);
      if (x.points != nullptr) out.corners.insert(out.corners.end(), x.points, x.points + 2);
    }
    return out;
  };
  int picked = 0, points = 0;
  auto compare = [&](const char* when) {
    for (int k = 0; k < 24; ++k) {
      static constexpr int16_t kModes[] = {0, 0, 0, 7, 1, 2, 6};
      const int16_t mode = kModes[k % 7];
      painter.m_pickAperture = uniform(0.5f, 40);
      const float x = uniform(-6, 36), y = uniform(-6, 26);
      std::vector<int32_t> device = Device(x, y);
      const std::vector<int32_t> corner = Device(x + uniform(-8, 8), y + uniform(-8, 8));
      device.insert(device.end(), corner.begin(), corner.end());
      data.EnablePickIndex(false);
      const Result walked = pick(mode, device.data());
      data.EnablePickIndex(true);
      if (k == 0) pick(mode, device.data());  // the first ask after a change walks
      const Result indexed = pick(mode, device.data());
      EXPECT_EQ(indexed.ids, walked.ids) << when << ", mode " << mode << " at " << x << ", " << y;
      EXPECT_EQ(indexed.count, walked.count) << when << ", mode " << mode;
      EXPECT_EQ(indexed.corners, walked.corners) << when << ", mode " << mode;
      if (!walked.ids.empty()) ++picked;
      for (const int32_t id : walked.ids) points += GetElementIdPiece(id) == 0 ? 1 : 0;
    }
    // Nothing changed between the picks, so the index answers: the picks above used it.
    std::vector<CPieceElement*> near;
    const float box[4] = {10, 10, 10.5f, 10.5f};
    EXPECT_TRUE(data.GetPiecesElementsNear({s, m}, box, GetMarkFlags(), near)) << when;
  };
  compare("as made");

  for (int k = 0; k < 30; ++k) {
    const int32_t number = 1 + static_cast<int32_t>(random() % 220);
    const int32_t piece = k % 3 == 0 ? m : s;
    if (data.FindPieceElement(piece, PackElementId(number, piece, 0)) == nullptr) continue;
    CShape shape;
    makeShape(shape, k);
    data.ModifyElement(piece, PackElementId(number, piece, 0), shape);
  }
  for (int k = 0; k < 10; ++k) data.DeleteElement(s, 1 + static_cast<int32_t>(random() % 220));
  for (int k = 0; k < 20; ++k, ++next) add(k % 2 == 0 ? s : m, next);
  data.CommitJournalStep(0);
  compare("after edits");
  ASSERT_EQ(data.Undo(), 0);
  compare("after undo");
  ASSERT_EQ(data.Undo(), 0);
  compare("after undoing the first step");
  ASSERT_EQ(data.Redo(), 0);
  compare("after redo");
  CIntArray moved;
  for (int32_t number = 1; number <= 220; number += 3) moved.Add(number);
  data.TransformElements(nullptr, 2, FPoint{7, -4}, FPoint{}, FPoint{}, s, moved);
  data.CommitJournalStep(0);
  compare("after a move");
  for (int32_t number = 2; number <= 220; number += 5)
    if (CPieceElement* instance = data.FindPieceElement(s, PackElementId(number, s, 0)))
      instance->Move(FPoint{0, 0}, FPoint{-3, 5});
  compare("after instances moved themselves");
  for (int32_t number = 4; number <= 220; number += 9)
    if (CPieceElement* instance = data.FindPieceElement(s, PackElementId(number, s, 0))) instance->SetFlag(markBit);
  compare("after instances were given marks");
  EXPECT_GT(picked, 40);  // the comparisons above picked something
  EXPECT_GT(points, 0);   // numbered points among it
}

// ---- the pick step

class PickStepTest : public EnginePickTest {
 protected:
  PickStepTest() { script.m_entries.push_back(StepEntry{1, 9, 0, kSelectPlain}); }
  CGeoRef Click(float x, float y) {
    std::vector<int32_t> d = Device(x, y);
    return PickForStep(&context, script, d.data());
  }
  std::vector<int32_t> Numbers() const {
    std::vector<int32_t> out;
    for (int32_t id : Ids(script.m_stepResult)) out.push_back(GetElementIdNumber(id));
    return out;
  }
  void Square() {
    Line(s, 1, 0, 0, 10, 0);
    Line(s, 2, 10, 0, 10, 10);
    Line(s, 3, 10, 10, 0, 10);
    Line(s, 4, 0, 10, 0, 0);
  }
  CStepInput script;
};

TEST_F(PickStepTest, NearestPicksKeepEachElementOnce) {
  Lines();
  Click(5, 0.2f);
  Click(6, 0.2f);  // the same element again
  Click(5, 2.2f);
  EXPECT_EQ(Numbers(), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(script.m_stepCount, 2);
  Click(5, 15);  // empty space adds nothing
  EXPECT_EQ(script.m_stepCount, 2);
  // A step that has what it needs is left as it is.
  script.m_entries[0].needed = -2;
  Click(25, 0.2f);
  EXPECT_EQ(Numbers(), (std::vector<int32_t>{1, 2}));
  // Each picked point's tag is its element number.
  char tag[256] = {};
  g_geometry.GetTagText(g_geometry.GetComponents(script.m_stepResult, 2, 2), tag);
  EXPECT_STREQ(tag, "2");
}

TEST_F(PickStepTest, BoxNeedsTwoClicks) {
  Lines();
  script.m_pickMode = 2;
  Click(5, -1);
  EXPECT_EQ(script.m_clickIndex, 1);
  EXPECT_EQ(script.m_stepCount, 0);
  Click(25, 1);
  EXPECT_EQ(script.m_clickIndex, 0);
  EXPECT_EQ(Numbers(), (std::vector<int32_t>{1, 3}));
}

TEST_F(PickStepTest, ChainFollowsSingleContinuations) {
  struct Row {
    const char* name;
    bool branch;  // a third line at (10, 0)
    std::vector<int32_t> numbers;
  } rows[] = {
      {"a closed square ends at its start", false, {1, 2, 3, 4}},
      {"three lines at one point stop there", true, {1}},
  };
  Square();
  script.m_pickMode = 4;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.branch) Line(s, 5, 10, 0, 20, 0);
    script.m_stepResult = CGeoRef{};
    script.m_stepCount = 0;
    Click(2, 0.2f);
    EXPECT_EQ(Numbers(), row.numbers);
    EXPECT_EQ(script.m_stepCount, static_cast<int16_t>(row.numbers.size()));
  }
}

TEST_F(PickStepTest, ChainOnAClosedElementStopsAfterIt) {
  const float arc[5] = {5, 5, 3, 0, 360};  // a whole circle
  Put(s, 6, kGeomArc, arc, 1);
  Line(s, 7, 8, 5, 15, 5);  // touches the circle where it closes
  script.m_pickMode = 4;
  Click(5, 8.2f);
  EXPECT_EQ(Numbers(), std::vector<int32_t>{6});
}

TEST_F(PickStepTest, LayerPieceUnderTheCursor) {
  Line(s, 1, 0, 0, 10, 0, 2);
  Line(s, 2, 0, 0, 0, 10, 2);
  Line(s, 3, 20, 0, 30, 0, 1);
  script.m_pickMode = 3;
  Click(25, 5);  // no layer piece above layer 1 holds it
  EXPECT_EQ(script.m_stepCount, 0);
  Click(3, 3);
  EXPECT_EQ(Numbers(), (std::vector<int32_t>{1, 2}));
}

TEST_F(PickStepTest, OutlineAroundTheClick) {
  Square();
  Line(s, 5, 20, 0, 30, 0);
  script.m_pickMode = 5;  // words 2 and 4 are 0: a 50 by 50 box
  Click(5, 5);
  std::vector<int32_t> numbers = Numbers();
  std::sort(numbers.begin(), numbers.end());
  EXPECT_EQ(numbers, (std::vector<int32_t>{1, 2, 3, 4}));
}

TEST_F(PickStepTest, PicturePickedElements) {
  Lines();
  Line(s, 4, 0, 10, 30, 20);
  // The scene in its own colours first; the picked lines then show in the pick colour.
  CShapeRefList all;
  model.GetPieceElements(s, all);
  for (int i = 0; i < all.GetSize(); ++i) painter.DrawElements(all.GetAt(i), 0, &data);
  script.m_pickMode = 2;
  Click(-2, -1);
  Click(12, 3);
  ASSERT_EQ(script.m_stepCount, 2);
  std::filesystem::create_directories("pictures");
  ASSERT_TRUE(device->WritePng((std::filesystem::current_path() / "pictures" / "pick_elements.png").string()));
}

}  // namespace
