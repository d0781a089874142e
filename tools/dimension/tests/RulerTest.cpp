// The ruler: its length kept between 2 and 128 cm, ticks a display unit apart with
// their lengths and labels in centimetres, the full length at the far end, starting
// at the end nearer the pick; arcs and curves followed along their course. Nothing is
// stored. A picture of marks and a ruler on a small piece.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/ElementKinds.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "base/UnitSetting.h"
#include "control/ParamBranches.h"
#include "draw/DevicePainter.h"
#include "pattern/Shape.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DrawDevice.h"
#include "testkit/HistoryBytes.h"
#include "testkit/RecordingPainter.h"
#include "tools/dimension/DimensionTool.h"
#include "tools/modify/tests/ModifyFixture.h"

namespace {

class Ruler : public ModifyFixture {
 protected:
  Ruler() {
    m_unit = g_unitSetting.GetUnit();
    m_resolution = g_unitSetting.GetResolution();
  }
  ~Ruler() override {
    g_unitSetting.SetUnit(m_unit);
    g_unitSetting.SetResolution(m_resolution);
  }
  // The ruler along element `number` picked at (x, y), as the painter recorded it.
  void Run(int32_t number, float x, float y) {
    painter.calls.clear();
    C().SetPainter(&painter);
    EXPECT_EQ(g_dimensionTool.ShowRuler(C(), Pick(number, x, y)), 0);
    C().SetPainter(nullptr);
  }
  std::vector<CRecordingPainter::Call> Of(int16_t type) const {
    std::vector<CRecordingPainter::Call> out;
    for (const auto& call : painter.calls)
      if (call.type == type) out.push_back(call);
    return out;
  }
  // The ticks: every line after the first (the element itself).
  std::vector<CRecordingPainter::Call> Ticks() const {
    std::vector<CRecordingPainter::Call> lines = Of(kGeomLine);
    if (!lines.empty() && painter.calls.front().type == kGeomLine) lines.erase(lines.begin());
    return lines;
  }

  CRecordingPainter painter;

 private:
  int16_t m_unit = kUnitCM, m_resolution = 1000;
};

float TickLength(const CRecordingPainter::Call& c) { return std::hypot(c.points[2] - c.points[0], c.points[3] - c.points[1]); }

TEST_F(Ruler, ItsLengthStaysBetweenTwoAndOneHundredAndTwentyEightCentimetres) {
  struct Row {
    const char* name;
    float length;
    int ticks;            // n - 1
    const char* final;    // the full length's label
  };
  const Row rows[] = {
      {"half a centimetre", 0.5f, 3, "  0.500"},
      {"exactly two", 2, 3, "  2.000"},
      {"twelve and a half", 12.5f, 13, " 12.500"},
      {"three metres", 300, 129, "300.000"},
  };
  int32_t number = 10;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Line(++number, 0, 0, row.length, 0);
    Run(number, 0.1f, 0);
    const auto ticks = Ticks();
    ASSERT_EQ(static_cast<int>(ticks.size()), row.ticks);
    for (int k = 0; k < row.ticks; ++k) {
      SCOPED_TRACE(k);
      EXPECT_NEAR(ticks[k].points[0], static_cast<float>(k), 1e-4f);
      EXPECT_NEAR(ticks[k].points[1], 0, 1e-4f);
      EXPECT_NEAR(ticks[k].points[2], static_cast<float>(k), 1e-4f) << "at right angles";
      EXPECT_NEAR(TickLength(ticks[k]), k % 10 == 0 ? 2.0f : k % 5 == 0 ? 1.0f : 0.5f, 1e-4f);
    }
    const auto texts = Of(kGeomText);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back().text, row.final);
    // Beyond the last position, its box clear of it (the value stood over the end).
    const float h = 2.0f * g_sysAttr.GetValue(13), w = static_cast<float>(std::strlen(row.final)) * h / 2;
    EXPECT_NEAR(texts.back().points[0] - w / 2, static_cast<float>(row.ticks) + 0.25f * h, 1e-4f) << "past the last position";
    EXPECT_NEAR(texts.back().points[1], 2, 1e-4f);
    // Labels at the long ticks: 0 at 3 above the start, 5 at 2 above five.
    EXPECT_EQ(texts.front().text, "  0.000");
    EXPECT_NEAR(texts.front().points[1], 3, 1e-4f);
    if (row.ticks > 5) {
      EXPECT_EQ(texts[1].text, "  5.000");
      EXPECT_NEAR(texts[1].points[0], 5, 1e-4f);
      EXPECT_NEAR(texts[1].points[1], 2, 1e-4f);
    }
  }
}

// Picked near its far end, the ruler starts there and runs back.
TEST_F(Ruler, ItStartsAtTheEndNearerThePick) {
  Line(1, 0, 0, 6, 0);
  Run(1, 5.9f, 0);
  const auto ticks = Ticks();
  ASSERT_EQ(ticks.size(), 7u);
  EXPECT_NEAR(ticks[0].points[0], 6, 1e-4f);
  EXPECT_NEAR(ticks[6].points[0], 0, 1e-4f);
  // Running towards -x, "left" is below.
  EXPECT_NEAR(ticks[0].points[3], -2, 1e-4f);
}

// In millimetres a tick still stands every centimetre, labelled with its value in
// centimetres; in inches the ticks are an inch apart.
TEST_F(Ruler, DisplayUnitsSetTheSpacingAndLabelsStayInCentimetres) {
  Line(1, 0, 0, 20, 0);
  g_unitSetting.SetUnit(kUnitMM);
  Run(1, 0, 0);
  auto ticks = Ticks();
  ASSERT_EQ(ticks.size(), 21u);  // 200 mm: 2 + 20 positions
  EXPECT_NEAR(ticks[7].points[0], 7, 1e-4f);
  EXPECT_EQ(Of(kGeomText)[1].text, "  5.000");
  g_unitSetting.SetUnit(kUnitInch);
  g_unitSetting.SetResolution(1000);
  Run(1, 0, 0);
  ticks = Ticks();
  ASSERT_EQ(ticks.size(), 8u);  // 7.87 inches: 9 positions
  EXPECT_NEAR(ticks[1].points[0], 2.54f, 1e-3f);
  EXPECT_EQ(Of(kGeomText)[1].text, "12.7000") << "five inches in centimetres, four decimals";
  // Inches shown in sixteenths tick longer at multiples of 4 and 8.
  g_unitSetting.SetResolution(16);
  Run(1, 0, 0);
  ticks = Ticks();
  EXPECT_NEAR(TickLength(ticks[4]), 1, 1e-4f);
  EXPECT_NEAR(TickLength(ticks[5]), 0.5f, 1e-4f);
}

// A full circle (start and end angle equal) is followed once round: the ticks run
// along it and the last position is back near the start.
TEST_F(Ruler, AFullCircleIsFollowedOnceRound) {
  const float circle[5] = {0, 0, 5, 30, 30};
  data.Place(4, piece, 1, kGeomArc, circle, nullptr);
  Run(4, 5, 0);
  const auto ticks = Ticks();
  // 2 pi 5 = 31.4: 33 positions, 32 ticks.
  ASSERT_EQ(ticks.size(), 32u);
  for (const auto& t : ticks) EXPECT_NEAR(std::hypot(t.points[0], t.points[1]), 5, 0.1f);
  const auto texts = Of(kGeomText);
  EXPECT_NEAR(std::stof(texts.back().text), 31.4f, 0.3f);
}

TEST_F(Ruler, NothingIsStoredAndOtherKindsGetNone) {
  Line(1, 0, 0, 10, 0);
  const float text[2] = {1, 1};
  const std::string before = PatternStreamBytes(data);
  Run(1, 0, 0);
  EXPECT_EQ(PatternStreamBytes(data), before);
  data.Place(2, piece, 1, kGeomPoint, text, nullptr);
  Run(2, 1, 1);
  EXPECT_TRUE(painter.calls.empty());
  Run(99, 1, 1);  // no such element
  EXPECT_TRUE(painter.calls.empty());
}

// The picture: a bodice-like panel with marks on its waist (width, side A) and hem
// (length text, division in three), and a ruler along the side seam.
// The texts a device painter writes, kept by its hook.
class TextPainter : public CDevicePainter {
 public:
  void DrawTextHook(const float*, const uint8_t* record) override {
    texts.emplace_back(reinterpret_cast<const char*>(record + TextRec::kText),
                       strnlen(reinterpret_cast<const char*>(record + TextRec::kText), TextRec::kTextRoom));
  }
  std::vector<std::string> texts;
};

// The ruler draws its element again in its own colour, but not the element's marks:
// the element's length mark was printed a second time over the one the view shows,
// beside the ruler's own final value.
TEST_F(Ruler, TheElementsMarksAreNotPrintedAgain) {
  Line(30, 0, 0, 12.5f, 0);
  CShape* line = data.FindPieceElement(piece, 30);
  ASSERT_NE(line, nullptr);
  line->SetFlags(line->GetFlags() | 0x1 | 0x10000);  // its length marked
  const uint32_t mask = g_elementFilter.GetMask();
  g_elementFilter.SetMask(0xFFFFFFFF);
  auto device = std::make_shared<CRecordingDevice>(400, 300);
  CDC dc(device);
  TextPainter screen;
  screen.AttachDC(&dc);
  screen.m_lineHook = 1;
  screen.SetPattern(&data, nullptr);
  const DeviceRect d{0, 0, 400, 300};
  const WorldRect w{-2, -5, 18, 10};
  screen.SetMapping(0, &d, &w);
  C().SetPainter(&screen);
  EXPECT_EQ(g_dimensionTool.ShowRuler(C(), Pick(30, 0.1f, 0)), 0);
  C().SetPainter(nullptr);
  g_elementFilter.SetMask(mask);
  ASSERT_FALSE(screen.texts.empty());
  EXPECT_EQ(screen.texts.back(), " 12.500") << "the ruler's final value";
  int lengths = 0;
  for (const std::string& t : screen.texts) lengths += t.find("12.5") != std::string::npos;
  EXPECT_EQ(lengths, 1) << "the length shows once, as the ruler's final value";
}

TEST_F(Ruler, PictureOfMarksAndARuler) {
  Line(1, 0, 14, 16, 14);
  Line(2, 16, 14, 18, 0);
  Line(3, 18, 0, 0, 0);
  Line(4, 0, 0, 0, 14);
  const float curve[10] = {2, 18, 8, 21, 14, 18, 0, 0};
  const int16_t count[2] = {3, 0};
  data.Place(5, piece, 1, kGeomSmoothCurve, curve, count);
  CParRecord marks(MarkRec::kSize);
  marks.SetWord(MarkRec::kWidth, 1);
  marks.SetWord(MarkRec::kLength, 1);
  marks.SetWord(MarkRec::kDivision, 31);
  marks.SetWord(MarkRec::kExit, 7);
  ASSERT_TRUE(marks.Write(12401, static_cast<int32_t>(MarkRec::kSize)));
  CGeoRef refs[20];
  refs[0] = Many({Pick(1, 8, 14), Pick(3, 9, 0), Pick(5, 8, 21)});
  ASSERT_EQ(g_dimensionTool.MarkDimensions(C(), refs), 0);
  std::remove(CParRecord::PathOf(12401).c_str());
  const uint32_t mask = g_elementFilter.GetMask();
  g_elementFilter.SetBits(kFilterLineMarksAny, 1);
  auto device = std::make_shared<CRasterDevice>(800, 800, RGB(255, 255, 255));
  CDC dc(device);
  CDevicePainter screen;
  screen.AttachDC(&dc);
  screen.SetPattern(&data, nullptr);
  const DeviceRect d{0, 0, 800, 800};
  const WorldRect w{-4, -5, 28, 27};
  screen.SetMapping(0, &d, &w);
  screen.m_currentSize = piece;
  EXPECT_EQ(data.DrawPieces(&screen, nullptr, 0, 0), 0);
  C().SetPainter(&screen);
  EXPECT_EQ(g_dimensionTool.ShowRuler(C(), Pick(2, 16.1f, 13.5f)), 0);
  EXPECT_EQ(g_dimensionTool.ShowRuler(C(), Pick(5, 2, 18)), 0);
  g_elementFilter.SetMask(mask);
  C().SetPainter(nullptr);
  const std::filesystem::path folder = std::filesystem::current_path().parent_path() / "pictures";
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(device->WritePng((folder / "dimension_marks_ruler.png").string()));
}

}  // namespace
