// The marker program's tool dialogs and tool bar lists end to end on a private X server,
// driven by xdotool: the show type dialog colouring the pieces by size, the main tool
// bar's bed, style and layer lists, and the rotation pad a carried piece's pad key opens.
// Each screen is compared with the headless program's picture of the same state.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <tuple>
#include <string>
#include <thread>
#include <vector>

#include "base/FileStream.h"
#include "base/Folders.h"
#include "base/ParFile.h"
#include "draw/DevicePainter.h"
#include "marker/LayerBeds.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "markerdialogs/MarkerToolBars.h"
#include "markerdialogs/OptionDlgs.h"
#include "markerdialogs/RotateFlipPad.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerWorkspace.h"
#include "markerviews/PexaWaitView.h"
#include "nesting/NestRun.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/Display.h"
#include "platform/ui/Input.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Message.h"
#include "platform/ui/Picture.h"
#include "platform/ui/tests/DialogKit.h"
#include "programs/pexa/tests/PexaScreenKit.h"
#include "programs/pexa/Dispatcher.h"
#include "programs/pexa/MainFrame.h"
#include "programs/pexa/PexaApp.h"
#include "testkit/OutsideTool.h"
#include "testkit/ProgramProcess.h"
#include "testkit/TempProgramFolder.h"
// Last: Xlib's macros (through the kit).
#include "programs/pexa/tests/PexaRunKit.h"

namespace {

using pexa_x11::ItemPixel;
using pexa_x11::Picture;
using pexa_x11::ReadPng;

using namespace pexa_run;

// ---- the show type dialog

struct HeadlessShowType {
  // The marker as laid in the headless run. The test hands it to the windowed program as its
  // carry-over file, so both programs start from the same pieces.
  std::string laid;
  // `view` is filled last, after both pictures are written and the dialog has opened exactly once.
  // An empty `view` therefore tells the test that some headless step failed.
  CRect view, bySize;
  CPoint fileMenu;
  MenuPath command;
  CString title;
};

// Runs the whole scenario without a display and collects what the mouse-driven run needs: the
// starting marker, the menu path, the dialog's title and button position, and a picture before and
// after the recolouring. A step that fails returns early and leaves `view` empty.
HeadlessShowType ShowTypeHeadless(const std::string& byStyle, const std::string& bySize) {
  HeadlessShowType out;
  PexaFolder f;
  if (!f.Ok()) return out;
  RunHeadless(f, [&](CPexaApp& app, pexa::CMainFrame& frame) {
    CPexaView* view = frame.GetMainView();
    if (view == nullptr || (out.laid = LaySample(*view, 1)).empty()) return;
    PumpHeadless(app);
    // Taken before the command is sent. This picture is both the expected starting screen and the
    // state that the recoloured screen has to differ from.
    if (!view->WritePicture(byStyle.c_str())) return;
    out.command = FindMenuItem(frame.m_hWnd, 21065);
    out.fileMenu = FileMenu(frame.m_hWnd);
    // A first dialog is created only to read its title and the screen position of the by-size
    // button, and is destroyed again. The command below opens its own dialog, which the script
    // answers.
    CShowTypeDlg dlg(GetMarkerWorkspace(), &frame);
    if (dlg.Create(CShowTypeDlg::kTemplate, &frame)) {
      dlg.GetDlgItem(CShowTypeDlg::kBySize)->GetWindowRect(&out.bySize);
      dlg.GetWindowText(out.title);
      dlg.DestroyWindow();
    }
    // The script has to be in place before the command is sent, since it is what ticks the button
    // and presses OK in the dialog the command opens.
    uitest::DialogScript script;
    script.Then([](HWND dlg) {
      ::CheckRadioButton(dlg, CShowTypeDlg::kByStyle, CShowTypeDlg::kBySet, CShowTypeDlg::kBySize);
      ::SendMessage(dlg, WM_COMMAND, IDOK, 0);
    });
    frame.SendMessage(WM_COMMAND, 21065, 0);
    PumpHeadless(app);
    if (script.Opened() == 1 && view->WritePicture(bySize.c_str())) out.view = ScreenRect(*view);
  });
  return out;
}

TEST(PexaToolDialogsX11Test, ShowTypeBySizeRecoloursThePiecesAsTheHeadlessProgramDoes) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  const std::string pictures = PictureFolder();
  const std::string headlessStyle = pictures + "/pexa_showtype_style_headless.png",
                    headlessSize = pictures + "/pexa_showtype_size_headless.png";
  // The headless run comes first because its rectangles and menu path tell xdotool where to click
  // later.
  const HeadlessShowType reference = ShowTypeHeadless(headlessStyle, headlessSize);
  ASSERT_FALSE(reference.view.IsRectEmpty()) << "the headless program drew no view or opened no dialog";
  ASSERT_GE(reference.command.downs, 1) << "no menu item of the show type command";
  ASSERT_FALSE(reference.bySize.IsRectEmpty());

  uitest::Xvfb server(kScreen);
  ASSERT_TRUE(server.Ok());
  RunningPexa pexa{server};
  ASSERT_TRUE(pexa.Start(kCarryOver, reference.laid)) << pexa.Log();
  const std::string start = pictures + "/pexa_showtype_start.png";
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), start));
  ExpectShown(start, reference.view, headlessStyle);

  ASSERT_TRUE(ChooseFromMenu(server.Name(), reference.command));
  // The dialog is recognised by its window title. It appears some time after the menu choice, so
  // the test polls for up to 20 seconds rather than looking once.
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(server.Name(), reference.title.GetString()) > 0; }))
      << "no show type dialog; the program said:\n" << pexa.Log();
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  // The button's position was measured in the headless program, so this click relies on the dialog
  // opening at the same screen position here.
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(reference.bySize.CenterPoint()) + " click 1"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_showtype_dialog.png"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key Return"));
  // The dialog window must be gone before the screen is captured, or it could cover part of the
  // view being compared.
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(server.Name(), reference.title.GetString()) == 0; }));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  const std::string after = pictures + "/pexa_showtype_size.png";
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), after));
  ExpectShownAndChanged(after, reference.view, headlessSize, headlessStyle);

  EXPECT_TRUE(pexa.Exit(reference.fileMenu)) << pexa.Log();
}

// ---- the main tool bar's lists

// One list of the main tool bar: which, the entry chosen, the window the choice shows in.
enum class Shown { kView, kPartTable };
// One step of the list test, run by both programs. The steps build on each other: the style is
// chosen with bed 2 already current, and the layer after both, so reordering them changes the
// expected pictures.
struct ListStep {
  // Names the step's picture files as well as the trace: "bed" gives
  // pexa_toolbar_bed_headless.png, pexa_toolbar_bed.png and pexa_toolbar_bed_dropped.png.
  const char* name;
  int list;  // 0 layer, 1 style, 2 bed
  // Counted from 0. The headless run selects this index directly, while the windowed run presses
  // Down this many times, so the two agree only if the list stands on entry 0 when it is dropped.
  int entry;
  Shown shown;
};
// Bed 2 of the laid layer (empty), the second style (its pieces in the part table),
// then the second layer (its own pieces on its bed 1).
constexpr ListStep kListSteps[] = {
    {"bed", 2, 1, Shown::kView},
    {"style", 1, 1, Shown::kPartTable},
    {"layer", 0, 1, Shown::kView},
};

struct HeadlessLists {
  std::string laid;
  CRect view, table;
  // Indexed like `ListStep::list`: layer, style, bed. The rectangles are in screen coordinates,
  // ready for the mouse.
  CRect lists[3];
  int counts[3] = {0, 0, 0};
  CPoint fileMenu;
};

std::string ListPicture(const std::string& pictures, const char* step, bool headless) {
  return pictures + "/pexa_toolbar_" + step + (headless ? "_headless.png" : ".png");
}

// Writes a picture of the window a step changes. The view can draw itself to a file, whereas the
// part table is captured from its window and has to be repainted first.
bool WriteShown(pexa::CMainFrame& frame, Shown shown, const std::string& path) {
  if (shown == Shown::kView) return frame.GetMainView()->WritePicture(path.c_str());
  CPexaPartTblWnd& table = frame.m_partTableBar.GetTable();
  // RDW_UPDATENOW paints before the call returns, so the capture shows the new rows and not what
  // was there before the choice.
  table.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  return WriteWindowPng(table.GetSafeHwnd(), path.c_str());
}

HeadlessLists ListsHeadless(const std::string& pictures) {
  HeadlessLists out;
  PexaFolder f;
  if (!f.Ok()) return out;
  RunHeadless(f, [&](CPexaApp& app, pexa::CMainFrame& frame) {
    CPexaView* view = frame.GetMainView();
    if (view == nullptr || (out.laid = LaySample(*view, 3)).empty()) return;
    PumpHeadless(app);
    CMarkerToolBar& bar = frame.m_toolBar;
    // This order must match the numbers in `ListStep::list`, which index this array and the saved
    // rectangles and counts.
    CComboBox* lists[3] = {&bar.LayerList(), &bar.StyleList(), &bar.BedList()};
    for (int i = 0; i < 3; ++i) {
      lists[i]->GetWindowRect(&out.lists[i]);
      out.counts[i] = lists[i]->GetCount();
    }
    // Both windows are pictured at the start, because the first step for each window needs an
    // earlier state to compare with.
    if (!WriteShown(frame, Shown::kView, ListPicture(pictures, "start", true)) ||
        !WriteShown(frame, Shown::kPartTable, ListPicture(pictures, "start_table", true)))
      return;
    for (const ListStep& step : kListSteps) {
      CComboBox& list = *lists[step.list];
      // SetCurSel does not notify the parent, so the CBN_SELCHANGE that a user's choice would
      // cause is sent to the tool bar by hand.
      list.SetCurSel(step.entry);
      bar.SendMessage(WM_COMMAND, MAKEWPARAM(list.GetDlgCtrlID(), CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(list.GetSafeHwnd()));
      PumpHeadless(app);
      if (!WriteShown(frame, step.shown, ListPicture(pictures, step.name, true))) return;
    }
    out.table = ScreenRect(frame.m_partTableBar.GetTable());
    out.fileMenu = FileMenu(frame.m_hWnd);
    // Set after every step has succeeded, so an empty `view` also covers a picture that could not
    // be written.
    out.view = ScreenRect(*view);
  });
  return out;
}

TEST(PexaToolDialogsX11Test, TheToolBarListsChosenWithTheMouseAndKeysChangeTheViews) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  const std::string pictures = PictureFolder();
  const HeadlessLists reference = ListsHeadless(pictures);
  ASSERT_FALSE(reference.view.IsRectEmpty()) << "the headless program drew no view";
  // The steps choose entry 1 in the layer and style lists, which needs at least two entries in
  // each.
  ASSERT_GE(reference.counts[0], 2) << "the sample has one layer in use";
  ASSERT_GE(reference.counts[1], 2) << "the sample has one style";
  ASSERT_EQ(reference.counts[2], 3);

  uitest::Xvfb server(kScreen);
  ASSERT_TRUE(server.Ok());
  RunningPexa pexa{server};
  ASSERT_TRUE(pexa.Start(kCarryOver, reference.laid)) << pexa.Log();
  const std::string start = ListPicture(pictures, "start", false);
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), start));
  ExpectShown(start, reference.view, ListPicture(pictures, "start", true));

  // The latest expected picture of each window: index 0 is the main view, index 1 the part table.
  // The bed step compares with "start" and the style step with "start_table", while the layer step
  // compares with the bed step's picture, the last one of the view.
  std::string before[2] = {ListPicture(pictures, "start", true), ListPicture(pictures, "start_table", true)};
  for (const ListStep& step : kListSteps) {
    SCOPED_TRACE(step.name);
    // A click drops the list down; Down moves to the next entry, Return chooses it.
    const CRect& list = reference.lists[step.list];
    // Ten pixels in from the corner: a list whose corner is at (200, 40) is clicked at (210, 50).
    ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(CPoint(list.left + 10, list.top + 10))));
    ASSERT_TRUE(uitest::WaitIdle(server.Name()));
    ASSERT_TRUE(uitest::RunTool(server.Name(), "click 1"));
    ASSERT_TRUE(uitest::WaitIdle(server.Name()));
    ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_toolbar_" + step.name + "_dropped.png"));
    for (int i = 0; i < step.entry; ++i) ASSERT_TRUE(uitest::RunTool(server.Name(), "key Down"));
    ASSERT_TRUE(uitest::RunTool(server.Name(), "key Return"));
    ASSERT_TRUE(uitest::WaitIdle(server.Name()));
    const std::string shot = ListPicture(pictures, step.name, false);
    ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), shot));
    const int window = step.shown == Shown::kView ? 0 : 1;
    const std::string headless = ListPicture(pictures, step.name, true);
    ExpectShownAndChanged(shot, window == 0 ? reference.view : reference.table, headless, before[window]);
    before[window] = headless;
  }

  EXPECT_TRUE(pexa.Exit(reference.fileMenu)) << pexa.Log();
}

// ---- the rotation pad of a carried piece

// The pointer moved (twice, so that the view that holds the mouse lets it go) and a
// left click.
void Click(CPexaApp& app, CPoint at) {
  // For a click at (100, 50) the pointer goes to (101, 50) and then (100, 50), so the last move is
  // a real change of position even if the pointer was already there.
  for (const CPoint p : {CPoint(at.x + 1, at.y), at}) {
    UiInput::MouseMove(p.x, p.y);
    PumpHeadless(app);
  }
  for (const bool down : {true, false}) {
    UiInput::MouseButton(UiInput::kLeft, down, at.x, at.y, UiInput::kSinglePress);
    PumpHeadless(app);
  }
}

// The turns of the pieces on a bed in the first layer of a marker file's bytes.
std::vector<float> PlacedTurns(const std::string& bytes) {
  // Stays empty when the bytes do not load or hold no first layer. The test requires exactly one
  // angle, so such a failure shows up there.
  std::vector<float> out;
  CMarkerFile file;
  file.CreateLayers(CMarkerFile::kMaxLayers, 120.0f, 1000.0f);
  CFileStream in;
  in.OpenBytes(bytes.data(), bytes.size());
  if (file.Load(in) != 0 || file.GetLayer(0) == nullptr) return out;
  const CPlacedPieceList& pieces = file.GetLayer(0)->GetPieces();
  for (int i = 0; i < pieces.GetCount(); ++i)
    if (const CPlacedPiece* p = pieces.GetAt(i); p != nullptr && p->GetBedNumber() > 0)
      out.push_back(p->GetTransform().GetAngle());
  return out;
}

// The waiting view's first item taken, carried in four steps from the view's centre to
// a spot beyond the used length; the pad key pressed there, the pad's half-turn button
// clicked, the key released, and a click dropping the piece.
struct HeadlessPad {
  // `layout` is the bar layout the windowed program starts on; `carryOver` is the marker after the
  // headless drop, compared with the file the windowed program leaves on exit.
  std::string layout, carryOver;
  CPoint item, fileMenu;
  std::vector<CPoint> moves;
  CRect halfTurn, view;
  float turnBefore = 0, turnAfter = 0;
  bool padOpened = false;
};

// Works in two runs. The first shows the waiting view and saves the bar layout; the second starts
// on that layout, carries a piece, turns it with the pad and drops it, recording each position for
// the mouse to repeat.
HeadlessPad PadHeadless(const std::string& carriedPicture, const std::string& droppedPicture) {
  HeadlessPad out;
  // The bar layout with the waiting view shown, which both programs then start on.
  {
    PexaFolder f;
    if (!f.Ok()) return out;
    RunHeadless(f, [&](CPexaApp& app, pexa::CMainFrame& frame) {
      frame.ShowControlBar(&frame.m_waitingBar, TRUE, FALSE);
      PumpHeadless(app);
      frame.SaveBarLayout();
      // Read inside the run, while the temporary program folder still exists; it goes when this
      // scope ends.
      out.layout = ReadAll(g_folders.Path(CDataFolders::kPar) + std::string("/") + pexa::CMainFrame::kBarLayoutName + ".par");
    });
  }
  PexaFolder f;
  if (out.layout.empty() || !f.Ok() ||
      !f.data.Write(std::string("Par/") + pexa::CMainFrame::kBarLayoutName + ".par", out.layout))
    return out;
  RunHeadless(f, [&](CPexaApp& app, pexa::CMainFrame& frame) {
    CPexaView* view = frame.GetMainView();
    auto* waiting = dynamic_cast<CPexaWaitView*>(frame.GetWaitingView());
    CMarkerLayer* layer = GetCurrentMarkerLayer();
    if (view == nullptr || waiting == nullptr || layer == nullptr || waiting->GetShownItems().empty()) return;
    out.item = ItemPixel(*waiting, *waiting->GetShownItems().front());
    if (out.item.x < 0) return;
    out.fileMenu = FileMenu(frame.m_hWnd);
    const CRect viewRect = ScreenRect(*view);
    int32_t dx = 0, dy = 0;
    // A point 40 units past the used length of bed 1 and halfway across the width, converted to
    // view pixels. The view's screen corner is added next, since the mouse works in screen
    // coordinates.
    view->GetPainterObject()->WorldToView(layer->Beds().GetBedLength(1) + 40.0f, layer->GetWidth() / 2, &dx, &dy);
    const CPoint spot(viewRect.left + dx, viewRect.top + dy), c = viewRect.CenterPoint();
    // Multiplying before dividing makes the fourth step land exactly on the spot: from x 400 to
    // 600 the steps are 450, 500, 550 and 600.
    for (int step = 1; step <= 4; ++step)
      out.moves.push_back(CPoint(c.x + (spot.x - c.x) * step / 4, c.y + (spot.y - c.y) * step / 4));
    // One pixel further right, and the last entry of `moves`, so it is also where both programs
    // drop the piece.
    out.moves.push_back(CPoint(spot.x + 1, spot.y));

    // The pieces on a bed before anything is taken. The carried piece is then found as the one
    // that is on a bed but not in this list.
    CPlacedPieceList onBed;
    for (int i = 0; i < layer->GetPieceCount(); ++i)
      if (CPlacedPiece* p = layer->GetPieces().GetAt(i); p && p->GetBedNumber() > 0) onBed.Add(p);
    Click(app, out.item);
    for (const CPoint& p : out.moves) {
      UiInput::MouseMove(p.x, p.y);
      PumpHeadless(app);
    }
    CPlacedPiece* carried = nullptr;
    for (int i = 0; i < layer->GetPieceCount(); ++i)
      if (CPlacedPiece* p = layer->GetPieces().GetAt(i); p && p->GetBedNumber() > 0 && !onBed.Contains(p)) carried = p;
    if (carried == nullptr) return;
    out.turnBefore = carried->GetTransform().GetAngle();
    // Installed before the key goes down, because pressing Shift is what opens the pad.
    uitest::DialogScript script;
    script.Then([&](HWND pad) {
      // The button's rectangle is read while the pad is still open. The windowed run clicks its
      // centre, so the pad has to open at the same place there.
      out.padOpened = true;
      ::GetWindowRect(::GetDlgItem(pad, 1021), &out.halfTurn);
      uitest::Click(::GetDlgItem(pad, 1021));
      ::EndDialog(pad, IDOK);
    });
    UiInput::Key(VK_SHIFT, true);
    PumpHeadless(app);
    UiInput::Key(VK_SHIFT, false);
    PumpHeadless(app);
    // Read after the pad has closed and the key is up, but before the drop, so it measures the
    // turn made by the pad alone.
    out.turnAfter = carried->GetTransform().GetAngle();
    view->WritePicture(carriedPicture.c_str());
    Click(app, out.moves.back());
    view->WritePicture(droppedPicture.c_str());
    out.view = viewRect;
    // Taken after the drop, so it holds the turned piece where it was put down.
    out.carryOver = CarryOverBytes();
  });
  return out;
}

TEST(PexaToolDialogsX11Test, TheCarriedPiecesPadKeyOpensThePadWhoseHalfTurnTurnsIt) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  const std::string pictures = PictureFolder();
  const HeadlessPad reference =
      PadHeadless(pictures + "/pexa_pad_carried_headless.png", pictures + "/pexa_pad_dropped_headless.png");
  ASSERT_TRUE(reference.padOpened) << "the headless pad key opened no pad";
  ASSERT_FALSE(reference.halfTurn.IsRectEmpty());
  ASSERT_FALSE(reference.carryOver.empty());
  // The absolute difference accepts a half turn in either direction: 0 to 180 and 270 to 90 both
  // pass.
  EXPECT_NEAR(std::fabs(reference.turnAfter - reference.turnBefore), 180.0f, 1e-3);

  uitest::Xvfb server(kScreen);
  ASSERT_TRUE(server.Ok());
  RunningPexa pexa{server};
  ASSERT_TRUE(pexa.Start(std::string("Par/") + pexa::CMainFrame::kBarLayoutName + ".par", reference.layout))
      << pexa.Log();

  // The same two moves as the headless `Click`, ending on the waiting item.
  ASSERT_TRUE(MoveAlong(server.Name(), {CPoint(reference.item.x + 1, reference.item.y), reference.item}));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "click 1"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(MoveAlong(server.Name(), reference.moves));
  // The pad key held: the pad opens at the pointer; its half turn clicked; the key let go.
  ASSERT_TRUE(uitest::RunTool(server.Name(), "keydown Shift_L"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_pad_open.png"));
  // The pointer leaves the carrying path here while Shift stays down; the key is released only
  // after the button has been clicked and the screen captured.
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(reference.halfTurn.CenterPoint())));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "click 1"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_pad_turned.png"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "keyup Shift_L"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  const std::string carried = pictures + "/pexa_pad_carried.png";
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), carried));
  // The pad put the pointer back; the same two moves as the headless click before the drop.
  const CPoint drop = reference.moves.back();
  ASSERT_TRUE(MoveAlong(server.Name(), {CPoint(drop.x + 1, drop.y), drop}));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "click 1"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  const std::string dropped = pictures + "/pexa_pad_dropped.png";
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), dropped));
  ExpectShown(carried, reference.view, pictures + "/pexa_pad_carried_headless.png");
  ExpectShown(dropped, reference.view, pictures + "/pexa_pad_dropped_headless.png");

  // File > Exit: the carry-over holds the piece turned by the half turn, as headless.
  ASSERT_TRUE(pexa.Exit(reference.fileMenu)) << pexa.Log();
  // The carry-over file is read after the exit above has succeeded, since leaving the program is
  // what saves the marker.
  const std::vector<float> turns = PlacedTurns(ReadAll(pexa.f.data / kCarryOver));
  const std::vector<float> expected = PlacedTurns(reference.carryOver);
  ASSERT_EQ(turns.size(), 1u) << "not one piece placed";
  ASSERT_EQ(expected.size(), 1u);
  // Compared with the headless result and then with the angle before the pad opened, so the two
  // programs agreeing on an unturned piece would still fail.
  EXPECT_NEAR(turns[0], expected[0], 1e-3);
  EXPECT_NEAR(std::fabs(turns[0] - reference.turnBefore), 180.0f, 1e-3);
}

}  // namespace
