// A straight skirt block drafted in the running studio on a private Xvfb, as a pattern
// maker would: a new style of five sizes from the File menu, then from the Draw menu
// the waist, side, hem and centre lines with their lengths typed after the first
// click, a perpendicular, a curve, a dart on a centre line; undo and redo; saved,
// closed and opened again. Each step's prompt
// is read from the status bar and each result is on the screen at once, before any
// repaint the test asks for (pictures/studio_drafting_*.png). The parametric sample
// block follows a waist changed in the size table, and the step player opened from
// the File menu shows its steps one by one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/StatusText.h"
#include "dialogs/player/StepPlayerDlg.h"
#include "dialogs/size/SizeTableDlg.h"
#include "pattern/LayerPiece.h"
#include "pattern/Shape.h"
#include "platform/ui/DialogManager.h"
#include "programs/vekmain/tests/ViewCommandsX11.h"
#include "testkit/HistoryBytes.h"

namespace {

using namespace vk_studio_test;

constexpr UINT kDrawMenu = 1;
constexpr UINT kHorizontalLine = 10203, kVerticalLine = 10204, kPerpendicular = 10212, kCurve = 10208, kDart = 11250,
               kUndo = 10401, kRedo = 10402, kRedraw = 12111, kDelete = 10403;

float Dist(FPoint a, FPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The dialogs of the run, answered as they open: the size table with five sizes
// appended, the dart's start values.
void AnswerDialog(HWND dlg, void*) {
  uitest::PumpFor(300);
  if (auto* sizes = dynamic_cast<CSizeTableDlg*>(CWnd::FromHandle(dlg)))
    ::SendMessage(sizes->m_hWnd, WM_COMMAND, CSizeTableDlg::kAppendFive, 0);
  ::SendMessage(dlg, WM_COMMAND, IDOK, 0);
}

class DraftingX11Test : public ViewCommandsX11 {
 protected:
  using ViewCommandsX11::Click;
  bool Click(FPoint p, int button = 1) { return ViewCommandsX11::Click(p.x, p.y, button); }
  // The screen as it is, no repaint asked for first.
  bool Shot(const std::string& name) {
    uitest::PumpFor(400);
    return uitest::WriteScreenPng(m_server, m_pictures + "/studio_drafting_" + name + ".png");
  }
  // The lines and curves of the master piece after element `after`, by their ends.
  struct Path {
    int32_t number;
    int16_t type;
    FPoint a, b;
  };
  std::vector<Path> Paths(int32_t after) {
    CStyleFile* style = ActiveDoc()->GetStyle();
    std::vector<Path> out;
    for (int32_t n = after + 1; n <= style->GetMaxElementNumber(); ++n) {
      CShape shape;
      if (style->GetElementShape(PackElementId(n, style->GetMasterPiece(), 0), shape) == 0) continue;
      const int16_t type = shape.GetType();
      if (type != kGeomLine && type != kGeomSmoothCurve) continue;
      float p[512] = {};
      const int count = shape.GetPoints(p);
      if (count < 2 || count > 256) continue;
      out.push_back({n, type, {p[0], p[1]}, {p[2 * count - 2], p[2 * count - 1]}});
    }
    return out;
  }
  // A line from the Draw menu: its first click, then its end typed; what the prompt
  // said before the click and before the typing.
  struct Drawn {
    std::string first, second;
    int32_t number = 0;
  };
  Drawn Line(UINT command, FPoint from, const std::string& typed) {
    Drawn out;
    const int32_t before = ActiveDoc()->GetStyle()->GetMaxElementNumber();
    if (!FromMenu(kDrawMenu, command)) return out;
    out.first = Prompt();
    Click(from);
    out.second = Prompt();
    Typed(typed);
    const std::vector<Path> made = Paths(before);
    if (!made.empty()) out.number = made.back().number;
    return out;
  }
  FPoint End(int32_t number) {
    for (const Path& p : Paths(number - 1))
      if (p.number == number) return p.b;
    return {-1e9f, -1e9f};
  }
  std::string Bytes() {
    CStyleFile* style = ActiveDoc()->GetStyle();
    return WrittenToMemory([&](CFileStream& out) { return style->CPatternData::Write(out); });
  }
  // The studio started, and a new style of five sizes opened from the File menu in
  // the pattern design window.
  bool OpenNewStyle() {
    return NewStyleFromMenus(&AnswerDialog) && ActiveDoc()->GetStyle()->GetPieceTable().GetPieceCount() == 5;
  }
};

TEST_F(DraftingX11Test, AStraightSkirtBlockDraftedFromTheMenus) {
  VK_STUDIO_XVFB(server);
  StudioEnding ending{this};
  ASSERT_TRUE(OpenNewStyle());

  // The block's waist corner at the view's upper left third; 25 across, 60 down.
  CRect client;
  View()->GetClientRect(&client);
  FPoint topLeft, bottomRight;
  View()->GetPainter().ViewToWorld(client.left, client.top, &topLeft.x, &topLeft.y);
  View()->GetPainter().ViewToWorld(client.right, client.bottom, &bottomRight.x, &bottomRight.y);
  const float width = bottomRight.x - topLeft.x;
  const FPoint waist{topLeft.x + width / 4, topLeft.y - (topLeft.y - bottomRight.y) / 6};

  const Drawn w = Line(kHorizontalLine, waist, "25,0");
  EXPECT_EQ(w.first, "Click the start of the line");
  EXPECT_EQ(w.second, "Click the point the line runs to");
  ASSERT_GT(w.number, 0) << "the waist: " << Prompt();
  const FPoint sideTop = End(w.number);
  EXPECT_NEAR(Dist(sideTop, {waist.x + 25, waist.y}), 0, 0.5f) << "25 across from the click";
  EXPECT_TRUE(DrawnAt({waist.x + 12.5f, sideTop.y})) << "the waist is on the screen at once";
  ASSERT_TRUE(Shot("1_waist"));

  const Drawn s = Line(kVerticalLine, sideTop, "0,-60");
  ASSERT_GT(s.number, 0) << "the side: " << Prompt();
  const FPoint hemSide = End(s.number);
  EXPECT_NEAR(hemSide.y, sideTop.y - 60, 0.5f);
  EXPECT_TRUE(DrawnAt({sideTop.x, sideTop.y - 30}));
  const Drawn h = Line(kHorizontalLine, hemSide, "x-25y0");
  ASSERT_GT(h.number, 0) << "the hem: " << Prompt();
  const FPoint hemCentre = End(h.number);
  const Drawn c = Line(kVerticalLine, hemCentre, "0,60");
  ASSERT_GT(c.number, 0) << "the centre: " << Prompt();
  EXPECT_TRUE(DrawnAt({hemCentre.x, hemCentre.y + 30}));
  ASSERT_TRUE(Shot("2_block"));

  // The hip line square to the centre line, 20 below the waist, 25 long.
  int32_t last = ActiveDoc()->GetStyle()->GetMaxElementNumber();
  ASSERT_TRUE(FromMenu(kDrawMenu, kPerpendicular));
  EXPECT_EQ(Prompt(), "Pick the element the line stands on");
  Click({hemCentre.x, hemCentre.y + 30});
  Typed("25");
  Click({hemCentre.x, hemCentre.y + 40});
  Click({hemCentre.x + 10, hemCentre.y + 40});
  std::vector<Path> made = Paths(last);
  ASSERT_EQ(made.size(), 1u) << "the hip line: " << Prompt();
  EXPECT_NEAR(Dist(made[0].a, made[0].b), 25, 0.5f);
  EXPECT_TRUE(DrawnAt({(made[0].a.x + made[0].b.x) / 2, (made[0].a.y + made[0].b.y) / 2}));

  // The hip curve through three points, a right click ending it.
  last = ActiveDoc()->GetStyle()->GetMaxElementNumber();
  ASSERT_TRUE(FromMenu(kDrawMenu, kCurve));
  const FPoint c1{sideTop.x + 3, sideTop.y - 30}, c2{sideTop.x + 6, sideTop.y - 15}, c3{sideTop.x + 8, sideTop.y - 5};
  for (const FPoint& p : {c1, c2, c3}) Click(p);
  Click(c3, 3);
  made = Paths(last);
  ASSERT_EQ(made.size(), 1u) << "the curve: " << Prompt();
  EXPECT_TRUE(DrawnAt(c2));
  ASSERT_TRUE(Shot("3_perpendicular_and_curve"));

  // A dart's centre line, 10 long, upright from inside the block to the waist's
  // middle, then the dart on it with the dialog's start values.
  const FPoint foot{waist.x + 12.5f, waist.y};
  const Drawn centreLine = Line(kVerticalLine, {foot.x, foot.y - 10}, "0,10");
  ASSERT_GT(centreLine.number, 0) << Prompt();
  FPoint apex{};  // the centre line's inner end, where the click put it
  for (const Path& p : Paths(centreLine.number - 1))
    if (p.number == centreLine.number) apex = p.a;
  last = ActiveDoc()->GetStyle()->GetMaxElementNumber();
  ASSERT_TRUE(FromMenu(static_cast<UINT>(MenuOf(kDart)), kDart));
  EXPECT_EQ(Prompt(), "Pick the dart centre lines, then the right button");
  Click({foot.x, foot.y - 5});
  Click({foot.x, foot.y - 5}, 3);
  made = Paths(last);
  EXPECT_GE(made.size(), 2u) << "the waist opened at the dart: " << Prompt();
  ASSERT_TRUE(Shot("4_dart"));
  // The dialog's start values keep the legs: two lines from the apex to the opening,
  // in the pattern and on the screen after View > Redraw, after undo and redo too.
  const auto legMiddles = [&] {
    std::vector<FPoint> out;
    for (const Path& p : Paths(last))
      if (std::min(Dist(p.a, apex), Dist(p.b, apex)) < 0.01f) out.push_back({(p.a.x + p.b.x) / 2, (p.a.y + p.b.y) / 2});
    return out;
  };
  const auto expectLegsShown = [&](const char* when) {
    SCOPED_TRACE(when);
    ASSERT_TRUE(FromMenu(static_cast<UINT>(MenuOf(kRedraw)), kRedraw));
    uitest::PumpFor(300);
    const std::vector<FPoint> legs = legMiddles();
    ASSERT_EQ(legs.size(), 2u) << "the dart's legs";
    for (const FPoint& m : legs) EXPECT_TRUE(DrawnAt(m)) << "a leg is not on the screen";
  };
  expectLegsShown("after the dart");
  ASSERT_TRUE(Shot("4_dart_redrawn"));

  // Undo takes the dart back, redo brings it again.
  const std::string withDart = Bytes();
  ASSERT_TRUE(FromMenu(static_cast<UINT>(MenuOf(kUndo)), kUndo));
  EXPECT_NE(Bytes(), withDart);
  ASSERT_TRUE(FromMenu(static_cast<UINT>(MenuOf(kRedo)), kRedo));
  EXPECT_EQ(Bytes(), withDart);
  expectLegsShown("after undo and redo");

  // Saved, closed and opened again: the same pattern.
  // Saved as a pattern file (its name given where the file dialog asks for it),
  // closed and opened again: every drafted element as it was.
  const std::string path = m_folder.Path() + "/Data/SkirtBlock.pac";
  const std::vector<Path> drafted = Paths(0);
  CommonDialogHook::PushFiles({path.c_str()});
  ASSERT_EQ(ActiveDoc()->SaveStyleAs(), 1);
  Frame()->MDIGetActive()->SendMessage(WM_CLOSE);
  uitest::PumpFor(800);
  ASSERT_EQ(OpenDocuments(), 0u);
  ASSERT_NE(m_app->OpenStyleFile(path.c_str(), 0), 0);
  uitest::PumpFor(1000);
  ASSERT_NE(ActiveDoc(), nullptr);
  const std::vector<Path> reopened = Paths(0);
  ASSERT_EQ(reopened.size(), drafted.size());
  for (size_t k = 0; k < drafted.size(); ++k) {
    SCOPED_TRACE(drafted[k].number);
    EXPECT_EQ(reopened[k].number, drafted[k].number);
    EXPECT_EQ(reopened[k].type, drafted[k].type);
    EXPECT_LT(Dist(reopened[k].a, drafted[k].a), 1e-4f);
    EXPECT_LT(Dist(reopened[k].b, drafted[k].b), 1e-4f);
  }
  ASSERT_TRUE(Shot("5_reopened"));
}

// A command's picks and what it removed leave the screen when it ends: a line drawn,
// picked by Edit > Delete (marked as picked) and the picking ended with the right
// button. With no redraw asked for, the line is gone from the screen.
TEST_F(DraftingX11Test, WhatACommandRemovedLeavesTheScreenAtOnce) {
  VK_STUDIO_XVFB(server);
  StudioEnding ending{this};
  ASSERT_TRUE(OpenNewStyle());
  CRect client;
  View()->GetClientRect(&client);
  FPoint from;
  View()->GetPainter().ViewToWorld(client.Width() / 3, client.Height() / 2, &from.x, &from.y);
  const Drawn line = Line(kHorizontalLine, from, "20,0");
  ASSERT_GT(line.number, 0) << Prompt();
  const FPoint middle{from.x + 10, from.y};
  EXPECT_TRUE(DrawnAt(middle)) << "the line is not on the screen";
  ASSERT_TRUE(FromMenu(static_cast<UINT>(MenuOf(kDelete)), kDelete));
  Click(middle);
  ASSERT_TRUE(Shot("6_delete_picked"));
  Click(middle, 3);
  ASSERT_TRUE(Shot("7_deleted"));
  EXPECT_TRUE(Paths(line.number - 1).empty()) << "the line is not deleted: " << Prompt();
  EXPECT_FALSE(DrawnAt(middle)) << "the deleted line stays on the screen";
}

// The parametric sample block opened in the running studio; a line across it drafted
// from the Draw menu, its length typed as an eighth of the waist. The waist of every
// size changed in the size table opened from its menu: on OK the steps replay, and the
// waist line, the side seam and the typed line follow on the screen at once. Saved, the
// step player from the File menu opens it and shows every step by its command's name.
TEST_F(DraftingX11Test, TheSampleBlockFollowsTheWaistChangedInTheSizeTable) {
  VK_STUDIO_XVFB(server);
  StudioEnding ending{this};
  ASSERT_TRUE(StartStudio({m_folder / "Data/Block.pac"}));
  uitest::PumpFor(1500);
  ASSERT_NE(View(), nullptr);
  ASSERT_NE(ActiveDoc(), nullptr);
  CStyleFile* style = ActiveDoc()->GetStyle();
  ASSERT_EQ(style->GetStepList().GetStepCount(), 4) << "the sample's steps";
  const float waist = 64, wider = 72;  // the master size S
  ASSERT_NEAR(End(1).x, 2 + waist / 4, 1e-3f) << "the waist line";

  // The line runs from where the click fell, an eighth of the waist long.
  const Drawn across = Line(kHorizontalLine, {2, 11}, "[Waist]/8,0");
  ASSERT_GT(across.number, 0) << "the line across: " << Prompt();
  const auto length = [&] {
    for (const Path& p : Paths(across.number - 1))
      if (p.number == across.number) return std::fabs(p.b.x - p.a.x);
    return -1.0f;
  };
  EXPECT_NEAR(length(), waist / 8, 1e-3f);
  EXPECT_EQ(style->GetStepList().GetStepCount(), 5) << "the line is a step of the block";
  EXPECT_TRUE(DrawnAt({2 + waist / 8 - 1, 11}));
  // Every size's line is its own waist's eighth: none reaches past the largest (L, 76).
  EXPECT_FALSE(DrawnAt({2 + 76.0f / 8 + 0.5f, 11}));
  ASSERT_TRUE(Shot("8_block_before"));

  // The waist row's cells, one a size, typed in the table's own editor.
  constexpr UINT kSizeTable = 10504;
  uitest::DialogScript script;
  script.Then([&](HWND h) {
    auto& table = *static_cast<CSizeTableDlg*>(CWnd::FromHandle(h));
    const float values[3] = {wider, wider + 6, wider + 12};
    for (int size = 0; size < 3; ++size) {
      table.SetEdit(4, size);
      table.BeginCellEdit();
      char text[16];
      std::snprintf(text, sizeof text, "%g", values[size]);
      ::SetWindowText(::GetDlgItem(table.m_hWnd, CSizeTableDlg::kEditor), text);
      EXPECT_EQ(table.EndCellEdit(), 0);
    }
    uitest::PumpFor(300);
    uitest::WriteScreenPng(m_server, m_pictures + "/studio_drafting_9_size_table.png");
    ::SendMessage(table.m_hWnd, WM_COMMAND, IDOK, 0);
  });
  ASSERT_TRUE(FromMenu(static_cast<UINT>(MenuOf(kSizeTable)), kSizeTable));
  uitest::PumpFor(1000);
  EXPECT_EQ(script.Opened(), 1);
  EXPECT_TRUE(script.Done());

  EXPECT_NEAR(End(1).x, 2 + wider / 4, 1e-3f) << "the waist line follows";
  EXPECT_NEAR(length(), wider / 8, 1e-3f) << "the typed line follows";
  bool sideFollows = false;
  for (const Path& p : Paths(0))
    sideFollows = sideFollows || Dist(p.a, {2 + wider / 4, 20}) < 1e-3f || Dist(p.b, {2 + wider / 4, 20}) < 1e-3f;
  EXPECT_TRUE(sideFollows) << "the side seam's top";
  EXPECT_TRUE(DrawnAt({2 + wider / 8 - 0.5f, 11})) << "the longer line is on the screen";
  EXPECT_TRUE(DrawnAt({2 + wider / 4 - 0.5f, 20})) << "the longer waist is on the screen";
  ASSERT_TRUE(Shot("10_block_after"));

  // Saved, the block's steps in the step player from the File menu: the file opened
  // through the player's own Open and stepped through to the end, each step shown by
  // its command's name in the order it was drafted, the size table's edit last.
  constexpr UINT kStepPlayer = 12981;
  const std::string saved = m_folder.Path() + "/Data/WiderBlock.pac";
  CommonDialogHook::PushFiles({saved.c_str()});
  ASSERT_EQ(ActiveDoc()->SaveStyleAs(), 1);
  std::vector<std::string> shown;
  int steps = 0;
  bool pictured = false;
  uitest::DialogScript player;
  player.Then([&](HWND h) {
    auto* dlg = dynamic_cast<CStepPlayerDlg*>(CWnd::FromHandlePermanent(h));
    if (dlg == nullptr) {
      ::SendMessage(h, WM_COMMAND, IDCANCEL, 0);
      return;
    }
    CommonDialogHook::PushFiles({saved.c_str()});
    dlg->RunCommand(CStepPlayerDlg::kOpen);
    steps = dlg->StepCount();
    for (int k = 0; k < 20 && dlg->Position() <= dlg->StepCount(); ++k) {
      char name[128] = {};
      ::GetDlgItemText(h, CStepPlayerDlg::kCommandName, name, sizeof name);
      shown.emplace_back(name);
      // Pictured at the line typed in the studio, its inputs listed.
      if (shown.size() == 5) {
        uitest::PumpFor(600);
        pictured = uitest::WriteScreenPng(m_server, m_pictures + "/studio_drafting_11_step_player.png");
      }
      dlg->RunCommand(CStepPlayerDlg::kForward);
    }
    dlg->RunCommand(CStepPlayerDlg::kExit);
  });
  ASSERT_TRUE(FromMenu(static_cast<UINT>(MenuOf(kStepPlayer)), kStepPlayer));
  uitest::PumpFor(1000);
  EXPECT_EQ(player.Opened(), 1);
  EXPECT_TRUE(player.Done());
  EXPECT_EQ(steps, style->GetStepList().GetStepCount()) << "the player holds the block's steps";
  const std::vector<std::string> drafted = {"Horizontal line", "Horizontal line", "Line",      "Line",
                                            "Horizontal line", "Size table"};
  EXPECT_EQ(shown, drafted);
  EXPECT_TRUE(pictured);
}

}  // namespace
