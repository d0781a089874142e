// The grading rule table command (16071) on the headless studio over the sample
// bodice, driven through the dialog, undone from the Edit menu; the reference window
// the main frame makes hidden and shows for the reference commands.
#include <gtest/gtest.h>

#include <functional>
#include <vector>
#include <string>

#include "base/FileStream.h"
#include "control/ControllerPorts.h"
#include "studio/StudioController.h"
#include "formula/CommandScript.h"
#include "pattern/ShapeGroup.h"
#include "pattern/Shape.h"
#include "dialogs/grading/ReferenceWnd.h"
#include "dialogs/grading/RuleTableDlg.h"
#include "pattern/PieceTable.h"
#include "platform/ui/tests/DialogKit.h"
#include "programs/vekmain/MainFrame.h"
#include "programs/vekmain/tests/StudioFixture.h"
#include "studio/StyleFile.h"
#include "studio/VekView.h"

namespace {

using namespace vk_studio_test;

std::string TableBytes(const CLabeledTable& t) {
  CFileStream out;
  out.OpenMemory();
  if (t.Write(out) != 0) return "<failed>";
  const auto bytes = out.Writer()->Bytes();
  return std::string(bytes.begin(), bytes.end());
}

class RuleTableCommandTest : public StudioTest {
 protected:
  void Command(uint32_t id) { Frame()->SendMessage(WM_COMMAND, static_cast<WPARAM>(id), 0); }
  CStyleFile* Style() const {
    CMDIChildWnd* child = Frame() ? Frame()->MDIGetActive() : nullptr;
    CVekView* view = child ? dynamic_cast<CVekView*>(child->GetActiveView()) : nullptr;
    return view ? view->GetStyle() : nullptr;
  }
  // The text put into the in-place editor over a cell (simulated keys go to the
  // focus window, which an earlier studio of the process can still hold).
  static void TypeInto(CRuleTableDlg& d, int16_t kind, int16_t index, const char* text) {
    d.SetEdit(kind, index);
    d.BeginCellEdit();
    ::SetWindowText(::GetDlgItem(d.m_hWnd, CRuleTableDlg::kEditor), text);
    EXPECT_EQ(d.EndCellEdit(), 0) << text;
  }
};

}  // namespace

TEST_F(RuleTableCommandTest, ARuleGradedInTheTableIsThePatternsAndUndoTakesItBack) {
  ASSERT_TRUE(StartStudio({m_folder / "Data/Bodice.pac"}));
  CStyleFile* style = Style();
  ASSERT_NE(style, nullptr);
  const std::string before = TableBytes(style->GetNamedRules().GetTable());
  const CPieceTable& pieces = style->GetPieceTable();
  const int base = pieces.GetPieceIndex(pieces.GetCurrentPiece());
  ASSERT_GE(base, 1);
  uitest::DialogScript script;
  script.Then([&](HWND h) {
    auto& d = *static_cast<CRuleTableDlg*>(CWnd::FromHandle(h));
    TypeInto(d, CRuleTableDlg::kEditName, 0, "Bust");
    TypeInto(d, CRuleTableDlg::kEditPendingX, 0, "0.5");
    ::SendMessage(h, WM_COMMAND, CRuleTableDlg::kDiff, 0);
    ::SendMessage(h, WM_COMMAND, IDOK, 0);
  });
  Command(16071);
  ASSERT_TRUE(script.Done());
  const CLabeledTable& rules = style->GetNamedRules().GetTable();
  int rows = 0, columns = 0;
  rules.GetSize(&rows, &columns);
  EXPECT_EQ(columns, 2);
  EXPECT_EQ(rows, pieces.GetPieceCount());
  for (int r = 1; r <= rows; ++r) EXPECT_NEAR(rules.GetCell(r, 1), 0.5f * static_cast<float>(r - base), 1e-5) << r;
  Command(10401);  // Edit, Undo
  EXPECT_EQ(TableBytes(style->GetNamedRules().GetTable()), before);
}

TEST_F(RuleTableCommandTest, TheReferenceWindowIsMadeHiddenAndShownForTheReferenceCommands) {
  ASSERT_TRUE(StartStudio({m_folder / "Data/Bodice.pac"}));
  CReferenceWnd* reference = Frame()->GetReferenceWnd();
  ASSERT_NE(reference, nullptr);
  EXPECT_FALSE(::IsWindowVisible(reference->m_hWnd));
  static_cast<CFramePort*>(Frame())->ShowPanel(-14806);
  EXPECT_TRUE(::IsWindowVisible(reference->m_hWnd));
  reference->OnCancel();
  EXPECT_FALSE(::IsWindowVisible(reference->m_hWnd));
  // The grading engine's command that shows it.
  Command(14801);
  uitest::PumpDialogs();
  EXPECT_TRUE(::IsWindowVisible(reference->m_hWnd));
}

TEST_F(RuleTableCommandTest, AReferenceCommandTakesItsPickInTheReferenceWindow) {
  ASSERT_TRUE(StartStudio({m_folder / "Data/Bodice.pac"}));
  CReferenceWnd* reference = Frame()->GetReferenceWnd();
  ASSERT_NE(reference, nullptr);
  ASSERT_EQ(reference->OpenReferencePattern(m_folder / "Data/Bodice"), 0);
  // The window's button starts the cut lines of a piece; its first step shows the window.
  reference->SendMessage(WM_COMMAND, CReferenceWnd::kFirstButton + 1, 0);
  uitest::PumpDialogs();
  const CCommandScript* script = g_designController.GetCurrentScript();
  ASSERT_NE(script, nullptr);
  ASSERT_EQ(script->GetCommandId(), 14803);
  EXPECT_TRUE(::IsWindowVisible(reference->m_hWnd));
  const int16_t step = script->m_currentStep;
  // A click on a point of the reference's current size, where the window shows it.
  CStyleFile& ref = reference->GetReferencePattern();
  CShapeRefList elements;
  ASSERT_GT(ref.GetPieceElements(ref.GetPieceTable().GetCurrentPiece(), elements), 0);
  std::vector<float> points(8192);
  ASSERT_GT(elements.GetAt(0)->GetPoints(points.data()), 0);
  CPatternPreviewWnd& drawing = reference->GetDrawingWnd();
  drawing.GetPainter().RestoreMapping(drawing.GetPainter().GetDeviceRect(), drawing.GetWorldWindow());
  float x = points[0], y = points[1];
  int32_t dx = 0, dy = 0;
  drawing.GetPainter().Convert(1, &x, &y, &dx, &dy);
  drawing.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(dx, dy));
  drawing.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(dx, dy));
  uitest::PumpDialogs();
  script = g_designController.GetCurrentScript();
  ASSERT_NE(script, nullptr);
  EXPECT_GT(script->m_currentStep, step) << "the pick in the reference was not taken";
  // The controller is the active window's again.
  EXPECT_EQ(g_designController.GetPatternData(), static_cast<CPatternData*>(Style()));
}
