// Pieces made in the running studio on a private Xvfb through the menus only, as a
// pattern maker would: a new style, two rectangles drafted from the Draw menu, one
// made a piece with Make piece, the other with Seam allowance; a notch on the seam
// piece's lower edge and an upright grain line through two clicked points. Each
// step's prompt is read from the status bar, each result checked in the style and
// pictured (pictures/studio_piece_*.png).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "dialogs/size/SizeTableDlg.h"
#include "pattern/LayerPiece.h"
#include "pattern/PieceElement.h"
#include "pattern/Shape.h"
#include "platform/ui/DialogManager.h"
#include "programs/vekmain/tests/ViewCommandsX11.h"

namespace {

using namespace vk_studio_test;

constexpr UINT kRectangle = 10209, kMakePiece = 11233,
               kSeamAllowance = 10817, kNotch = 11611, kGrainLine = 10228;

// The dialogs of the run, answered as they open with what they show: the size table
// with five sizes appended, Make piece's attributes, the notch's marks.
void AnswerDialog(HWND dlg, void*) {
  uitest::PumpFor(300);
  if (auto* sizes = dynamic_cast<CSizeTableDlg*>(CWnd::FromHandle(dlg)))
    ::SendMessage(sizes->m_hWnd, WM_COMMAND, CSizeTableDlg::kAppendFive, 0);
  ::SendMessage(dlg, WM_COMMAND, IDOK, 0);
}

class PieceMakingX11Test : public ViewCommandsX11 {
 protected:
  bool Click(FPoint p, int button = 1) { return ViewCommandsX11::Click(p.x, p.y, button); }
  bool Shot(const std::string& name) {
    uitest::PumpFor(400);
    return uitest::WriteScreenPng(m_server, m_pictures + "/studio_piece_" + name + ".png");
  }
  // A command chosen from the menu that lists it; the prompt it shows first.
  std::string Choose(UINT command) {
    const int menu = MenuOf(command);
    if (menu < 0 || !FromMenu(static_cast<UINT>(menu), command)) return "(not chosen)";
    return Prompt();
  }
  CStyleFile& Style() { return *ActiveDoc()->GetStyle(); }
  int32_t Master() { return Style().GetMasterPiece(); }
  int32_t LayerOf(int32_t number) { return Style().GetElementLayer(Master(), number); }
  // The master size's elements on a layer with the given type or link kind.
  int CountOn(int32_t layer, int16_t type, bool seamLines = false) {
    int n = 0;
    for (int32_t e = 1; e <= Style().GetMaxElementNumber(); ++e) {
      CShape shape;
      if (Style().GetElementShape(PackElementId(e, Master(), 0), shape) == 0 || shape.GetType() <= 0) continue;
      if (LayerOf(e) != layer) continue;
      if (seamLines ? shape.GetLinkKind() == kLinkOutline : shape.GetType() == type) ++n;
    }
    return n;
  }
  // A rectangle from the Draw menu by two corners; the number of its first side.
  int32_t Rectangle(FPoint a, FPoint b, std::string* prompt) {
    const int32_t before = Style().GetMaxElementNumber();
    *prompt = Choose(kRectangle);
    Click(a);
    Click(b);
    return Style().GetMaxElementNumber() > before ? before + 1 : 0;
  }
  // The four sides of the rectangle from a to b, clicked in the middle, then the right
  // button.
  void PickSides(FPoint a, FPoint b) {
    const FPoint mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
    for (const FPoint& p : {FPoint{mid.x, a.y}, FPoint{b.x, mid.y}, FPoint{mid.x, b.y}, FPoint{a.x, mid.y}}) Click(p);
    Click({a.x, mid.y}, 3);
  }
};

TEST_F(PieceMakingX11Test, PiecesMadeWithMakePieceAndSeamAllowanceGetANotchAndAGrainLine) {
  VK_STUDIO_XVFB(server);
  StudioEnding ending{this};
  ASSERT_TRUE(NewStyleFromMenus(&AnswerDialog));

  // Two rectangles side by side in the view's upper half, each a sixth of its width
  // across and a third of its height down.
  CRect client;
  View()->GetClientRect(&client);
  FPoint topLeft, bottomRight;
  View()->GetPainter().ViewToWorld(client.left, client.top, &topLeft.x, &topLeft.y);
  View()->GetPainter().ViewToWorld(client.right, client.bottom, &bottomRight.x, &bottomRight.y);
  const float w = (bottomRight.x - topLeft.x) / 6, h = (topLeft.y - bottomRight.y) / 3;
  const FPoint a1{topLeft.x + w, topLeft.y - h / 2}, b1{a1.x + w, a1.y - h};
  const FPoint a2{topLeft.x + 3 * w, a1.y}, b2{a2.x + w, b1.y};
  std::string prompt;
  const int32_t first = Rectangle(a1, b1, &prompt);
  EXPECT_EQ(prompt, "Click two opposite corners");
  ASSERT_GT(first, 0);
  const int32_t second = Rectangle(a2, b2, &prompt);
  ASSERT_GT(second, 0);
  ASSERT_TRUE(Shot("1_rectangles"));

  // Make piece on the left one: its sides go onto a layer of their own with the
  // piece's attribute element.
  EXPECT_EQ(Choose(kMakePiece), "Pick the outline elements of the pieces, then the right button");
  PickSides(a1, b1);
  uitest::PumpFor(800);
  const int32_t made = LayerOf(first);
  ASSERT_GT(made, 1) << "make piece: " << Prompt();
  for (int32_t n = first; n < first + 4; ++n) EXPECT_EQ(LayerOf(n), made) << n;
  EXPECT_EQ(CountOn(made, kGeomPieceInfo), 1);
  ASSERT_TRUE(Shot("2_make_piece"));

  // Seam allowance on the right one: no widths of their own, no corners shaped; the
  // piece gets a seam line beside each of its four sides.
  EXPECT_EQ(Choose(kSeamAllowance), "Pick the piece's outline edges, then the right button");
  PickSides(a2, b2);
  EXPECT_EQ(Prompt(), "Click the edges that get widths of their own, then the right button");
  Click(a2, 3);
  EXPECT_EQ(Prompt(), "Click the corners to shape, then the right button");
  Click(a2, 3);
  uitest::PumpFor(800);
  const int32_t seamed = LayerOf(second);
  ASSERT_GT(seamed, 1) << "seam allowance: " << Prompt();
  EXPECT_NE(seamed, made);
  EXPECT_EQ(CountOn(seamed, 0, true), 4) << "a seam line beside every side";
  ASSERT_TRUE(Shot("3_seam_allowance"));

  // A notch on the seam piece's lower edge, pointing in.
  const int notchesBefore = CountOn(seamed, kGeomTwoArmMark);
  const FPoint lower{(a2.x + b2.x) / 2, b2.y};
  EXPECT_EQ(Choose(kNotch), "Pick the outline element");
  Click(lower);
  EXPECT_EQ(Prompt(), "Click on the side the notches point to");
  Click({lower.x, lower.y + h / 4});
  EXPECT_EQ(Prompt(), "Click where the notch goes");
  Click({lower.x + w / 4, lower.y});
  uitest::PumpFor(800);
  EXPECT_EQ(CountOn(seamed, kGeomTwoArmMark), notchesBefore + 1) << "notch: " << Prompt();

  // An upright grain line through two clicked points inside the seam piece.
  EXPECT_EQ(Choose(kGrainLine), "Pick an element of each piece, then the right button");
  Click({a2.x, (a2.y + b2.y) / 2});
  Click({a2.x, (a2.y + b2.y) / 2}, 3);
  EXPECT_EQ(Prompt(), "Click the start and the end of the grain line");
  const float x = a2.x + w / 3;
  Click({x, b2.y + h / 4});
  Click({x, a2.y - h / 4});
  uitest::PumpFor(800);
  CLayerPiece* piece = Style().FindLayerPiece(Master(), seamed);
  ASSERT_NE(piece, nullptr);
  int infos = 0;
  for (int i = 0; i < piece->GetShapeCount(); ++i) {
    const CPieceElement* e = piece->GetShapeAt(i);
    if (e->GetType() != kGeomPieceInfo) continue;
    ++infos;
    float p[6] = {};
    e->GetPoints(p);
    EXPECT_NEAR(p[0], p[2], 0.05f) << "upright";
    EXPECT_NEAR(p[0], x, 0.5f) << "through the clicked points";
    EXPECT_GT(std::fabs(p[3] - p[1]), h / 4);
  }
  EXPECT_EQ(infos, 1);
  // On the screen at once: the upright line beside the piece's texts (six tenths of
  // the clicked points' span about their middle, as the grain's length rule that new
  // program folders offer gives it), and the grain line across it that the piece was
  // made with is gone.
  uitest::PumpFor(400);
  EXPECT_TRUE(DrawnAt({x, b2.y + 0.4f * h}));
  EXPECT_FALSE(DrawnAt({a2.x + 0.85f * w, (a2.y + b2.y) / 2}));
  ASSERT_TRUE(Shot("4_notch_and_grain_line"));
}

}  // namespace
