// Every tool dialog as a real window under a private Xvfb, each leaving its picture
// under the build folder (dialogs/pictures/<name>.png), with a choice made where the
// dialog changes what it shows by choice.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "dialogs/tool/AlignDlg.h"
#include "dialogs/tool/AmountDlgs.h"
#include "dialogs/tool/ColourDlgs.h"
#include "dialogs/tool/DartDlgs.h"
#include "dialogs/tool/LengthDlgs.h"
#include "dialogs/tool/MaterialDlg.h"
#include "dialogs/tool/LibraryNameDlg.h"
#include "dialogs/tool/NotchDlgs.h"
#include "dialogs/tool/SleeveArmholeDlg.h"
#include "dialogs/tool/VariablePointDlg.h"
#include "dialogs/tool/tests/PickerPattern.h"
#include "dialogs/tool/tests/ToolDialogKit.h"
#include "platform/ui/Picture.h"
#include "platform/ui/tests/X11Session.h"

namespace {

using namespace uitest;

// One picture to take. The dialog is made by a function, not stored, so no dialog object exists
// until the loop reaches its row. An empty `then` leaves the dialog as it opens.
struct Case {
  const char* name;
  std::function<std::unique_ptr<CDialog>()> make;
  UINT idd;
  std::function<void(HWND)> then;  // a choice made before the picture
};

// Gives back a maker instead of a dialog. The mode is captured by value because the lambda runs
// later, after this call has returned. It is set between construction and Create, so the window is
// built with the mode already in place. D needs a default constructor and an m_mode member; a
// dialog that needs other preparation gets its own lambda in the table.
template <class D>
std::function<std::unique_ptr<CDialog>()> Make(int32_t mode = 0) {
  return [mode] {
    auto d = std::make_unique<D>();
    d->m_mode = mode;
    return d;
  };
}

}  // namespace

// A plain TEST without the ToolDialogTest fixture, whose SetUp selects the headless display. The
// folder, text table, text source, resource folder and unit are therefore set up here by hand,
// before the first dialog is made.
TEST(ToolDialogsX11Test, EveryDialogOnTheScreen) {
  ScopedProgramFolder folder(TempProgramFolder::kDefaultFiles);
  ASSERT_TRUE(folder.Ok());
  X11Session server;
  // With no X server the test ends here without a failure and leaves no pictures. Nothing has been
  // registered yet, so there is nothing to undo.
  if (!server.Ready()) return;
  g_textTable.Reload();
  AfxSetTextSource(&tooltest::TableText);
  AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
  g_unitSetting.SetUnit(kUnitCM);
  // Declared outside the loop so that it outlives both picker rows.
  PickerPattern pattern;  // what the picker lists

  // Sends the dialog the command a click would cause, without pressing the control. The button's
  // own check mark does not change through this message, which is why rows with radio buttons or
  // check boxes set the state first and then call click. SendMessage returns after the handler has
  // run.
  const auto click = [](int id) { return [id](HWND dlg) { SendMessage(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dlg, id))); }; };
  const Case cases[] = {
      {"tool_pleat", Make<CPleatDlg>(1), CPleatDlg::IDD, {}},
      {"tool_pleat_kind3", Make<CPleatDlg>(1), CPleatDlg::IDD, [&](HWND d) { CheckRadioButton(d, 1032, 1034, 1034); click(1034)(d); click(1228)(d); }},
      {"tool_dart", Make<CDartDlg>(1), CDartDlg::IDD, {}},
      {"tool_dart_mode2_open", Make<CDartDlg>(2), CDartDlg::IDD, [&](HWND d) { CheckDlgButton(d, 2029, BST_CHECKED); click(2029)(d); }},
      {"tool_split", Make<CSplitDlg>(), CSplitDlg::IDD, {}},
      {"tool_split_mode5", Make<CSplitDlg>(), CSplitDlg::IDD, [&](HWND d) { CheckRadioButton(d, 1034, 1038, 1038); click(1038)(d); }},
      {"tool_split2_mode5", Make<CSplit2Dlg>(), CSplit2Dlg::IDD, [&](HWND d) { CheckRadioButton(d, 1034, 1039, 1038); click(1038)(d); }},
      {"tool_notch_mode3", Make<CNotchDlg>(3), CNotchDlg::IDD, [&](HWND d) { CheckDlgButton(d, 2031, BST_UNCHECKED); click(2031)(d); click(1227)(d); }},
      {"tool_seam_corner", Make<CSeamCornerDlg>(1), CSeamCornerDlg::IDD, [&](HWND d) { click(2363)(d); }},
      {"tool_select_notch", Make<CSelectNotchDlg>(), CSelectNotchDlg::IDD, [&](HWND d) { click(1226)(d); }},
      {"tool_drawing", Make<CDrawOptionsDlg>(), CDrawOptionsDlg::IDD, {}},
      {"tool_trapezoid", Make<CTrapezoidDlg>(), CTrapezoidDlg::IDD, {}},
      {"tool_rotate_move", Make<CRotateMoveDlg>(), CRotateMoveDlg::IDD, {}},
      {"tool_move_amount", Make<CMoveAmountDlg>(), CMoveAmountDlg::IDD, {}},
      {"tool_align", Make<CAlignDlg>(), CAlignDlg::IDD, [&](HWND d) { CheckRadioButton(d, 1034, 1035, 1035); click(1035)(d); }},
      {"tool_length_mode1", Make<CLengthModifyDlg>(), CLengthModifyDlg::IDD, [&](HWND d) { CheckRadioButton(d, 2301, 2302, 2302); click(2302)(d); CheckRadioButton(d, 1101, 1103, 1103); click(1103)(d); }},
      {"tool_horizontal", Make<CHorzCorrectionDlg>(), CHorzCorrectionDlg::IDD, {}},
      {"tool_scale_mode1", Make<CScaleDlg>(1), CScaleDlg::IDD, {}},
      {"tool_scale_mode2", Make<CScaleDlg>(2), CScaleDlg::IDD, {}},
      {"tool_variable_point", Make<CVariablePointDlg>(), CVariablePointDlg::IDD, {}},
      {"tool_colour", Make<CColourChangeDlg>(), CColourChangeDlg::IDD, [&](HWND d) { click(CColourChangeDlg::kFirstCell + 4)(d); }},
      {"tool_step_choice", Make<CStepChoiceDlg>(), CStepChoiceDlg::IDD, {}},
      {"tool_sleeve_armhole", Make<CSleeveArmholeDlg>(), CSleeveArmholeDlg::IDD,
       [&](HWND d) { CheckRadioButton(d, 2354, 2355, 2355); click(2355)(d); CheckRadioButton(d, 1032, 1033, 1033); click(1033)(d); }},
      {"tool_picker", [] { return std::make_unique<CPieceTableDlg>(); }, CPieceTableDlg::IDD, {}},
      {"tool_picker_variables", [] { return std::make_unique<CPieceTableDlg>(); }, CPieceTableDlg::IDD,
       [&](HWND d) { CheckRadioButton(d, 1032, 1033, 1033); click(1033)(d); }},
      {"tool_material", [] {
         // Mode 1 with two named, coloured materials in the first group, the second one already
         // chosen. All of it is filled in before Create, so the first painting can show it.
         auto d = std::make_unique<CMaterialDlg>();
         d->m_mode = 1;
         std::strcpy(d->m_names[0][0], "Cotton");
         std::strcpy(d->m_names[0][1], "Lining");
         d->m_colours[0][0] = RGB(200, 40, 40);
         d->m_colours[0][1] = RGB(40, 40, 200);
         d->m_chosen[0][1] = 1;
         return d;
       }, CMaterialDlg::IDD, {}},
      {"tool_library_name", [] { return std::make_unique<CLibraryNameDlg>(5); }, CLibraryNameDlg::IDD, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CDialog> d = c.make();
    // Create opens the dialog modeless. DoModal would hold the test in the dialog's own loop, and
    // the steps below could not run.
    ASSERT_TRUE(d->Create(c.idd));
    d->ShowWindow(SW_SHOW);
    // Lets the window appear and paint before a choice is made. The second wait below lets the
    // repainting caused by that choice finish, otherwise the picture could show the old state.
    PumpFor(300);
    if (c.then) c.then(d->m_hWnd);
    PumpFor(300);
    EXPECT_TRUE(WriteWindowPng(d->m_hWnd, Shot(c.name).c_str()));
    // The window goes while its object is still alive; the unique_ptr frees the object at the end
    // of the pass.
    d->DestroyWindow();
  }
  // Both settings are global and would otherwise stay in force for later tests in the same
  // process.
  AfxSetTextSource(nullptr);
  AfxSetResourceFolder(nullptr);
}
