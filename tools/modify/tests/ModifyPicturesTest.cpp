// Each modification command once on a small sample piece (a skirt panel with its hip
// line and a vertical guide), drawn before (left) and after (right) into
// pictures/modify_<command>.png beside the tools' build folder. Every element's ends
// are ringed, so that a split shows where the new pieces meet.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "formula/Formula.h"
#include "draw/DevicePainter.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DrawDevice.h"
#include "tools/modify/tests/ModifyFixture.h"

namespace {

constexpr int kPanel = 400;

class ModifyPictures : public ModifyFixture {
 protected:
  ModifyPictures() : device(std::make_shared<CRasterDevice>(2 * kPanel, kPanel, RGB(255, 255, 255))), dc(device) {}

  // The panel: waist 1, side seam 2, hem 3, centre front 4, hip line 5 running out
  // past both sides, and a vertical guide 6 through waist and hem.
  void SamplePiece() {
    Line(1, 0, 12, 8, 12);
    Line(2, 9, 11, 10, 0);
    Line(3, 10, 0, 0, 0);
    Line(4, 0, 0, 0, 12);
    Line(5, -1, 8, 11.5f, 8);
    Line(6, 5, -1, 5, 13);
  }
  void Draw(int panel) {
    CDevicePainter painter;
    painter.AttachDC(&dc);
    painter.SetPattern(&data, nullptr);
    const DeviceRect d{panel * kPanel, 0, panel * kPanel + kPanel, kPanel};
    const WorldRect w{-2, -2, 14, 14};
    painter.SetMapping(0, &d, &w);
    painter.m_currentSize = piece;
    EXPECT_EQ(data.DrawPieces(&painter, nullptr, 0, 0), 0);
    for (int16_t type : {kGeomLine, kGeomSmoothCurve})
      for (int32_t n : Numbers(type)) {
        CShape shape;
        C().GetElement(Id(n), shape);
        int16_t kind = 0;
        HeapBlock<float> points;
        HeapBlock<void> count;
        if (shape.CopyPoints(&kind, points.out(), count.out()) != 0 || !points) continue;
        const int last = type == kGeomLine ? 1 : *static_cast<const int16_t*>(count.get()) - 1;
        for (int i : {0, last}) {
          int x = 0, y = 0;
          painter.WorldToView(points.get()[2 * i], points.get()[2 * i + 1], &x, &y);
          dc.Ellipse(x - 4, y - 4, x + 5, y + 5);
        }
      }
  }
  void Save(const std::string& name) {
    const std::filesystem::path folder = std::filesystem::current_path().parent_path() / "pictures";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(device->WritePng((folder / ("modify_" + name + ".png")).string()));
  }
  // Before, the command, after, saved; the command's answer must be 0.
  void Picture(const std::string& name, const std::function<int16_t()>& command) {
    SamplePiece();
    Draw(0);
    EXPECT_EQ(command(), 0);
    Draw(1);
    Save(name);
  }

  std::shared_ptr<CRasterDevice> device;
  CDC dc;
};

TEST_F(ModifyPictures, Trim) {
  Picture("trim", [&] {
    CGeoRef in[5] = {Pick(2, 9.5f, 5.5f), Many({Pick(5, 11.2f, 8)}), {}, {}, {}};
    return g_modifyTool.TrimElements(C(), in);
  });
  EXPECT_FALSE(Has(5));
}

TEST_F(ModifyPictures, SplitAtCrossing) {
  Picture("split_crossing", [&] {
    CGeoRef in[5] = {Many({Pick(5, 2, 8)}), Pick(6, 5, 4), {}, {}, {}};
    return g_modifyTool.SplitElements(C(), 1, in);
  });
  EXPECT_TRUE(HasLine({-1, 8, 5, 8}));
}

TEST_F(ModifyPictures, SplitAtPoint) {
  Picture("split_point", [&] {
    CGeoRef in[5] = {Pick(3, 7, 0), Pt(3, 0), {}, {}, {}};
    return g_modifyTool.SplitElements(C(), 2, in);
  });
  EXPECT_TRUE(HasLine({10, 0, 3, 0}));
}

TEST_F(ModifyPictures, CutAtCrossings) {
  Picture("cut_crossings", [&] {
    CGeoRef in[5] = {Many({Pick(5, 2, 8), Pick(6, 5, 4), Pick(1, 3, 12), Pick(3, 3, 0)}), {}, {}, {}, {}};
    return g_modifyTool.CutElementsMutually(C(), in);
  });
  EXPECT_TRUE(HasLine({5, 0, 5, 8}));
}

TEST_F(ModifyPictures, SharpCorner) {
  Picture("sharp_corner", [&] {
    CGeoRef in[5] = {Many({Pick(1, 7.5f, 12), Pick(2, 9.1f, 10)}), {}, {}, {}, {}};
    return g_modifyTool.MakeCorners(C(), 1, in);
  });
  EXPECT_FALSE(Has(1));
}

TEST_F(ModifyPictures, Fillet) {
  Picture("fillet", [&] {
    CGeoRef in[5] = {Many({Pick(3, 9, 0), Pick(2, 9.9f, 1)}), Pt(8, 0), {}, {}, Text("2")};
    return g_modifyTool.MakeCorners(C(), 2, in);
  });
  EXPECT_EQ(Numbers(kGeomSmoothCurve).size(), 1u);
}

TEST_F(ModifyPictures, CurvedCorner) {
  Picture("curved_corner", [&] {
    CGeoRef in[5] = {Pick(4, 0, 10), Pt(-1, 9), Pick(1, 2, 12), Pt(3, 13), {}};
    return g_modifyTool.MakeCorners(C(), 3, in);
  });
  EXPECT_EQ(Numbers(kGeomSmoothCurve).size(), 1u);
}

TEST_F(ModifyPictures, MoveElementEnd) {
  Picture("move_end", [&] {
    CGeoRef in[5] = {Many({Pick(5, 11, 8)}), {}, Pt(12, 10), {}, {}};
    return g_modifyTool.MoveElementEnd(C(), in);
  });
  EXPECT_TRUE(HasLine({-1, 8, 12, 10}));
}

TEST_F(ModifyPictures, StretchWindow) {
  // The window holds the side seam's hem end and the hem's side end: both go right.
  Picture("stretch_window", [&] {
    CGeoRef in[5] = {Many({Pick(2, 9.5f, 5), Pick(3, 5, 0), Pt(8, -1), Pt(12, 2)}), Many({Pt(0, 0), Pt(2, 0)}), {}, {}, {}};
    return g_modifyTool.StretchWindow(C(), in);
  });
  EXPECT_TRUE(HasLine({9, 11, 12, 0}));
}

TEST_F(ModifyPictures, TrimBetweenBoundaries) {
  Picture("trim_between", [&] {
    CGeoRef in[5] = {Many({Pick(4, 0, 6), Pick(2, 9.6f, 4)}), Many({Pick(5, 4, 8)}), {}, {}, {}};
    return g_modifyTool.TrimBetweenBoundaries(C(), in);
  });
  EXPECT_FALSE(Has(5));
}

TEST_F(ModifyPictures, ChangeLength) {
  Picture("change_length", [&] {
    CGeoRef in[5] = {Text("2"), Text("-1"), Many({Pick(6, 5, 12)}), {}, {}};
    return g_modifyTool.ChangeLength(C(), 0, 0, 0, in);
  });
  EXPECT_TRUE(HasLine({5, 0, 5, 15}));
}

TEST_F(ModifyPictures, Scale) {
  // The waist, side seam, hem and centre front enlarged by a fifth about their box's
  // centre; the hip line and the guide stay.
  Picture("scale", [&] {
    const float fifth = 1.2f;
    GeoCell cells[2]{};
    std::memcpy(cells[0].bytes, &fifth, 4);
    std::memcpy(cells[1].bytes, &fifth, 4);
    const int32_t at = g_geometry.AppendCells(cells, 2);
    const CGeoRef h = CGeometryEngine::MakeRef(kRefJoined, 0, 1, at), v = CGeometryEngine::MakeRef(kRefJoined, 0, 1, at + 1);
    CGeoRef in[5] = {Many({Pick(1, 4, 12), Pick(2, 9.5f, 5), Pick(3, 5, 0), Pick(4, 0, 6)}), h, v, {}, {}};
    return g_modifyTool.ScaleElements(C(), 1, in);
  });
  EXPECT_TRUE(HasLine({11, -1.2f, -1, -1.2f}));
}

TEST_F(ModifyPictures, Shrink) {
  // The panel with its attributes (the grain line up its middle) enlarged for a
  // shrinkage of 10 % across and 5 % along, compensated; the side seam, a shrink
  // group of 20 % across about the hem's side end, goes further out, and the hem
  // follows it.
  Picture("shrink", [&] {
    std::vector<uint8_t> block(PieceRec::kSize, 0);
    const float grain[6] = {4, 2, 4, 10, 5, 6};
    data.Place(7, piece, 1, kGeomPieceInfo, grain, block.data());
    const float across = 10, along = 5;
    GeoCell cells[2]{};
    std::memcpy(cells[0].bytes, &across, 4);
    std::memcpy(cells[1].bytes, &along, 4);
    const int32_t at = g_geometry.AppendCells(cells, 2);
    const CGeoRef h = CGeometryEngine::MakeRef(kRefJoined, 0, 1, at), v = CGeometryEngine::MakeRef(kRefJoined, 0, 1, at + 1);
    std::vector<uint8_t> groups(108, 0);
    RecSetI16(groups.data(), 44, 1);
    RecSetI16(groups.data(), 46, 1);
    RecSetI16(groups.data(), 56, 1);
    RecSetF32(groups.data(), 66, 20);
    RecSetF32(groups.data(), 86, 5);
    const CGeoRef anchor = C().GetFormula()->BuildFixTag(&C(), {10, 0});
    CGeoRef in[5] = {Many({Pick(1, 4, 12), Pick(2, 9.5f, 5), Pick(3, 5, 0), Pick(4, 0, 6), Pick(7, 4, 6)}), h, v,
                     Many({Pick(2, 9.5f, 5)}), Many({anchor})};
    return g_modifyTool.ScaleElements(C(), 15, in, groups.data());
  });
}

}  // namespace
