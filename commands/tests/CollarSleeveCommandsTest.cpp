// The collar and the sleeve conversion as the command table has them, run through the
// headless driver with the program's pattern tool: the collar on the sample bodice's
// front in every size (the back's sizes, which lack the picked lines, make nothing and
// shift nothing), the lapel's kinds and the sizes that cannot be drafted; the sleeve
// on three graded caps with its under-sleeve hem and its second seams at the elbow;
// the preview of the first size; one undo giving back the pattern's bytes; and a
// picture of each.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/RecordLayout.h"
#include "commands/tests/SizedCommands.h"
#include "control/ParamBranches.h"
#include "draw/DevicePainter.h"
#include "pattern/Element.h"
#include "pattern/PatternHandle.h"
#include "pattern/PieceElement.h"
#include "pattern/Shape.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DrawDevice.h"
#include "tools/draw/DrawTool.h"
#include "tools/pattern/PatternTool.h"

namespace {

constexpr float kTol = 2e-3f;
constexpr int32_t kFrontMaster = 8;   // the sample's front in its sample size
constexpr int32_t kShoulder = 16;     // the front's shoulder line
constexpr int32_t kCentreFront = 18;  // the front's centre line (x 61.0076)
constexpr float kCentreX = 61.0076f;
constexpr float kLevel = -3.04f;  // a pixel's centre in the collar's view

// The collar dialog's record: the texts as the dialog starts them, some replaced.
std::vector<uint8_t> CollarRecord(const std::map<int, const char*>& texts = {}, int16_t kind = 0, int16_t turn = 1) {
  static const char* const defaults[20] = {"0",   "0",   "2.5", "4", "2",   "20",  "17",  "6.5", "9.8", "-0.5",
                                           "1.3", "16",  "3",   "2.5", "3", "4.5", "3.5", "4.5", "4.5", "4.5"};
  std::vector<uint8_t> r(CPatternTool::kCollarRecordSize, 0);
  RecSetI16(r.data(), 0, kind);
  RecSetI16(r.data(), 2, turn);
  for (int i = 0; i < 20; ++i) {
    const auto it = texts.find(i);
    const char* t = it != texts.end() ? it->second : defaults[i];
    std::memcpy(r.data() + 4 + 24 * i, t, std::strlen(t));
  }
  RecSetI16(r.data(), 484, 7);
  return r;
}

std::vector<uint8_t> SleeveRecord(const std::map<int, const char*>& texts = {}) {
  static const char* const defaults[10] = {"56", "23.5", "13", "1.5", "1", "1", "1.5", "2", "0.1", "8.5"};
  std::vector<uint8_t> r(CPatternTool::kSleeveRecordSize, 0);
  for (int i = 0; i < 10; ++i) {
    const auto it = texts.find(i);
    const char* t = it != texts.end() ? it->second : defaults[i];
    std::memcpy(r.data() + 24 * i, t, std::strlen(t));
  }
  RecSetI16(r.data(), 240, 7);
  return r;
}

struct Made {
  int32_t number;
  int16_t type;
  std::vector<FPoint> points;
};

class DraftRun {
 public:
  DraftRun(CPatternData& data, const CCommandTable& table) : driver(data, table) {
    groups.Tools().draw = &g_drawTool;
    groups.Tools().pattern = &g_patternTool;
    groups.Register(driver.Controller());
    CIntArray sizes;
    driver.Controller().GetApplySizes(sizes);
    driver.Controller().SetSizeList(sizes);
  }
  // The driver's view turned to show world `w` (4 by 3).
  void View(const WorldRect& w) {
    const DeviceRect d{0, 0, 400, 300};
    driver.Painter().SetMapping(0, &d, &w);
  }
  void Run(int32_t command, const std::vector<Input>& inputs) {
    driver.Start(command);
    Feed(driver, inputs);
    EXPECT_FALSE(driver.RanAway());
    driver.EndCommands();
  }
  // The piece's elements numbered above `after`, by number.
  std::vector<Made> Of(int32_t piece, int32_t after) {
    std::vector<Made> out;
    for (int32_t n = after + 1; n <= driver.Pattern().GetMaxElementNumber(); ++n) {
      CShape shape;
      if (driver.Controller().GetElement(PackElementId(n, piece, 0), shape) == 0 || shape.GetType() <= 0) continue;
      Made m{n, shape.GetType(), {}};
      if (shape.GetType() == kGeomLine) {
        float p[8] = {};
        shape.GetPoints(p);
        m.points = {{p[0], p[1]}, {p[2], p[3]}};
        out.push_back(m);
        continue;
      }
      CExpansion x;
      g_geometry.Expand(g_geometry.MakeElementFromShape(shape), x);
      const int count = x.kind == kGeomLine ? 2 : x.kind == kGeomSmoothCurve ? x.CountWord() : x.HasArrays() ? 1 : 0;
      for (int k = 0; k < count; ++k) m.points.push_back({x.points[2 * k], x.points[2 * k + 1]});
      out.push_back(m);
    }
    return out;
  }

  CCommandDriver driver;
  CCommandGroups groups;
};

bool Near(FPoint a, FPoint b, float tol = kTol) { return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol; }

float Length(const Made& line) { return std::hypot(line.points[1].x - line.points[0].x, line.points[1].y - line.points[0].y); }
bool HasEnd(const Made& line, FPoint p) { return Near(line.points.front(), p) || Near(line.points.back(), p); }

// The x where the stored element crosses the level y, nearest x near.
float CrossingAtLevel(DraftRun& run, int32_t number, int32_t piece, float y, float near) {
  CShape shape;
  EXPECT_NE(run.driver.Controller().GetElement(PackElementId(number, piece, 0), shape), 0);
  const float x0 = near - 5, x1 = near + 5;
  const CGeoRef level = g_geometry.MakeLineXY(&x0, &y, &x1, &y);
  const CGeoRef at = g_geometry.MakePoint(&near, &y);
  const CGeoRef q = g_geometry.Intersect(g_geometry.MakeElementFromShape(shape), level, at);
  EXPECT_EQ(q.kind, kGeomPoint);
  return g_geometry.PointOf(q).x;
}

// What each collar element is, in the order a size's elements are made.
enum CollarElement { kLapelEdge, kKE, kEN, kKL, kGB, kNeckEdge, kRollLine, kOuterEdge, kCentreBack, kGorge, kNotchEdge, kMark };
// And each sleeve element.
enum SleeveElement { kTopSeam2 = 3, kTopElbow = 7, kUnderHem = 11, kUnderSeam2 = 12, kSleeveElements = 18 };

class CollarSleeveCommandsTest : public SizedCommandsTest {
 protected:
  static constexpr int16_t kWordApplyChecked = 61;
  void TearDown() override {
    SizedCommandsTest::TearDown();
    for (int32_t file : {11281, 11282}) std::remove(CParRecord::PathOf(file).c_str());
  }
  // The sample bodice worked on in its front, every size drafted together: the
  // shoulder lines drawn from the side neck point (the sample's run from the
  // shoulder point).
  void SampleFront(TestPattern& data) {
    ASSERT_TRUE(ReadSample(data, "Bodice.pac"));
    data.GetPieceTable().SetCurrentPiece(kFrontMaster);
    data.SetMasterPiece(kFrontMaster);
    g_sysAttr.m_words[kWordApplyChecked] = 1;
    for (int32_t piece = 6; piece <= 10; ++piece) {
      CPieceElement* shoulder = data.FindElement(kShoulder)->FindInstance(piece);
      ASSERT_NE(shoulder, nullptr);
      float p[8] = {};
      shoulder->GetPoints(p);
      const float reversed[4] = {p[2], p[3], p[0], p[1]};
      ASSERT_EQ(shoulder->SetGeometry(kGeomLine, reversed, nullptr), 0);
    }
  }
  // The collar drafted through the command with `record`: shoulder, centre front and
  // the level point 3 below the waist (on a pixel of the view).
  static void DraftCollar(DraftRun& run, const std::vector<uint8_t>& record) {
    run.View(WorldRect{14, -4, 78, 44});
    run.driver.AnswerDialog(11281, record);
    run.Run(11281, {{'P', 48.8f, 42}, {'P', kCentreX, 18}, {'P', kCentreX, kLevel}});
  }
  // The shoulder line of a front size: its side neck point and unit direction.
  static void Shoulder(DraftRun& run, int32_t piece, FPoint* neck, FPoint* along) {
    CShape shape;
    ASSERT_NE(run.driver.Controller().GetElement(PackElementId(kShoulder, piece, 0), shape), 0);
    float p[8] = {};
    shape.GetPoints(p);
    const float length = std::hypot(p[2] - p[0], p[3] - p[1]);
    *neck = {p[0], p[1]};
    *along = {(p[2] - p[0]) / length, (p[3] - p[1]) / length};
  }
  // The one-piece cap of three sizes: element 1 from the cap top (10, 20) down to
  // (10 + w, 5), element 2 down to (10 - w, 5); w 16, 17, 18. With `path`, the halves
  // run as one path from the -x end over the cap top.
  static std::vector<int32_t> ThreeCaps(TestPattern& data, bool path = false) {
    const std::vector<int32_t> ids = ThreeSizesOf(data);
    for (int k = 0; k < 3; ++k) {
      const float w = 16.0f + static_cast<float>(k);
      const int32_t piece = ids[static_cast<size_t>(k)];
      data.Place(1, piece, 1, *LineGeom(10, 20, 10 + w, 5));
      data.Place(2, piece, 1, path ? *LineGeom(10 - w, 5, 10, 20) : *LineGeom(10, 20, 10 - w, 5));
    }
    return ids;
  }
  static constexpr FPoint kCapTop{24, 22};  // where the two-piece sleeve's cap top goes
  // The halves picked as the construction takes them: the first on the +x side.
  static void DraftSleeve(DraftRun& run, const std::vector<uint8_t>& record) {
    run.driver.AnswerDialog(11282, record);
    run.Run(11282, {{'P', 17, 12.5f}, {'P', 3, 12.5f}, {'P', kCapTop.x, kCapTop.y}});
  }
  // A pick of element `number` of the piece, as a click leaves it.
  static CGeoRef Pick(CPatternData& data, int32_t number, int32_t piece, FPoint at) {
    const CGeoRef t =
        g_geometry.MakeTaggedPoint(1, &at, &at, 0, GetPatternHandle(&data), PackElementId(number, piece, 0), nullptr);
    return g_geometry.MakeCompositeFromArray(&t, 1);
  }
  static CGeoRef Point(FPoint p) { return g_geometry.MakePoint(&p.x, &p.y); }
};

// The default collar on the sample front: every front size gets the same elements
// under the same numbers, each from its own shoulder line (the neck edge ends 0.5
// inside the side neck point), and the back's sizes, which lack the picked lines and
// stand between the front's in the size list, get nothing; one undo gives back the
// pattern's bytes.
TEST_F(CollarSleeveCommandsTest, TheDefaultCollarOnTheSampleFrontInEverySize) {
  TestPattern data;
  SampleFront(data);
  DraftRun run(data, table);
  const int32_t max = data.GetMaxElementNumber();
  const std::string before = PatternBytes(data);
  DraftCollar(run, CollarRecord());
  ASSERT_EQ(run.driver.DialogsShown(), std::vector<int16_t>{11281});
  const std::vector<Made> master = run.Of(kFrontMaster, max);
  ASSERT_EQ(master.size(), static_cast<size_t>(kMark + 1)) << "the front, the collar and its shoulder mark";
  for (int32_t piece = 1; piece <= 10; ++piece) {
    SCOPED_TRACE(piece);
    const std::vector<Made> made = run.Of(piece, max);
    if (piece <= 5) {
      EXPECT_TRUE(made.empty()) << "a back size has no shoulder line to draft from";
      continue;
    }
    ASSERT_EQ(made.size(), master.size());
    for (size_t k = 0; k < made.size(); ++k) {
      EXPECT_EQ(made[k].number, master[k].number);
      EXPECT_EQ(made[k].type, master[k].type);
    }
    // The break point: 2 beyond the centre front, 20 above the level point.
    EXPECT_TRUE(Near(made[kLapelEdge].points.back(), {kCentreX + 2, kLevel + 20})) << made[kLapelEdge].points.back().y;
    EXPECT_TRUE(HasEnd(made[kGB], {kCentreX + 2, kLevel + 20}));
    FPoint neck, along;
    Shoulder(run, piece, &neck, &along);
    EXPECT_TRUE(HasEnd(made[kEN], {neck.x + 0.5f * along.x, neck.y + 0.5f * along.y}));
    EXPECT_NEAR(Length(made[kKL]), 3, kTol) << "K lies notch value 1 from the lapel point";
    EXPECT_NEAR(Length(made[kMark]), 1, kTol);
  }
  Picture(data, kFrontMaster, WorldRect{30, -8, 80, 50}, "collar_front");
  EXPECT_TRUE(OneUndoGivesBack(data, before));
}

// The lapel's kinds, the turned collar and the sizes that cannot be drafted, on the
// sample front's sample size.
TEST_F(CollarSleeveCommandsTest, CollarVariantsAndSizesThatCannotBeDrafted) {
  struct Row {
    const char* name;
    std::vector<uint8_t> record;
    bool made;
    float kl;  // the lapel's top edge from K to the lapel point
  };
  const Row rows[] = {
      {"notched", CollarRecord(), true, 3},
      {"peaked: the peak point replaces the lapel point", CollarRecord({}, 1), true, 4.5f},
      {"no front extension: the break point on the centre front", CollarRecord({{4, "0"}}), true, 3},
      {"turned: the centre back stands upright", CollarRecord({}, 0, 2), true, 3},
      {"the notch's circles do not meet", CollarRecord({{14, "100"}}), false, 0},
      {"the peak's circles do not meet", CollarRecord({{19, "100"}}, 1), false, 0},
      {"the back's lengths differ by more than the neck to the outer edge", CollarRecord({{1, "50"}}), false, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TestPattern data;
    SampleFront(data);
    DraftRun run(data, table);
    const int32_t max = data.GetMaxElementNumber();
    DraftCollar(run, row.record);
    const std::vector<Made> made = run.Of(kFrontMaster, max);
    if (!row.made) {
      for (int32_t piece = 1; piece <= 10; ++piece) EXPECT_TRUE(run.Of(piece, max).empty()) << piece;
      continue;
    }
    ASSERT_EQ(made.size(), static_cast<size_t>(kMark + 1));
    EXPECT_NEAR(Length(made[kKL]), row.kl, kTol);
    const float extension = row.record[4 + 24 * 4] == '0' ? 0 : 2;
    EXPECT_TRUE(Near(made[kLapelEdge].points.back(), {kCentreX + extension, kLevel + 20}));
    const Made& back = made[kCentreBack];
    if (RecI16(row.record.data(), 2) == 2) {
      EXPECT_NEAR(back.points[0].x, back.points[1].x, kTol) << "upright";
      EXPECT_GT(back.points[0].y, back.points[1].y) << "X2 above X1";
    } else {
      EXPECT_GT(std::fabs(back.points[0].x - back.points[1].x), 1) << "as drafted, leaning";
    }
  }
}

// The sleeve with its defaults on three graded caps: in every size the under sleeve's
// hem is the cuff less measure 4 (11.5) and the reference lines span the size's own
// cap.
TEST_F(CollarSleeveCommandsTest, TheDefaultSleeveInEverySize) {
  pieces = ThreeCaps(sized);
  DraftRun run(sized, table);
  const int32_t max = sized.GetMaxElementNumber();
  const std::string before = PatternBytes(sized);
  DraftSleeve(run, SleeveRecord());
  ASSERT_EQ(run.driver.DialogsShown(), std::vector<int16_t>{11282});
  const std::vector<Made> first = run.Of(pieces[0], max);
  const float elbow = kCapTop.y - 56 + 23.5f;
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const std::vector<Made> made = run.Of(pieces[k], max);
    ASSERT_EQ(made.size(), static_cast<size_t>(kSleeveElements));
    for (size_t e = 0; e < made.size(); ++e) EXPECT_EQ(made[e].number, first[e].number);
    EXPECT_NEAR(Length(made[kUnderHem]), 11.5f, kTol);
    const float w = 16.0f + static_cast<float>(k);
    EXPECT_TRUE(HasEnd(made[kTopElbow], {kCapTop.x - w, elbow}) && HasEnd(made[kTopElbow], {kCapTop.x + w, elbow}));
  }
  Picture(sized, pieces[0], WorldRect{2, -40, 46, 26}, "sleeve_two_piece");
  EXPECT_TRUE(OneUndoGivesBack(sized, before));
}

// Measure 9 sets the second seams' elbow points either side of their fold line's; the
// seams are smooth curves through points spaced along them, so at the elbow level
// they stand apart by a little less than twice measure 9 more than with measure 9 at
// 0 (the two chains part above the elbow in any case), the top seam always nearer the
// centre line.
TEST_F(CollarSleeveCommandsTest, Measure9PartsTheSecondSeamsAtTheElbow) {
  const auto gap = [&](const char* apart) {
    TestPattern data;
    const int32_t piece = ThreeCaps(data)[0];
    DraftRun run(data, table);
    const int32_t max = data.GetMaxElementNumber();
    DraftSleeve(run, SleeveRecord({{8, apart}}));
    const std::vector<Made> made = run.Of(piece, max);
    EXPECT_EQ(made.size(), static_cast<size_t>(kSleeveElements));
    if (made.size() != static_cast<size_t>(kSleeveElements)) return 0.0f;
    const float elbow = kCapTop.y - 56 + 23.5f;
    const float top = CrossingAtLevel(run, made[kTopSeam2].number, piece, elbow, kCapTop.x - 8);
    const float under = CrossingAtLevel(run, made[kUnderSeam2].number, piece, elbow, kCapTop.x - 8);
    return under - top;
  };
  const float none = gap("0");
  EXPECT_GT(none, 0);
  for (float apart : {0.1f, 0.3f, 0.5f}) {
    SCOPED_TRACE(apart);
    const float wider = gap(std::to_string(apart).c_str()) - none;
    EXPECT_GT(wider, 1.5f * apart);
    EXPECT_LT(wider, 2 * apart);
  }
}

// Halves that run as one path from the -x end (the second starting right of the first)
// are mirrored before the construction and the sleeve mirrored back: the sleeve is the
// mirror image, about the centre line, of the one from the same cap picked the other
// way round.
TEST_F(CollarSleeveCommandsTest, HalvesPickedTheOtherWayRoundGiveTheMirrorImage) {
  const auto boxes = [&](bool path, FPoint first, FPoint second) {
    TestPattern data;
    const int32_t piece = ThreeCaps(data, path)[0];
    DraftRun run(data, table);
    const int32_t max = data.GetMaxElementNumber();
    run.driver.AnswerDialog(11282, SleeveRecord());
    run.Run(11282, {{'P', first.x, first.y}, {'P', second.x, second.y}, {'P', kCapTop.x, kCapTop.y}});
    std::vector<std::array<float, 4>> out;
    for (const Made& m : run.Of(piece, max)) {
      std::array<float, 4> box = {1e9f, 1e9f, -1e9f, -1e9f};
      for (FPoint p : m.points) {
        box = {std::min(box[0], p.x), std::min(box[1], p.y), std::max(box[2], p.x), std::max(box[3], p.y)};
      }
      out.push_back(box);
    }
    return out;
  };
  const auto plain = boxes(false, {17, 12.5f}, {3, 12.5f});
  const auto flipped = boxes(true, {3, 12.5f}, {17, 12.5f});
  ASSERT_EQ(plain.size(), static_cast<size_t>(kSleeveElements));
  ASSERT_EQ(flipped.size(), plain.size());
  for (size_t k = 0; k < plain.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(flipped[k][0], 2 * kCapTop.x - plain[k][2], 0.01f);
    EXPECT_NEAR(flipped[k][2], 2 * kCapTop.x - plain[k][0], 0.01f);
    EXPECT_NEAR(flipped[k][1], plain[k][1], 0.01f);
    EXPECT_NEAR(flipped[k][3], plain[k][3], 0.01f);
  }
}

// A size whose cuff cannot be drafted (the hem line of measure 3 cannot meet the line
// from the second fold line's cap point at a right angle) makes nothing, and the
// sizes after it still get their own sleeves; a cuff too wide for every size makes
// nothing at all.
TEST_F(CollarSleeveCommandsTest, ASleeveWhoseCuffCannotBeDraftedIsSkipped) {
  // The size that cannot be drafted: the middle one, or the first, which then lends no
  // element numbers and the two after it still share theirs.
  for (const size_t bad : {size_t{1}, size_t{0}}) {
    SCOPED_TRACE(bad);
    // The bad size's cap is 50 high and 10 wide: its second fold line's cap point
    // lies 7.8 from the hem point, closer than the cuff width of 13.
    TestPattern data;
    const std::vector<int32_t> ids = ThreeCaps(data);
    data.FindElement(1)->FindInstance(ids[bad])->SetGeometry(kGeomLine, std::array<float, 4>{10, 20, 15, -30}.data(), nullptr);
    data.FindElement(2)->FindInstance(ids[bad])->SetGeometry(kGeomLine, std::array<float, 4>{10, 20, 5, -30}.data(), nullptr);
    DraftRun run(data, table);
    const int32_t max = data.GetMaxElementNumber();
    if (bad == 0) {
      // The halves picked where the first size has them.
      run.driver.AnswerDialog(11282, SleeveRecord());
      run.Run(11282, {{'P', 10.75f, 12.5f}, {'P', 9.25f, 12.5f}, {'P', kCapTop.x, kCapTop.y}});
    } else {
      DraftSleeve(run, SleeveRecord());
    }
    EXPECT_TRUE(run.Of(ids[bad], max).empty());
    const float elbow = kCapTop.y - 56 + 23.5f;
    std::vector<int32_t> numbers;
    for (size_t k = 0; k < ids.size(); ++k) {
      if (k == bad) continue;
      SCOPED_TRACE(k);
      const std::vector<Made> made = run.Of(ids[k], max);
      ASSERT_EQ(made.size(), static_cast<size_t>(kSleeveElements));
      const float w = 16.0f + static_cast<float>(k);
      EXPECT_TRUE(HasEnd(made[kTopElbow], {kCapTop.x - w, elbow}) && HasEnd(made[kTopElbow], {kCapTop.x + w, elbow}))
          << "the size's own cap";
      std::vector<int32_t> own;
      for (const Made& m : made) own.push_back(m.number);
      if (numbers.empty()) numbers = own;
      EXPECT_EQ(own, numbers) << "the drafted sizes share their element numbers";
    }
  }
  TestPattern data;
  const std::vector<int32_t> ids = ThreeCaps(data);
  DraftRun run(data, table);
  const int32_t max = data.GetMaxElementNumber();
  DraftSleeve(run, SleeveRecord({{2, "60"}}));
  for (int32_t piece : ids) EXPECT_TRUE(run.Of(piece, max).empty()) << piece;
}

// The dialogs' preview (mode 0) drafts the first size only and changes no pattern: the
// collar's lapel point, worn lapel, flat front and the collar piece with its edges as
// straight chains; the sleeve's elements as the command makes them. Without their
// parameter files both commands make nothing.
TEST_F(CollarSleeveCommandsTest, PreviewsAndMissingParameterFiles) {
  TestPattern front;
  SampleFront(front);
  DraftRun collarRun(front, table);
  CGeoRef collarRefs[20] = {Pick(front, kShoulder, kFrontMaster, {48.8f, 42}),
                            Pick(front, kCentreFront, kFrontMaster, {kCentreX, 18}), Point({kCentreX, 0})};
  pieces = ThreeCaps(sized);
  DraftRun sleeveRun(sized, table);
  CGeoRef sleeveRefs[20] = {Pick(sized, 1, pieces[0], {17, 12.5f}), Pick(sized, 2, pieces[0], {3, 12.5f}),
                            Point(kCapTop)};
  const std::string frontBefore = PatternBytes(front), sleeveBefore = PatternBytes(sized);
  CParRecord collar(CPatternTool::kCollarRecordSize), sleeve(CPatternTool::kSleeveRecordSize);
  collar.Bytes() = CollarRecord({}, 0, 2);
  sleeve.Bytes() = SleeveRecord();
  ASSERT_TRUE(collar.Write(11281));
  ASSERT_TRUE(sleeve.Write(11282));

  const CGeoRef preview = g_patternTool.MakeCollar(collarRun.driver.Controller(), 0, collarRefs);
  ASSERT_EQ(CGeometryEngine::GetComponentCount(preview), 20) << "L; 5 worn; 5 flat; 6 chain lines and 3 edges";
  int curves = 0;
  for (uint16_t k = 1; k <= 20; ++k) {
    CExpansion x;
    g_geometry.Expand(g_geometry.GetComponents(preview, k, k), x);
    curves += x.kind == kGeomSmoothCurve ? 1 : 0;
    if (k == 1) {
      EXPECT_EQ(x.kind, kGeomPoint);
    }
  }
  EXPECT_EQ(curves, 2) << "only the lapel edge, twice: the chains stay straight";
  const CGeoRef sleevePreview = g_patternTool.ConvertSleeve(sleeveRun.driver.Controller(), 0, sleeveRefs);
  EXPECT_EQ(CGeometryEngine::GetComponentCount(sleevePreview), kSleeveElements);
  EXPECT_TRUE(PatternBytes(front) == frontBefore && PatternBytes(sized) == sleeveBefore) << "a preview changes nothing";

  std::remove(CParRecord::PathOf(11281).c_str());
  std::remove(CParRecord::PathOf(11282).c_str());
  for (int16_t mode : {0, 1}) {
    SCOPED_TRACE(mode);
    EXPECT_TRUE(g_patternTool.MakeCollar(collarRun.driver.Controller(), mode, collarRefs).IsEmpty());
    EXPECT_TRUE(g_patternTool.ConvertSleeve(sleeveRun.driver.Controller(), mode, sleeveRefs).IsEmpty());
  }
}

}  // namespace
