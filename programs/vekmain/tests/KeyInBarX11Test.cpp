// The key-in bar in the studio on a private Xvfb, with the sample bodice open: each
// of its faces clicked with xdotool and photographed (pictures/keyin_*.png): the
// keypad typing into the status-bar input, the size table with an entry clicked into
// the input, the variables, the grading-rule entry with a value typed on the keypad
// and spread over the sizes, a variant command's buttons with the tip of the one the
// pointer rests on, a measurement of two of the bodice's elements in every size
// with the dialog that names it, and, in the grading module, the layer face with the
// bodice's second layer shown by a click on its cell.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "base/ElementId.h"
#include "base/SysAttr.h"
#include "studio/StudioController.h"
#include "formula/PatternModel.h"
#include "geometry/GeometryEngine.h"
#include "pattern/PatternData.h"
#include "pattern/PatternHandle.h"
#include "pattern/Shape.h"
#include "platform/ui/tests/X11Kit.h"
#include "programs/vekmain/tests/StudioFixture.h"
#include "testkit/OutsideTool.h"
// Last: Xlib's macros.
#include "platform/ui/tests/X11Screen.h"

namespace {

using namespace vk_studio_test;

class KeyInBarX11Test : public StudioTest {
 public:
  void Close() {
    EndStudio();
    ShutDownDisplay();
    InitDisplay(DisplayKind::kHeadless);
  }

 protected:
  CKeyInBar& Bar() { return Frame()->m_keyInBar; }
  // Clicks a control of the bar with the pointer until the studio shows `done`.
  template <class Done>
  void ClickControl(CWnd& control, Done done) {
    EXPECT_TRUE(uitest::ClickUntil(m_server, uitest::Middle(control.m_hWnd), done));
  }
  static CString TextOf(CWnd* w) {
    CString s;
    if (w != nullptr) w->GetWindowText(s);
    return s;
  }
  // Keys typed on the keypad into `target`, each click waited for.
  void TypeKeys(CWnd* target, std::initializer_list<int> keys) {
    for (int key : keys) {
      const CString before = TextOf(target);
      ClickControl(Bar().GetKey(key), [&] { return TextOf(target) != before; });
    }
  }
  void ChooseType(int type) {
    ClickControl(Bar().GetTypeRadio(type), [type] { return CKeyInBar::KeyInType() == type; });
  }
  void Shot(const char* name) {
    uitest::PumpFor(600);
    EXPECT_TRUE(uitest::WriteScreenPng(m_server, m_pictures + "/" + name)) << name;
  }
  std::string m_server;
  std::string m_pictures;
};

// Two elements of the master piece picked, as tagged points.
CGeoRef PickTwoElements() {
  CPatternData* data = g_designController.GetPatternData();
  CPatternModel* model = g_designController.GetModel();
  CGeoRef picks[2] = {};
  int found = 0;
  for (int32_t number = 1; number < 2000 && found < 2; ++number) {
    CShape shape;
    const int32_t id = PackElementId(number, data->GetMasterPiece(), 0);
    if (model->GetElement(id, shape) == 0 || (shape.GetType() != 2 && shape.GetType() != 7)) continue;
    const FPoint at{};
    picks[found++] = g_geometry.MakeTaggedPoint(1, &at, &at, 1, GetPatternHandle(data), id, "");
  }
  return found == 2 ? g_geometry.MakeCompositeFromArray(picks, 2) : CGeoRef{};
}

TEST_F(KeyInBarX11Test, EachFaceOfTheBarIsShownAndTyped) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  uitest::Xvfb server("1280x1024x24");
  ASSERT_TRUE(server.Ok()) << "no X server could be started";
  m_server = server.Name();
  ShutDownDisplay();
  ScopedEnv display("DISPLAY", server.Name());
  unsetenv("VK_DISPLAY");
  if (std::string(InitDisplay(DisplayKind::kAuto)->Name()) != "x11") GTEST_SKIP() << "built without the X11 display";
  // The studio and the display go before the server does, however the test ends.
  struct Closing {
    KeyInBarX11Test* test;
    ~Closing() { test->Close(); }
  } closing{this};
  ASSERT_TRUE(StartStudio({m_folder / "Data/Bodice.pac"}));
  uitest::PumpFor(1000);
  m_pictures = fs::current_path().string() + "/pictures";
  fs::create_directories(m_pictures);

  // The bar switched on from its menu command; the keypad types into the status input.
  g_sysAttr.m_words[kWordKeyInBarShown] = 0;
  Frame()->SendMessage(WM_COMMAND, 16084, 0);
  Frame()->OnIdleBars();
  uitest::PumpFor(500);
  ASSERT_TRUE(Bar().IsWindowVisible());
  CKeyInBar::KeyInType() = 2;
  Bar().Refresh();
  ChooseType(0);
  TypeKeys(&Frame()->m_inputEdit, {0, 23, 4});  // "1" "." "5"
  EXPECT_EQ(TextOf(&Frame()->m_inputEdit), "1.5");
  Shot("keyin_keypad.png");

  ChooseType(1);
  EXPECT_GT(Bar().GetList().GetItemCount(), 0);
  Shot("keyin_size_table.png");
  // The first entry clicked: its name goes into the status input, in brackets.
  Frame()->m_inputEdit.SetWindowText("");
  CRect first;
  ASSERT_NE(::SendMessage(Bar().GetList().m_hWnd, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first)), 0);
  const std::string entry = uitest::At(Bar().GetList().m_hWnd, 20, first.top + first.Height() / 2);
  EXPECT_TRUE(uitest::ClickUntil(m_server, entry, [&] { return TextOf(&Frame()->m_inputEdit).Left(1) == "["; }));
  const CString picked = TextOf(&Frame()->m_inputEdit);
  EXPECT_EQ(picked, "[" + Bar().GetList().GetItemText(0, 0) + "]");
  Shot("keyin_list_pick.png");

  ChooseType(2);
  Shot("keyin_variables.png");

  // A grading command's rule entry: 1.5 typed on the keypad into the base size's dx
  // cell, spread with the equal step (401).
  ChooseType(0);
  Frame()->m_inputEdit.SetWindowText("");
  Bar().SetGradingCommand(14002);
  Bar().BeginRuleInput(0);
  uitest::PumpFor(400);
  ASSERT_NE(Frame()->m_pKeyInTarget, nullptr);
  CWnd* cell = Frame()->m_pKeyInTarget;
  TypeKeys(cell, {0, 23, 4});
  EXPECT_EQ(TextOf(cell), "1.5");
  // The base's own cell empties as the value goes to the other sizes.
  ClickControl(Bar().GetRuleButton(0), [&] { return TextOf(cell).IsEmpty(); });
  Shot("keyin_rule.png");
  ClickControl(Bar().GetRuleButton(3), [&] { return Bar().GetGradingCommand() == 0; });  // cancel

  // A variant command: the pointer rests on the second button until its tip shows.
  Bar().SetGradingCommand(14009);
  Bar().BeginRuleInput(1);
  uitest::PumpFor(400);
  ASSERT_TRUE(Bar().GetVariantButton(1).IsWindowVisible());
  ASSERT_TRUE(uitest::RunTool(m_server, "mousemove " + uitest::Middle(Bar().GetVariantButton(1).m_hWnd)));
  uitest::PumpFor(3000, [&] { return Bar().GetTip().IsShown(); });
  EXPECT_TRUE(Bar().GetTip().IsShown());
  EXPECT_EQ(Bar().GetTip().GetText(), "Variant 2");
  Shot("keyin_variant_tip.png");
  // On the screen, over the bar: the tip's own background just inside its border.
  {
    CRect tip;
    Bar().GetTip().GetWindowRect(&tip);
    Display* dpy = XOpenDisplay(m_server.c_str());
    ASSERT_NE(dpy, nullptr);
    XImage* shot = XGetImage(dpy, RootWindow(dpy, DefaultScreen(dpy)), tip.left + 1, tip.top + 1, 1, 1, AllPlanes, ZPixmap);
    ASSERT_NE(shot, nullptr);
    const unsigned long p = XGetPixel(shot, 0, 0);
    XDestroyImage(shot);
    XCloseDisplay(dpy);
    const COLORREF screen = RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    EXPECT_EQ(screen, GetSysColor(COLOR_INFOBK));
  }
  ASSERT_TRUE(uitest::RunTool(m_server, "mousemove 5 5"));
  Bar().SetGradingCommand(0);
  Bar().Refresh();

  // A measurement: the length of two elements in every shown size.
  const CGeoRef picks = PickTwoElements();
  ASSERT_NE(CGeometryEngine::GetComponentCount(picks), 0);
  Bar().Measure(6, picks, picks);
  g_sysAttr.m_words[kWordKeyInBarMode] = kKeyInTypeMeasure;
  Bar().Refresh();
  EXPECT_GT(Bar().GetList().GetItemCount(), 0);
  EXPECT_GT(Bar().GetValues().v[2][0], 0.0f);
  Shot("keyin_measure.png");
  // Saved as variables: the dialog asks for the name.
  uitest::DialogScript names;
  names.Then([&](HWND h) {
    ::SetWindowText(::GetDlgItem(h, 2049), "Chain");
    Shot("keyin_measure_names.png");
    ::SendMessage(h, WM_COMMAND, IDCANCEL, 0);
  });
  Bar().SendMessage(WM_COMMAND, CKeyInBar::kIdSaveVariables, 0);
  EXPECT_TRUE(names.Done());

  // The grading module: the layer face over the bodice with a copy of its drawing on
  // a second layer that the view does not show yet.
  g_sysAttr.m_words[kWordKeyInBarMode] = 0;
  CPatternData* data = g_designController.GetPatternData();
  const int32_t copy = data->CopyLayer(data->GetMasterPiece(), 1);
  ASSERT_GT(copy, 1);
  Frame()->SendMessage(WM_COMMAND, 16087, 0);
  uitest::PumpFor(800);
  Frame()->GetActiveDocument();
  ASSERT_EQ(Bar().GetLayerStripSwitch(), 1);
  data = g_designController.GetPatternData();
  Bar().Refresh();
  uitest::PumpFor(400);
  ASSERT_TRUE(Bar().GetLayerStrip().IsWindowVisible());
  EXPECT_EQ(data->GetWorkingLayers().Find(copy), -1);
  Shot("keyin_layers.png");
  // The second cell clicked: its layer joins the shown ones and its cell is shaded.
  const std::string second = uitest::At(Bar().GetLayerStrip().m_hWnd, CLayerStrip::kCellWidth + 30, 40);
  EXPECT_TRUE(uitest::ClickUntil(m_server, second, [&] { return data->GetWorkingLayers().Find(copy) >= 0; }));
  Shot("keyin_layers_shown.png");
}

}  // namespace
