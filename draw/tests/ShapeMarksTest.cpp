// Measurement marks on lines, arcs and curves: which marks a shape's flags and the
// element filter give, where they lie, the sizes of their texts, how they are
// recorded for a later replay, and the styled parallel copy; and a picture of them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/Folders.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "draw/tests/FlattenTestKit.h"
#include "draw/tests/PainterKit.h"
#include "geometry/GeometryEngine.h"
#include "pattern/PatternData.h"
#include "platform/gdi/DC.h"
#include "platform/tests/TempFolder.h"
#include "testkit/RecordingPainter.h"

namespace {

constexpr uint32_t kLength = 0x1, kLengthText = 0x2, kWidth = 0x4, kHeight = 0x8, kChord = 0x10;
constexpr uint32_t kLinkValues = 0x200, kThirds = 0x40, kFirstEndA = 0x10000, kDivideBackward = 0x40000, kStyledCopy = 0x200000;

// The mark parts collected for a shape: each part's kind, first point and, for
// texts, the text, height and angle.
struct CollectedPart {
  int16_t kind = 0;
  float x = 0, y = 0;
  std::string text;
  float height = 0, angle = 0;
};

struct MarksFixture : PainterFixture {
  int32_t savedTextSize = g_sysAttr.GetInt(13);
  MarksFixture() {
    const float size = 1.0f;
    g_sysAttr.SetValue(&size, 13);
    g_geometry.PoolMark(kMarkPush);
  }
  ~MarksFixture() {
    g_geometry.PoolMark(kMarkPop);
    g_sysAttr.SetValue(&savedTextSize, 13);
  }

  // Collect mode, with a text element standing in for the values when given.
  std::vector<CollectedPart> Collect(CShape& shape, const char* text = nullptr) {
    CGeoRef io;
    if (text != nullptr) {
      io = g_geometry.MakeText(text, static_cast<int16_t>(std::strlen(text) + 1));
    }
    EXPECT_EQ(g_geometry.DrawShapeMarks(nullptr, 0, &shape, &io, 0), 0);
    std::vector<CollectedPart> parts;
    const uint16_t n = CGeometryEngine::GetComponentCount(io);
    for (uint16_t i = 1; io.kind != 0 && i <= n; ++i) {
      CExpansion x;
      g_geometry.Expand(g_geometry.GetComponents(io, i, i), x);
      if (!x.HasArrays()) continue;
      CollectedPart p;
      p.kind = x.kind;
      p.x = x.points[0];
      p.y = x.points[1];
      if (x.kind == kGeomText) {
        const auto* rec = static_cast<const uint8_t*>(x.counts);
        p.text.assign(reinterpret_cast<const char*>(rec + TextRec::kText),
                      RecTextLen(rec, TextRec::kText, TextRec::kTextRoom));
        p.height = RecF32(rec, TextRec::kHeight);
        p.angle = RecF32(rec, TextRec::kAngle);
      }
      parts.push_back(p);
    }
    return parts;
  }
};

std::unique_ptr<CShape> Line(float x1, float y1, float x2, float y2, uint32_t flags) {
  auto shape = MakeShape(kGeomLine, {x1, y1, x2, y2});
  shape->SetFlags(flags);
  return shape;
}

std::vector<CollectedPart> TextsOf(const std::vector<CollectedPart>& parts) {
  std::vector<CollectedPart> texts;
  for (const CollectedPart& p : parts)
    if (p.kind == kGeomText) texts.push_back(p);
  return texts;
}

// Recorded item codes by their filter category (the hundreds of the code).
std::map<int, int> CodesByHundreds(const CShapeItemList& items) {
  std::map<int, int> count;
  for (int i = 0; i < items.GetCount(); ++i) {
    const int code = items.GetItemCode(i);
    ++count[code < 0 ? -((-code - 1) / 100 + 1) * 100 : 0];
  }
  return count;
}

}  // namespace

TEST(ShapeMarks, DimensionsFollowTheMeasuresAndTheFilter) {
  MarksFixture f;
  struct Case {
    const char* what;
    std::vector<float> line;
    uint32_t flags;
    uint32_t filterOff;
    int texts;
  } cases[] = {
      {"width only: a horizontal line has no height", {0, 0, 10, 0}, kWidth | kHeight | kFirstEndA, 0, 1},
      {"width and height of a slanted line", {0, 0, 6, 8}, kWidth | kHeight | kFirstEndA, 0, 2},
      {"a length below 1.999 gets no mark", {0, 0, 1.9f, 0}, kLength | kFirstEndA, 0, 0},
      {"a hidden category makes no mark", {0, 0, 10, 0}, kWidth | kFirstEndA, kFilterLineMarks2, 0},
      {"all four on a slanted line", {0, 0, 6, 8}, kWidth | kHeight | kChord | kLength, 0, 4},
      {"no flag, no mark", {0, 0, 6, 8}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_elementFilter.SetMask(0xFFFFFFFF & ~c.filterOff);
    auto shape = Line(c.line[0], c.line[1], c.line[2], c.line[3], c.flags);
    EXPECT_EQ(static_cast<int>(TextsOf(f.Collect(*shape)).size()), c.texts);
  }
}

// A line with a link record shows its values along it: both ends' when they differ,
// one in the middle when they are equal, none when both are nought; a line without a
// record shows none.
TEST(ShapeMarks, LinkValuesAlongALine) {
  MarksFixture f;
  g_elementFilter.SetMask(0xFFFFFFFF);
  struct Row {
    const char* name;
    bool record;
    float first, second;
    size_t texts;
  } rows[] = {
      {"two values", true, 1.0f, 1.5f, 2},
      {"equal values", true, 1.0f, 1.0f, 1},
      {"nothing to show", true, 0.0f, 0.0f, 0},
      {"no record", false, 1.0f, 1.5f, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto line = Line(0, 0, 10, 0, kLinkValues | kFirstEndA);
    if (row.record) {
      uint8_t link[LinkRec::kSize38] = {};
      RecSetF32(link, LinkRec::kStartLength, row.first);
      RecSetF32(link, LinkRec::kEndLength, row.second);
      line->SetLink(kLinkAttach, link);
    } else {
      line->SetLinkKind(kLinkAttach);
    }
    const std::vector<CollectedPart> texts = TextsOf(f.Collect(*line));
    ASSERT_EQ(texts.size(), row.texts);
    if (row.texts == 2) {
      EXPECT_NEAR(texts[0].x, 0.5f, 1e-3);  // half a centimetre in from each end
      EXPECT_NEAR(texts[1].x, 9.5f, 1e-3);
    } else if (row.texts == 1) {
      EXPECT_NEAR(texts[0].x, 5.0f, 1e-3);
    }
  }
}

TEST(ShapeMarks, TextHeightShrinksUntilTheLineHasRoom) {
  MarksFixture f;
  // A 3-byte text: 12 long keeps twice word 13; 6 long shrinks five times by 0.9.
  struct Case {
    float length;
    float height;
  } cases[] = {{12, 2.0f}, {6, 2.0f * static_cast<float>(std::pow(0.9f, 5))}, {30, 2.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    auto shape = Line(0, 0, c.length, 0, kWidth | kFirstEndA);
    const auto texts = TextsOf(f.Collect(*shape, "abc"));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "abc");
    EXPECT_NEAR(texts[0].height, c.height, 1e-4);
  }
  // A measure just under 2 can never leave 2 free: the search still ends.
  auto tight = Line(0, 0, 1.9995f, 0, kWidth | kFirstEndA);
  const auto texts = TextsOf(f.Collect(*tight, "abc"));
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_GT(texts[0].height, 0.0f);
}

TEST(ShapeMarks, LengthMarkSideFollowsTheFirstEnd) {
  MarksFixture f;
  // The length mark of a line from (0, 0) to (10, 0) lies 2 to its left with the
  // first end A at its start and 2 to its right with the ends exchanged; its text is
  // centred between them.
  for (auto [flags, y] : {std::pair<uint32_t, float>{kLength | kFirstEndA, 2.0f}, {kLength, -2.0f}}) {
    SCOPED_TRACE(flags);
    auto shape = Line(0, 0, 10, 0, flags);
    const auto texts = TextsOf(f.Collect(*shape));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NEAR(texts[0].x, 5.0f, 1e-3);
    EXPECT_NEAR(texts[0].y, y, 1e-3);
  }
}

TEST(ShapeMarks, LengthTextOfAnArcStandsUpright) {
  MarksFixture f;
  // A quarter arc from (10, 0) to (0, 10): its gap runs up and to the left (135
  // degrees), where the text stood on its head; upright it reads at 315.
  const int16_t one = 1;
  auto arc = MakeShape(kGeomArc, {0, 0, 10, 0, 90}, &one);
  arc->SetFlags(kLength | kFirstEndA);
  const auto texts = TextsOf(f.Collect(*arc));
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NEAR(texts[0].angle, 315, 0.5);
}

// The length of a line drawn leftward (a hem from the side seam to the centre) stood
// on its head at 180 degrees; a line's length reads upright whichever way it runs.
TEST(ShapeMarks, LengthTextOfALineStandsUprightWhicheverWayItRuns) {
  MarksFixture f;
  struct Row {
    float x1, y1, x2, y2, angle;
  };
  const Row rows[] = {{18, 0, 0, 0, 0}, {0, 0, 18, 0, 0}, {0, 10, 0, 0, 90}, {0, 0, 0, 10, 90}, {10, 10, 0, 0, 45}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.x1 << "," << row.y1 << " to " << row.x2 << "," << row.y2);
    for (uint32_t end : {kFirstEndA, 0u}) {
      auto shape = Line(row.x1, row.y1, row.x2, row.y2, kLength | end);
      const auto texts = TextsOf(f.Collect(*shape));
      ASSERT_EQ(texts.size(), 1u);
      EXPECT_NEAR(std::fmod(texts[0].angle + 360.0f, 360.0f), row.angle, 0.5);
    }
  }
}

TEST(ShapeMarks, DivisionsCountFromTheStartUnlessExactlyOneDirectionFlag) {
  MarksFixture f;
  struct Case {
    uint32_t flags;
    float firstX;
  } cases[] = {{kThirds, 0}, {kThirds | kFirstEndA | kDivideBackward, 0}, {kThirds | kFirstEndA, 9},
               {kThirds | kDivideBackward, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    auto shape = Line(0, 0, 9, 0, c.flags);
    const auto parts = f.Collect(*shape);
    ASSERT_EQ(parts.size(), 3u);
    for (const CollectedPart& p : parts) EXPECT_EQ(p.kind, kGeomArc);
    // The first arc starts where the counting starts: its centre lies over the
    // first third (or the last).
    const float centreX = parts[0].x;
    EXPECT_NEAR(centreX, c.firstX == 0 ? 1.5f : 7.5f, 1e-3);
  }
}

TEST(ShapeMarks, DrawnMarksAreRecordedByCategoryAndHiddenOnReplay) {
  MarksFixture f;
  auto shape = Line(1, 1, 9, 1, kWidth | kLength | kLengthText | kFirstEndA);
  // Through the cache path: the recorded items carry the marks' categories, and the
  // two inner extension lines of the length mark are recorded though not drawn.
  CPatternData pattern;
  f.painter.DrawShapeRecorded(shape.get(), 0, &pattern);
  ASSERT_EQ(shape->m_cacheCurrent, 1);
  const auto codes = CodesByHundreds(shape->GetCache());
  EXPECT_EQ(codes.at(0), 1) << "the line itself";
  EXPECT_GT(codes.at(-300), 0) << "the width mark (items -201 to -300)";
  EXPECT_GT(codes.at(-600), 0) << "the length mark and the length text (items -501 to -600)";
  EXPECT_EQ(codes.count(-400), 0u) << "no height mark on a horizontal line";

  // Replayed with the width marks' category hidden, their lines go; the line and
  // the length mark stay.
  const size_t allLines = [&] {
    f.device->Clear();
    f.painter.DrawShapeRecorded(shape.get(), 0, &pattern);
    return f.Count("LineTo");
  }();
  g_elementFilter.SetMask(0xFFFFFFFF & ~static_cast<uint32_t>(kFilterLineMarks2));
  f.device->Clear();
  f.painter.DrawShapeRecorded(shape.get(), 0, &pattern);
  const size_t fewer = f.Count("LineTo");
  EXPECT_LT(fewer, allLines);
  EXPECT_GT(fewer, 0u);
}

TEST(ShapeMarks, AHitTestAnswersTheSameBeforeAndAfterTheShapeKeptItsDrawing) {
  // The answer of a full drawing: a line answers for itself, not for the marks beside
  // it; a mark pair's parts are classified whatever the filter shows.
  const auto notch = flattentest::NotchRecord(2, 2, 1, 0.5f);
  struct Case {
    const char* what;
    std::function<std::unique_ptr<CShape>()> make;
    uint32_t filterOff;
    std::array<float, 4> box;
    int16_t mode;
    int16_t expected;
  } cases[] = {
      {"wholly inside: a line whose marks reach out of the box",
       [] { return Line(1, 1, 9, 1, kWidth | kLength | kLengthText | kFirstEndA); }, 0, {0.5f, 0.5f, 9.5f, 1.5f}, 1,
       kClassInside},
      {"never stopping: the same line", [] { return Line(1, 1, 9, 1, kWidth | kLength | kLengthText | kFirstEndA); },
       0, {0.5f, 0.5f, 9.5f, 1.5f}, 3, kClassInside},
      {"touching: a box over the marks only",
       [] { return Line(1, 1, 9, 1, kWidth | kLength | kLengthText | kFirstEndA); }, 0, {-20, 1.6f, 30, 20}, 2,
       kClassOutside},
      {"wholly inside: a mark pair whose mark the filter hides",
       [&] { return MakeShape(kGeomTwoArmMark, {5, 0}, notch.data()); }, kFilterAttachedLine, {4, -1, 6, 2}, 1,
       kClassInside},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MarksFixture f;
    const DeviceRect d{0, 0, 100, 100};
    const WorldRect w{-5, -10, 25, 20};
    f.painter.SetMapping(0, &d, &w);
    g_elementFilter.SetMask(0xFFFFFFFF & ~c.filterOff);
    CPatternData pattern;
    auto shape = c.make();
    auto hitTest = [&] {
      f.painter.EnableClipBox(c.mode);
      f.painter.SetClipBox(c.box.data());
      const int16_t answer = f.painter.DrawElements(shape.get(), 0, &pattern);
      f.painter.EnableClipBox(0);
      return answer;
    };
    EXPECT_EQ(hitTest(), c.expected) << "before it was drawn";
    EXPECT_EQ(shape->m_cacheCurrent, 0) << "a hit test keeps no drawing";
    f.painter.DrawElements(shape.get(), 0, &pattern);
    ASSERT_EQ(shape->m_cacheCurrent, 1);
    EXPECT_EQ(hitTest(), c.expected) << "once it kept its drawing";
    EXPECT_EQ(hitTest(), c.expected) << "asked again";
  }
}

TEST(ShapeMarks, StyledCopyTakesItsLineStyleFromTheName) {
  MarksFixture f;
  TempFolder dir;
  const std::string savedFolder = g_folders.Path(CDataFolders::kProgram);
  ASSERT_TRUE(g_folders.SetProgramFolder(dir.Path().c_str()));
  const std::string sysDef = std::string(g_folders.Path(CDataFolders::kLine)) + "/SysDef";
  std::filesystem::create_directories(sysDef);
  // A style of two dashes, and one whose dash count is beyond the table.
  for (auto [name, dashes] : {std::pair<const char*, char>{"Border", 2}, {"Damaged", 120}}) {
    std::string style(CShape::kStyleDataSize, '\0');
    style[StyleData::kDashCount] = dashes;
    std::ofstream(sysDef + "/" + name + ".ldf", std::ios::binary) << style;
  }
  struct Case {
    const char* name;
    int16_t code;
  } cases[] = {
      {"", 1},
      {"Border.LDF", kLineStyleDashTable},
      {"Missing.ldf", 1},
      {"Damaged.ldf", 1},
      // Only the file name counts: a path in a pattern's shape stays in the folder.
      {"/elsewhere/../Border.ldf", kLineStyleDashTable},
      {"NoSuchLineType", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto shape = Line(0, 0, 10, 0, kStyledCopy);
    shape->m_name.Set(c.name);
    shape->m_markSize = 1.5f;
    CRecordingPainter painter;
    CGeoRef io;
    g_geometry.DrawShapeMarks(&painter, 1, shape.get(), &io, 0);
    ASSERT_EQ(painter.shapeCalls.size(), 1u);
    EXPECT_EQ(painter.shapeCalls[0].lineStyle, c.code);
    // The copy lies 1.5 to the line's left.
    ASSERT_EQ(painter.calls.size(), 1u);
    EXPECT_NEAR(painter.calls[0].points[1], 1.5f, 1e-4);
  }
  g_folders.SetProgramFolder(savedFolder.c_str());
}

TEST(ShapeMarks, Picture) {
  g_sysAttr.m_words[752] = 0;
  const uint32_t savedMask = g_elementFilter.GetMask();
  g_elementFilter.SetMask(0xFFFFFFFF);
  const int32_t savedTextSize = g_sysAttr.GetInt(13);
  const float textSize = 0.6f;
  g_sysAttr.SetValue(&textSize, 13);
  auto device = std::make_shared<CRasterDevice>(800, 500, RGB(255, 255, 255));
  CDC dc(device);
  CDevicePainter painter;
  painter.AttachDC(&dc);
  painter.SetPattern(nullptr, nullptr);
  const DeviceRect d{0, 0, 800, 500};
  const WorldRect w{-4, -6, 60, 34};
  painter.SetMapping(0, &d, &w);

  std::vector<std::unique_ptr<CShape>> shapes;
  shapes.push_back(Line(0, 0, 20, 12, kWidth | kHeight | kChord | kLength | kFirstEndA));
  shapes.push_back(Line(30, 4, 55, 4, kLengthText | 0x80 | kFirstEndA));
  // A linked line with its link values at its ends.
  auto linked = Line(30, 28, 55, 28, kLinkValues | kFirstEndA);
  uint8_t link[LinkRec::kSize38] = {};
  RecSetF32(link, LinkRec::kStartLength, 1.25f);
  RecSetF32(link, LinkRec::kEndLength, 2.5f);
  linked->SetLink(kLinkAttach, link);
  shapes.push_back(std::move(linked));
  auto arc = MakeShape(kGeomArc, {42, 16, 8, 20, 160});
  arc->SetFlags(kLength | 0x20 | kFirstEndA);
  shapes.push_back(std::move(arc));
  auto curve = MakeShape(kGeomSmoothCurve, {2, 20, 10, 28, 20, 22, 28, 30, 0, 0});
  curve->SetFlags(kLength | kLengthText | kFirstEndA);
  shapes.push_back(std::move(curve));
  for (auto& s : shapes) {
    s->m_colour = 1;
    EXPECT_NE(painter.DrawShape(s.get(), 0, nullptr), kClassNothing);
  }
  std::filesystem::create_directories("pictures");
  ASSERT_TRUE(device->WritePng((std::filesystem::current_path() / "pictures" / "shape_marks.png").string()));
  g_elementFilter.SetMask(savedMask);
  g_sysAttr.SetValue(&savedTextSize, 13);
}

// A painter asks the engine it was given for its marks: the same lines as the
// application's engine gives, worked out in the given engine's pool (a painter that
// still reached g_geometry would leave that pool untouched).
TEST(ShapeMarks, PainterAsksTheEngineItWasGiven) {
  MarksFixture f;
  auto shape = Line(1, 1, 9, 1, kWidth | kLength | kFirstEndA);
  f.painter.DrawShapeWithMarks(shape.get(), 0);
  const size_t byDefault = f.Count("LineTo");
  ASSERT_GT(byDefault, 1u) << "the line and its marks";

  CGeometryEngine own;
  ASSERT_EQ(own.GetCapacity(), 0);
  CDevicePainter painter(own);
  painter.AttachDC(&f.dc);
  painter.m_currentColour = 1;
  const DeviceRect d{0, 0, 100, 100};
  const WorldRect w{0, 0, 10, 10};
  painter.SetMapping(0, &d, &w);
  f.device->Clear();
  painter.DrawShapeWithMarks(shape.get(), 0);
  EXPECT_EQ(f.Count("LineTo"), byDefault);
  EXPECT_GT(own.GetCapacity(), 0) << "the marks were worked out in the given engine";
}

// Two elements whose dimensions fall on one line centred at one point: the second
// label steps outward until it clears the first, the first stays where it stood
// alone, and drawing an element again does not push its own label away.
TEST(ShapeMarks, LabelsOfDifferentElementsDoNotOverprint) {
  MarksFixture f;
  struct Box {
    std::string text;
    float box[4];
  };
  auto labels = [](const CRecordingPainter& painter) {
    std::vector<Box> out;
    for (const auto& call : painter.calls) {
      if (call.type != kGeomText) continue;
      const float half = static_cast<float>(call.text.size()) * call.height / 2;
      out.push_back({call.text,
                     {call.points[0] - half, call.points[1] - call.height / 2, call.points[0] + half,
                      call.points[1] + call.height / 2}});
    }
    return out;
  };
  auto meet = [](const Box& a, const Box& b) {
    return a.box[0] < b.box[2] && b.box[0] < a.box[2] && a.box[1] < b.box[3] && b.box[1] < a.box[3];
  };
  struct Case {
    const char* what;
    std::vector<float> first, second;
    uint32_t firstFlags, secondFlags;
  } cases[] = {
      {"two widths", {0, 0, 16, 0}, {2, 0, 14, 0}, kWidth | kFirstEndA, kWidth | kFirstEndA},
      {"a length and another's width", {0, 0, 16, 0}, {14, 0, 2, 0}, kLength | kFirstEndA, kWidth | kFirstEndA},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto a = MakeShape(kGeomLine, c.first);
    a->SetFlags(c.firstFlags);
    a->m_id = 1;
    auto b = MakeShape(kGeomLine, c.second);
    b->SetFlags(c.secondFlags);
    b->m_id = 2;
    CRecordingPainter alone, both;
    CGeoRef io;
    g_geometry.DrawShapeMarks(&alone, 1, b.get(), &io, 0);
    g_geometry.DrawShapeMarks(&alone, 1, a.get(), &io, 0);
    const std::vector<Box> aAlone = labels(alone);
    ASSERT_EQ(aAlone.size(), 2u);
    alone.m_markLabels.clear();
    alone.calls.clear();
    g_geometry.DrawShapeMarks(&alone, 1, a.get(), &io, 0);
    const std::vector<Box> unmoved = labels(alone);
    ASSERT_EQ(unmoved.size(), 1u);

    g_geometry.DrawShapeMarks(&both, 1, a.get(), &io, 0);
    g_geometry.DrawShapeMarks(&both, 1, b.get(), &io, 0);
    g_geometry.DrawShapeMarks(&both, 1, a.get(), &io, 0);  // drawn again, as a highlight does
    const std::vector<Box> drawn = labels(both);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_FALSE(meet(drawn[0], drawn[1])) << drawn[0].text << " over " << drawn[1].text;
    for (int k = 0; k < 4; ++k) {
      EXPECT_FLOAT_EQ(drawn[0].box[k], unmoved[0].box[k]) << "the first keeps its place";
      EXPECT_FLOAT_EQ(drawn[2].box[k], drawn[0].box[k]) << "drawn again it stays";
    }
    // Without the first, the second stands where the first's label now is: it moved.
    EXPECT_TRUE(meet(aAlone[0], unmoved[0])) << "the case does overprint unmoved";
  }
}
