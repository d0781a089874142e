// A fixture pattern of two pieces in two sizes, drawn through the device painter as
// the grading view draws it (every kind the painter draws, grain lines, grade-point
// labels, grading labels and a rule arrow), written to pictures/piece_drawing.png for
// a person to look at; a few pixels and the texts the painter was handed are checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "draw/DevicePainter.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DrawDevice.h"
#include "testkit/GeomSamples.h"
#include "testkit/PatternSamples.h"

namespace {

// The display settings the drawing reads, put back when it goes.
class SavedSettings {
 public:
  SavedSettings() : m_back(g_elementFilter.GetBackColor()) {
    std::copy(std::begin(g_sysAttr.m_words), std::end(g_sysAttr.m_words), m_words.begin());
    g_sysAttr.m_words[kWordModule] = 1;
    m_gradingMask = g_elementFilter.GetMask();
    g_sysAttr.m_words[kWordModule] = m_words[kWordModule];
  }
  ~SavedSettings() {
    std::copy(m_words.begin(), m_words.end(), std::begin(g_sysAttr.m_words));
    g_sysAttr.m_words[kWordModule] = 1;
    g_elementFilter.SetMask(m_gradingMask);
    g_sysAttr.m_words[kWordModule] = m_words[kWordModule];
    g_elementFilter.SetBackColor(m_back);
  }
  // The grading module, every element kind shown in it.
  void Grading() {
    g_sysAttr.m_words[kWordModule] = 1;
    g_elementFilter.SetMask(0xFFFFFFFF);
  }

 private:
  std::array<int16_t, kSysAttrWords> m_words{};
  uint32_t m_gradingMask = 0;
  uint32_t m_back;
};

// A texts hook on top of the device painter: what the piece drawing handed over.
class TextNotingPainter : public CDevicePainter {
 public:
  void DrawTextHook(const float*, const uint8_t* record) override {
    const char* text = reinterpret_cast<const char*>(record + TextRec::kText);
    texts.emplace_back(text, strnlen(text, TextRec::kTextRoom));
  }
  std::vector<std::string> texts;
};

std::vector<uint8_t> PieceBlock(const char* name, float textHeight) {
  std::vector<uint8_t> block(PieceRec::kSize, 0);
  uint8_t* p = block.data();
  RecSetI16(p, PieceRec::kSetMarker, 3);
  RecSetI16(p, PieceRec::kGrainType, 4);
  RecSetF32(p, PieceRec::kLength2, textHeight);
  std::memcpy(p + PieceRec::kPieceName, name, std::strlen(name));
  std::memcpy(p + PieceRec::kSizeName, "M", 1);
  RecSetI16(p, PieceRec::kItemCount, 2);
  std::memcpy(p + PieceRec::kItemNames, "S", 1);
  std::memcpy(p + PieceRec::kItemNames + PieceRec::kNameRoom, "M", 1);
  RecSetI16(p, PieceRec::kItemNumbers, 2);
  RecSetI16(p, PieceRec::kItemNumbers + 2, -3);
  std::memcpy(p + PieceRec::kText, "Cotton", 6);
  return block;
}

// Two pieces, "Front" and "Back", in sizes 1 (the master) and 2 (10% larger about the
// piece's lower left corner): an outline of lines and a curve, a neck arc, a dart
// polyline, a drill point, a text and the piece information with its grain line.
struct PictureFixture {
  TestPattern data;
  int32_t front = 0, back = 0;

  PictureFixture() {
    data.GetPieceTable().SetSizeRange(2, 1);
    front = data.GetPieceTable().AddPiece("Front");
    back = data.GetPieceTable().AddPiece("Back");
    data.SetMasterPiece(front);
    data.GetPieceTable().SetCurrentPiece(front);
    for (int i = 1; i <= data.GetPieceTable().GetPieceCount(); ++i) data.GetPieceTable().SetPieceChecked(data.GetPieceTable().GetPieceIdAt(i), 1);
    data.GetPieceTable().SetPieceFilter(0);
    data.GetPieceTable().SetPieceColor(front + 1, 0x0000C0);  // the larger sizes in red and green
    data.GetPieceTable().SetPieceColor(back + 1, 0x00A000);
    int32_t number = 1;
    for (int32_t piece : {front, back}) {
      const float x0 = piece == front ? 2 : 30;
      for (int32_t size : {piece, piece + 1}) {
        const float k = size == piece ? 1.0f : 1.1f;
        auto at = [&](float x, float y) { return std::array<float, 2>{x0 + (x - x0) * k, 2 + (y - 2) * k}; };
        number = piece == front ? 1 : 20;
        // Outline: bottom, side, shoulder curve, centre.
        const std::vector<std::array<float, 2>> corners = {at(x0, 2), at(x0 + 20, 2), at(x0 + 20, 26),
                                                            at(x0 + 12, 34), at(x0, 32)};
        for (size_t i = 0; i + 1 < corners.size(); ++i) {
          const auto& p = corners[i];
          const auto& q = corners[i + 1];
          if (i == 2) {
            const auto mid = at(x0 + 17, 31);
            Place(number++, size, {p[0], p[1], mid[0], mid[1], q[0], q[1], 0, 0}, kGeomSmoothCurve, 3,
                  int32_t(i + 1), int32_t(i + 2));
          } else {
            Place(number++, size, {p[0], p[1], q[0], q[1]}, kGeomLine, 2, int32_t(i + 1), int32_t(i + 2));
          }
        }
        Place(number++, size, {corners[4][0], corners[4][1], corners[0][0], corners[0][1]}, kGeomLine, 2, 5, 1);
        const auto neck = at(x0, 32);
        Place(number++, size, {neck[0], neck[1], 4 * k, 270, 360}, kGeomArc, 1, 0, 0);
        const auto d1 = at(x0 + 8, 2), d2 = at(x0 + 10, 10), d3 = at(x0 + 12, 2);
        Place(number++, size, {d1[0], d1[1], d2[0], d2[1], d3[0], d3[1]}, kGeomPolyline, 3, 0, 0);
        const auto drill = at(x0 + 10, 12);
        CPieceElement* point = Place(number++, size, {drill[0], drill[1]}, kGeomPoint, 1, 0, 0);
        point->m_markKind = 12;
        point->m_markSize = 0.6f;
        const auto anchor = at(x0 + 3, 28);
        Block text = MakeTextRecord(piece == front ? "Front" : "Back", 0);  // plain, left and bottom
        RecSetF32(text.data(), TextRec::kAngle, 0);
        RecSetF32(text.data(), TextRec::kAngle2, 0);
        RecSetI16(text.data(), TextRec::kHAlign, 1);
        RecSetI16(text.data(), TextRec::kVAlign, 1);
        RecSetF32(text.data(), TextRec::kHeight, 1.2f);
        Place(number++, size, {anchor[0], anchor[1]}, kGeomText, 0, 0, 0, text.data());
        const auto g1 = at(x0 + 15, 5), g2 = at(x0 + 15, 23);
        std::vector<uint8_t> block = PieceBlock(piece == front ? "Front" : "Back", 0.7f);
        Place(number++, size, {g1[0], g1[1], g2[0], g2[1], g2[0], g2[1]}, kGeomPieceInfo, 0, 0, 0, block.data());
        for (int i = 0; i < 5; ++i) data.Point(size, i + 1, corners[size_t(i)][0], corners[size_t(i)][1], 1, 1);
      }
    }
    data.GetWorkingLayers().Add(1);
    // Grade points 1 to 5 on the outline points; point 3's rule names point 2.
    for (int32_t key = 1; key <= 5; ++key) data.GetGrading().AddGradePoint(key);
    CIntArray pieces;
    pieces.Add(front);
    data.GetGrading().SetGradeRules(3, 0, pieces, 1, "A,P2+P3", 1);
    // A grading label at the shoulder and a rule on the side seam (element 2).
    uint8_t label[kGradingLabelSize] = {};
    RecSetI16(label, 4, 3);
    RecSetF32(label, 6, 23);
    RecSetF32(label, 10, 27);
    std::memcpy(label + 14, "+0.5", 4);
    std::memcpy(label + 94, "+1.0", 4);
    data.GetGradingLabels().Add(label);
    data.GetGrading().SetElementRule(2, nullptr, 1, 2, 0, 0, 0);
  }

  // An instance of element `number` in the size, its points linked to the outline's.
  CPieceElement* Place(int32_t number, int32_t size, std::vector<float> points, int16_t type, int16_t count,
                       int32_t link1, int32_t link2, const void* record = nullptr) {
    CShape shape;
    EXPECT_EQ(shape.SetGeometry(type, points.data(), record != nullptr ? record : &count), 0) << number;
    shape.m_colour = -1;  // the size's colour
    shape.m_penWidth = 1;
    CPieceElement* instance = data.Place(number, size, 1, shape);
    const int32_t links[2] = {link1, link2};
    instance->SetLinks(link2 != 0 ? 2 : link1 != 0 ? 1 : 0, links);
    return instance;
  }
};

TEST(PieceDrawingPicture, TwoPiecesTwoSizesWithLabels) {
  SavedSettings settings;
  settings.Grading();
  g_elementFilter.SetBackColor(0xFFFFFF);
  g_sysAttr.m_words[7] = 0;     // the shapes' own colours
  g_sysAttr.m_words[69] = 0;    // grading kind 0
  g_sysAttr.m_words[547] = 1;   // point labels on
  g_sysAttr.m_words[548] = 3;   // labels name the points a rule refers to
  g_sysAttr.m_words[549] = 1;   // rule arrows on
  g_sysAttr.m_words[752] = 1;   // smoothed lines
  PictureFixture f;

  auto device = std::make_shared<CRasterDevice>(1000, 700, RGB(255, 255, 255));
  CDC dc(device);
  TextNotingPainter painter;
  painter.AttachDC(&dc);
  painter.SetPattern(&f.data, nullptr);
  const DeviceRect d{0, 0, 1000, 700};
  const WorldRect w{-1, -2, 59, 40};
  painter.SetMapping(0, &d, &w);
  EXPECT_EQ(f.data.DrawPieces(&painter, nullptr, 0, 1), 0);
  std::filesystem::create_directories("pictures");
  ASSERT_TRUE(device->WritePng((std::filesystem::current_path() / "pictures" / "piece_drawing.png").string()));

  // The master size is drawn over the larger one: the front's bottom edge (y = 2) in
  // black, the larger size's side seam (x = 24) in its own red.
  int dx = 0, dy = 0;
  painter.WorldToView(10, 2, &dx, &dy);
  EXPECT_EQ(device->PixelAt(dx, dy), RGB(0, 0, 0));
  int red = 0;
  painter.WorldToView(24, 15, &dx, &dy);
  for (int x = dx - 2; x <= dx + 2; ++x) red += device->PixelAt(x, dy) == RGB(0xC0, 0, 0);
  EXPECT_GT(red, 0);

  // The texts handed over: the pieces' own, their annotations with the size list,
  // the label of point 3 (whose rule names point 2) and the grading label's two.
  painter.m_lineHook = 1;
  f.data.DrawPieces(&painter, nullptr, 0, 1);
  const std::vector<std::string>& texts = painter.texts;
  auto has = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
  EXPECT_TRUE(has("Front"));
  EXPECT_TRUE(has("Back"));
  EXPECT_TRUE(has("3(2)"));
  EXPECT_TRUE(has("+0.5"));
  EXPECT_TRUE(has("+1.0"));
  // One annotation column a piece, the master size's: the larger size's column lay
  // over it, shifted, and neither could be read.
  EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [](const std::string& t) { return t.rfind("S*2 (M:", 0) == 0; }),
            2);
}

}  // namespace
