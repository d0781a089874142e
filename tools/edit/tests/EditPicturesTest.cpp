// Each transform of the edit tool on a small pattern piece, drawn before (left) and
// after (right) to pictures/edit_<name>.png beside the tools' build folder.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "control/ParamBranches.h"
#include "draw/DevicePainter.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DrawDevice.h"
#include "tools/edit/tests/EditFixture.h"

namespace {

class EditPictures : public EditFixture {
 protected:
  EditPictures() { g_sysAttr.m_words[kWordApplyChecked] = 0; }
  // A front piece on layer 3 of the first size alone (the painter shows every size
  // stacked): its outline (elements 1-5, with an outline list) and its grain line
  // (6), leaning 10 degrees off upright.
  void PlacePiece() {
    const Seg lines[6] = {{0, 0, 8, 0}, {8, 0, 9, 9}, {9, 9, 4, 11}, {4, 11, 0, 9}, {0, 9, 0, 0}, {4.5f, 2, 5.54f, 7.91f}};
    for (int32_t n = 1; n <= 6; ++n) {
      const float p[4] = {lines[n - 1].x1, lines[n - 1].y1, lines[n - 1].x2, lines[n - 1].y2};
      data.Place(n, pieces[0], 3, kGeomLine, p, nullptr);
    }
    CIntArray list;
    for (int32_t n = 1; n <= 5; ++n) list.Add(n);
    data.SetLayerPieceList(pieces[0], 3, 1, list);
    data.CommitJournalStep(0);
  }
  // The master size drawn into the panel (0 left, 1 right) of the sheet.
  void Draw(const std::shared_ptr<CRasterDevice>& device, int panel) {
    CDC dc(device);
    CDevicePainter painter;
    painter.AttachDC(&dc);
    painter.SetPattern(&data, nullptr);
    const DeviceRect d{panel * 400, 0, panel * 400 + 400, 400};
    const WorldRect w{-12, -12, 22, 22};
    painter.SetMapping(0, &d, &w);
    painter.m_currentSize = pieces[0];
    EXPECT_EQ(data.DrawPieces(&painter, nullptr, 0, 0), 0);
  }
};

TEST_F(EditPictures, EachTransformBeforeAndAfter) {
  struct Row {
    const char* name;
    std::function<int16_t(EditPictures&)> run;
  };
  const Row rows[] = {
      {"move", [](EditPictures& f) {
         return g_editTool.MoveRotateSelection(f.C(), f.Selection({1, 2, 3, 4, 5, 6}), 1, Pt(0, 0), Pt(6, -8), false);
       }},
      {"move_turn", [](EditPictures& f) {
         return g_editTool.MoveRotateSelection(f.C(), f.Selection({1, 2, 3, 4, 5, 6}), 2, LineRef(0, 0, 1, 0),
                                               LineRef(5, -5, 5, -4), false);
       }},
      {"rotate", [](EditPictures& f) {
         return g_editTool.RotateSelection(f.C(), f.Selection({1, 2, 3, 4, 5, 6}), Pt(0, 0), 150, false);
       }},
      {"flip", [](EditPictures& f) {
         return g_editTool.MirrorSelection(f.C(), f.Selection({1, 2, 3, 4, 5, 6}), 2, Pt(-1, 0), false);
       }},
      {"flip_line", [](EditPictures& f) {
         return g_editTool.MirrorSelection(f.C(), f.Selection({1, 2, 3, 4, 5, 6}), 3, Points({{0, 0}, {10, 10}}),
                                           false);
       }},
      {"straighten", [](EditPictures& f) {
         CGeoRef in[20] = {};
         in[0] = f.Selection({1, 2, 3, 4, 5, 6});
         in[1] = f.Selection({6});
         in[2] = Pt(4.5f, 2);
         return g_editTool.StraightenElements(1, f.C(), in);
       }},
      {"copy", [](EditPictures& f) {
         return g_editTool.MoveRotateSelection(f.C(), f.Selection({1, 2, 3, 4, 5, 6}), 1, Pt(0, 0), Pt(-11, -11),
                                               true);
       }},
  };
  const std::filesystem::path folder = std::filesystem::current_path().parent_path() / "pictures";
  std::filesystem::create_directories(folder);
  PlacePiece();
  const std::string before = PatternStreamBytes(data);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto device = std::make_shared<CRasterDevice>(800, 400, RGB(255, 255, 255));
    Draw(device, 0);
    ASSERT_EQ(row.run(*this), 0);
    Draw(device, 1);
    ASSERT_TRUE(device->WritePng((folder / ("edit_" + std::string(row.name) + ".png")).string()));
    data.CommitJournalStep(0);
    data.Undo();
    ASSERT_TRUE(PatternStreamBytes(data) == before);
  }
}

}  // namespace

namespace {

// The piece moved along two lines by a walked length: its bottom edge from (0,0)
// laid so that it meets the arc about (12,-4) (from (8,-4) round underneath, drawn in
// both panels) 5 along it, its start on the arc's start: to
// pictures/edit_move_walked.png, before left and after right.
TEST_F(EditPictures, MoveAlongTwoLinesByAWalkedLength) {
  PlacePiece();
  const float arc[5] = {12, -4, 4, 180, 360};
  data.Place(7, pieces[0], 1, kGeomArc, arc, nullptr);
  data.CommitJournalStep(0);
  CParRecord memory(16);
  memory.SetFloat(2, 5);
  ASSERT_TRUE(memory.Write(10405));
  const std::filesystem::path folder = std::filesystem::current_path().parent_path() / "pictures";
  std::filesystem::create_directories(folder);
  auto device = std::make_shared<CRasterDevice>(800, 400, RGB(255, 255, 255));
  Draw(device, 0);
  CGeoRef in[20] = {};
  in[0] = Selection({1, 2, 3, 4, 5, 6});
  in[1] = Points({{0, 0}, {8, 0}});
  in[2] = Points({{8, -4}, {8, -5}});
  EXPECT_EQ(g_editTool.MoveElements(3, C(), in), 0);
  Draw(device, 1);
  EXPECT_TRUE(device->WritePng((folder / "edit_move_walked.png").string()));
  // The bottom edge starts on the arc's start and its chord to the walked point leans
  // -54.2 degrees (half the 1.25 rad walked round the arc, below the tangent).
  const Seg bottom = LineOf(1);
  EXPECT_NEAR(bottom.x1, 8, 1e-3);
  EXPECT_NEAR(bottom.y1, -4, 1e-3);
  EXPECT_NEAR(std::atan2(bottom.y2 - bottom.y1, bottom.x2 - bottom.x1), 1.25 / 2 - 3.14159265358979 / 2, 1e-3);
  std::remove(CParRecord::PathOf(10405).c_str());
}

}  // namespace
