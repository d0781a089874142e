// The tool dialogs with pattern access as real windows under a private Xvfb, each
// leaving its picture under the build folder (dialogs/pictures/<name>.png): the parts
// paste over a folder of packages, the notch lists, the measure display in both modes,
// and the sleeve and collar dialogs with their previews over their commands' picks.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "dialogs/tool/ElementNotchDlgs.h"
#include "dialogs/tool/MeasureDisplayDlg.h"
#include "dialogs/tool/PartsPasteDlg.h"
#include "dialogs/tool/PatternToolDialogs.h"
#include "dialogs/tool/SleeveCollarDlg.h"
#include "dialogs/tool/tests/ConstructionScenes.h"
#include "dialogs/tool/tests/ToolDialogKit.h"
#include "pattern/Shape.h"
#include "platform/ui/Picture.h"
#include "platform/ui/tests/X11Session.h"

namespace {

using namespace uitest;

// Sends the parent the notification a click would produce, with the control's handle in lParam.
// SendMessage returns after the handler has run, so the next statement sees its effects. The
// button's own check state is not touched here.
void Press(HWND dlg, int id) {
  SendMessage(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dlg, id)));
}

// A few packages of different shapes: a box, a zigzag, a fan of lines.
void WritePackages(const std::string& folder, int count) {
  std::filesystem::create_directories(folder);
  for (int i = 0; i < count; ++i) {
    CShapeFile file;
    // The line count cycles through 2 to 6, so package index 7 gets 2 + 7 % 5 = 4 lines.
    const int lines = 2 + i % 5;
    for (int k = 0; k < lines; ++k) {
      auto shape = std::make_unique<CShape>();
      const float a = static_cast<float>(k) * (1.0f + static_cast<float>(i % 3));
      // Two x,y pairs: each line starts at the origin and its end moves with k and i. For i = 5, k
      // = 2, a is 2 * 3 = 6 and the end is (16, 6 - 1) = (16, 5).
      const float p[4] = {0, 0, 10 + a, static_cast<float>(k * 3 - i % 4)};
      const int16_t n = 2;
      shape->SetGeometry(kGeomLine, p, &n);
      shape->m_colour = static_cast<int16_t>(2 + k % 4);
      // Ownership passes to the file here, so shape must be fully set up before this line and not
      // used after it.
      file.Add(std::move(shape));
    }
    // File numbers start at one, so 14 packages give Part1 to Part14; the paste record in the test
    // names Part3 and relies on this.
    file.Save((folder + "/Part" + std::to_string(i + 1) + ".pbu").c_str());
  }
}

}  // namespace

TEST(PatternToolDialogsX11Test, EveryDialogOnTheScreen) {
  ScopedProgramFolder folder(TempProgramFolder::kDefaultFiles);
  ASSERT_TRUE(folder.Ok());
  X11Session server;
  // Returning here precedes the process-wide settings below, so there is nothing to put back.
  if (!server.Ready()) return;
  g_textTable.Reload();
  AfxSetTextSource(&tooltest::TableText);
  AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
  g_unitSetting.SetUnit(kUnitCM);
  RegisterToolDialogs();
  RegisterPatternToolDialogs();
  WritePackages(g_folders.Path(CDataFolders::kPbu), 14);
  CToolRecord paste(CPartsPasteDlg::kRecordSize);
  paste.SetText(CPartsPasteDlg::kPath, 256, (std::string(g_folders.Path(CDataFolders::kPbu)) + "/Part3.pbu").c_str());
  paste.Write("12703");
  CToolRecord measure(CMeasureDisplayDlg::kRecordSize);
  measure.SetWord(2, 1);
  measure.SetWord(10, 31);
  measure.SetText(40, 256, "/Line/UserDef/Dash1.lin");
  measure.Write("12401");
  measure.Write("12416");

  struct Case {
    const char* name;
    // Builds a new dialog for its case, so no state carries over in the object between pictures.
    std::function<std::unique_ptr<CToolDialog>()> make;
    std::function<void(HWND)> then;
  };
  // The tag is a null pointer that is never dereferenced; its type alone tells which dialog class
  // to construct.
  const auto make = [](auto* tag, int32_t mode) {
    using Dialog = std::remove_pointer_t<decltype(tag)>;
    // The mode is captured by value because the factory outlives this call. The spelled-out return
    // type converts the derived pointer to the common base.
    return [mode]() -> std::unique_ptr<CToolDialog> {
      auto d = std::make_unique<Dialog>();
      d->m_mode = mode;
      return d;
    };
  };
  // One class may appear twice, differing by mode or by follow-up step. The element notch step
  // clears box 2031 before pressing it, since Press sends just the notification and the handler
  // should find the box already clear.
  const Case cases[] = {
      {"tool_parts_paste", make(static_cast<CPartsPasteDlg*>(nullptr), 4), {}},
      {"tool_parts_paste_page2", make(static_cast<CPartsPasteDlg*>(nullptr), 4),
       [](HWND d) { SendMessage(d, WM_HSCROLL, SB_LINERIGHT, reinterpret_cast<LPARAM>(GetDlgItem(d, 1001))); }},
      {"tool_margins", make(static_cast<CMarginDlg*>(nullptr), 0), {}},
      {"tool_element_notch", make(static_cast<CElementNotchDlg*>(nullptr), 1),
       [](HWND d) { CheckDlgButton(d, 2031, BST_UNCHECKED); Press(d, 2031); Press(d, 1227); }},
      {"tool_sleeve_notch", make(static_cast<CSleeveNotchDlg*>(nullptr), 0),
       [](HWND d) { SetDlgItemText(d, 592, "10"); SetDlgItemText(d, 608, "0.3"); Press(d, 278); }},
      {"tool_measure_display", make(static_cast<CMeasureDisplayDlg*>(nullptr), 1), {}},
      {"tool_measure_display_mode2", make(static_cast<CMeasureDisplayDlg*>(nullptr), 2), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CToolDialog> d = c.make();
    ASSERT_TRUE(d->Create(d->m_nIDHelp));
    d->ShowWindow(SW_SHOW);
    PumpFor(300);
    // An empty step must be skipped, as calling an empty std::function throws. The pump before it
    // lets the window settle, and the one after lets the step's result be drawn before the
    // picture.
    if (c.then) c.then(d->m_hWnd);
    PumpFor(300);
    EXPECT_TRUE(WriteWindowPng(d->m_hWnd, Shot(c.name).c_str()));
    d->DestroyWindow();
  }

  // The notch list over the sample bodice: a distance per checked size, and the size
  // table's measures to refer to.
  CCommandTable table;
  // Loaded once and shared by the bodice, collar and sleeve scenes below.
  ASSERT_TRUE(scenes::LoadProgramCommands(table));
  {
    scenes::Scene bodice;
    ASSERT_TRUE(scenes::CollarScene(bodice, table));
    CToolRecord notches(CElementNotchDlg::kRecordSize);
    notches.SetWord(CElementNotchDlg::kOn1, 1);
    notches.SetFloat(CElementNotchDlg::kSize11, 1.0f);
    notches.SetFloat(CElementNotchDlg::kSize12, 0.5f);
    notches.SetWord(CElementNotchDlg::kInputMode, 1);
    notches.SetWord(CElementNotchDlg::kRowsInUse, 3);
    // Row 0 gets 2.0, 2.5, 3.0, 3.5 and 4.0 across the five sizes, while row 2 gets 4.0
    // throughout. Row 1 is not set here although three rows are in use.
    for (int k = 0; k < 5; ++k) {
      notches.SetFloat(CElementNotchDlg::DistanceAt(0, k), 2.0f + 0.5f * static_cast<float>(k));
      notches.SetFloat(CElementNotchDlg::DistanceAt(2, k), 4.0f);
    }
    notches.Write("11601");
    CElementNotchDlg d;
    d.m_mode = 1;
    // The controller belongs to the scene's driver. The scene is declared before the dialog, so it
    // is destroyed after it and the pointer stays valid.
    d.m_controller = &bodice.driver->Controller();
    ASSERT_TRUE(d.Create(CElementNotchDlg::IDD));
    d.ShowWindow(SW_SHOW);
    PumpFor(400);
    EXPECT_TRUE(WriteWindowPng(d.m_hWnd, Shot("tool_element_notch_sizes").c_str()));
    d.DestroyWindow();
  }

  // The sleeve and the collar over their commands' picks: the dialog opens at the
  // command's dialog step with its preview; a changed dimension is applied and shown.
  struct Scene {
    const char* name;
    bool (*scene)(scenes::Scene&, const CCommandTable&);
    int edit;
    const char* text;
  };
  // The two sleeve rows use the same scene and field, so their pictures differ by the entered
  // value, 56 against 70.
  for (const Scene& s : {Scene{"tool_collar", &scenes::CollarScene, 1019, "16"},
                         Scene{"tool_sleeve", &scenes::SleeveScene, 1008, "56"},
                         Scene{"tool_sleeve_longer", &scenes::SleeveScene, 1008, "70"}}) {
    SCOPED_TRACE(s.name);
    scenes::Scene scene;
    ASSERT_TRUE(s.scene(scene, table));
    scene.driver->Controller().SetDialogFactory(&StepDialogFactory());
    DialogScript script;
    // The step is registered before Run, which drives the command to its dialog. Its captures are
    // references to locals that stay alive through Run.
    script.Then([&](HWND dlg) {
      ShowWindow(dlg, SW_SHOW);
      SetDlgItemText(dlg, s.edit, s.text);
      Press(dlg, 1225);
      PumpFor(400);
      EXPECT_TRUE(WriteWindowPng(dlg, Shot(s.name).c_str()));
      Press(dlg, IDCANCEL);
    });
    scene.Run();
    // Catches a run in which the dialog never opened: the checks inside the step would then not
    // execute and could not fail.
    EXPECT_TRUE(script.Done());
  }
  // Both settings outlast the test body, so they are cleared for whatever runs next in this
  // process.
  AfxSetTextSource(nullptr);
  AfxSetResourceFolder(nullptr);
}
