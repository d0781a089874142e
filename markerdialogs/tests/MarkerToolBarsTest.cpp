// The marker program's tool bars: the main bar's lists in their places, filled by the
// workspace and choosing through it; the disabled images of both bars; the strip
// gripper and its shift, and none on a floating bar.
#include "markerdialogs/MarkerToolBars.h"

#include <gtest/gtest.h>

#include "markerdialogs/tests/MarkerDialogKit.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PieceAction.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerWorkspace.h"
#include "markerviews/tests/WorkspaceKit.h"
#include "platform/gdi/DC.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Display.h"
#include "platform/ui/Frame.h"
#include "platform/ui/tests/DialogKit.h"
#include "testkit/MarkerSamples.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

using markerdialogs_test::MarkerDialogTest;

// As in Win32, setting the selection from code sends the parent no notification, so the one a
// user's choice would cause is sent by hand: the list's id in the low word, the code in the high
// word, the list's window in lParam. The bar's own command handling then runs before this returns.
void Choose(CToolBar& bar, CComboBox& list, int index) {
  list.SetCurSel(index);
  bar.SendMessage(WM_COMMAND, MAKEWPARAM(list.GetDlgCtrlID(), CBN_SELCHANGE), reinterpret_cast<LPARAM>(list.GetSafeHwnd()));
}

// A dialog that handles the bar's first command only.
class CBarHost : public CDialog {
 public:
  // Empty on purpose: what counts is that the message map has an entry for the command, not what
  // the handler does.
  void OnFirst() {}
  DECLARE_MESSAGE_MAP()
};

// 30001 has an entry and 30002 has none, so a bar with both buttons shows both outcomes of the
// update.
BEGIN_MESSAGE_MAP(CBarHost, CDialog)
  ON_COMMAND(30001, OnFirst)
END_MESSAGE_MAP()

class MarkerToolBarsTest : public MarkerDialogTest {
 protected:
  // The frame has to exist as a window before a test creates a bar on it. A failed assertion here
  // also keeps the test body from running.
  void SetUp() override {
    MarkerDialogTest::SetUp();
    ws.LoadOptions();
    ws.SetFramePort(&port);
    ASSERT_TRUE(frame->CreateEx(0, nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1000, 400), nullptr, 0));
  }
  // The bars and views given to the workspace are locals of the test body and already gone here,
  // so the workspace drops its pointers to them before the frame is destroyed.
  void TearDown() override {
    ws.SetSelectors(nullptr, nullptr, nullptr);
    ws.SetMainView(nullptr);
    frame->DestroyWindow();  // the frame deletes itself
    MarkerDialogTest::TearDown();
  }
  CMarkerWorkspace ws;
  wstest::RecordingFrame port;
  CFrameWnd* frame = new CFrameWnd;
};

TEST_F(MarkerToolBarsTest, TheListsStandInTheirPlacesAndTheWorkspaceFillsThem) {
  CMarkerToolBar bar;
  ASSERT_TRUE(bar.CreateBar(frame, &ws));
  // Creating the bar with a workspace also hands it the bar's lists. These are the bar's own
  // objects, so the workspace must let go of them when the bar goes.
  EXPECT_EQ(ws.GetLayerSelector(), &bar.LayerList());
  EXPECT_EQ(ws.GetBedSelector(), &bar.BedList());
  const struct {
    UINT place, list;
    int buttons;
  } rows[] = {{CMarkerToolBar::kLayerPlace, CMarkerToolBar::kLayerList, 3},
              {CMarkerToolBar::kStylePlace, CMarkerToolBar::kStyleList, 4},
              {CMarkerToolBar::kBedPlace, CMarkerToolBar::kBedList, 3}};
  // Each place is a separator widened to a whole number of 29 pixel buttons: 3 x 29 = 87 for
  // layers and beds, 4 x 29 = 116 for styles. The list must cover exactly that width.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.list);
    const int index = bar.CommandToIndex(row.place);
    ASSERT_GE(index, 0);
    EXPECT_TRUE(bar.GetButtonStyle(index) & TBBS_SEPARATOR);
    CRect place, list;
    bar.GetItemRect(index, &place);
    EXPECT_EQ(place.Width(), 29 * row.buttons);
    CWnd* box = bar.GetDlgItem(static_cast<int>(row.list));
    ASSERT_NE(box, nullptr);
    box->GetWindowRect(&list);
    // GetWindowRect answers in screen coordinates and GetItemRect in the bar's client ones, so the
    // list is converted before the two are compared.
    bar.ScreenToClient(&list);
    EXPECT_EQ(list.left, place.left);
    EXPECT_EQ(list.Width(), place.Width());
  }
  // Two layers in use, the second of three beds.
  BuildSampleMarker(g_markerFile);
  CMarkerLayer* lining = g_markerFile.GetLayer(1);
  lining->SetInUse(1);
  lining->SetBedCount(3);
  ws.RefreshSelectors();
  ASSERT_GE(bar.LayerList().GetCount(), 2);
  EXPECT_EQ(bar.StyleList().GetCount(), 2);

  // A layer chosen with an action pending: the action goes, the beds are the layer's.
  CMarkerLayer* denim = g_markerFile.GetCurrentLayer();
  CPlacedPiece* piece = denim->GetPieces().GetAt(0);
  ASSERT_EQ(denim->RecordPieceAction(piece, std::make_unique<CPieceBedAction>(2)), 0);
  // Makes sure something is pending; otherwise the check for an empty list after the choice would
  // prove nothing.
  ASSERT_GT(denim->GetPending().GetSize(), 0);
  Choose(bar, bar.LayerList(), 1);
  EXPECT_EQ(denim->GetPending().GetSize(), 0);
  // The list's index counts the layers in use, so the expected layer is looked up with
  // GetUsedLayer and not by its position in the file.
  EXPECT_EQ(g_markerFile.GetCurrentLayer(), g_markerFile.GetUsedLayer(1));
  EXPECT_EQ(Entries(bar.BedList()), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(bar.BedList().GetCurSel(), 0);
  // A bed and a style chosen.
  wstest::RecordingView view;
  ws.SetMainView(&view);
  // Beds are numbered from 1 and the list from 0, so index 2 reaches the view as bed 3. The style
  // below is passed on as its index, without such a shift.
  Choose(bar, bar.BedList(), 2);
  EXPECT_EQ(view.bed, 3);
  Choose(bar, bar.StyleList(), 1);
  EXPECT_EQ(g_markerFile.GetCurrentStyleIndex(), 1);
}

TEST_F(MarkerToolBarsTest, DisabledButtonsDrawTheDisabledBitmap) {
  CMarkerToolBar bar;
  // No workspace is needed here, since only the images are looked at.
  ASSERT_TRUE(bar.CreateBar(frame, nullptr));
  ASSERT_NE(bar.NormalImages(), nullptr);
  ASSERT_NE(bar.DisabledImages(), nullptr);
  EXPECT_EQ(bar.NormalImages()->GetImageSize(), CSize(22, 22));
  EXPECT_EQ(bar.DisabledImages()->GetImageCount(), bar.NormalImages()->GetImageCount());
  CRect r;
  bar.GetItemRect(0, &r);
  EXPECT_EQ(r.Size(), CSize(29, 29));
  // The first button drawn enabled and disabled: the pixels are those of 140 and 142.
  auto drawn = [&](bool enabled) {
    bar.SendMessage(TB_ENABLEBUTTON, bar.GetItemID(0), enabled);
    CClientDC dc(&bar);
    CBitmap bitmap;
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    // Made compatible with the screen DC: a new memory DC holds a one-bit bitmap, and a bitmap
    // compatible with that would lose the colours compared below.
    bitmap.CreateCompatibleBitmap(&dc, 1000, 60);
    CBitmap* old = memory.SelectObject(&bitmap);
    bar.DoPaint(&memory);
    // Some pixel of the image that is not transparent.
    for (int y = 0; y < 22; ++y)
      for (int x = 0; x < 22; ++x) {
        // CLR_INVALID marks a transparent pixel, where the bar's background would show instead of
        // the image. The first opaque one is enough.
        const COLORREF expected = (enabled ? bar.NormalImages() : bar.DisabledImages())->GetPixel(0, x, y);
        if (expected == CLR_INVALID) continue;
        // The 22 pixel image starts 3 pixels inside the 29 pixel button.
        const COLORREF got = memory.GetPixel(r.left + 3 + x, r.top + 3 + y);
        // The old bitmap goes back before either return, because a bitmap still selected into a DC
        // can't be deleted properly.
        memory.SelectObject(old);
        return std::make_pair(got, expected);
      }
    memory.SelectObject(old);
    // Reached when the image has no opaque pixel; the two values differ, so the caller's
    // comparison fails rather than passing with nothing compared.
    return std::make_pair(COLORREF(1), COLORREF(0));
  };
  for (bool enabled : {true, false}) {
    const auto [got, expected] = drawn(enabled);
    EXPECT_EQ(got, expected) << enabled;
  }
  // Without this the test would also pass if both states drew one and the same image.
  EXPECT_NE(drawn(true).first, drawn(false).first);
}

TEST_F(MarkerToolBarsTest, TheDialogBarEnablesByTheDialogsHandlersAndShowsItsDisabledImages) {
  // A bar resource and two strips of our own: the dialog bar's are the matching
  // dialog's, which brings them.
  namespace fs = std::filesystem;
  const fs::path resources = fs::path(g_folders.Path(CDataFolders::kProgram)) / "DialogBar";
  fs::create_directories(resources / "Toolbar");
  fs::create_directories(resources / "Bitmap");
  std::ofstream(resources / "Toolbar" / "172.tbr") << "toolbar 172\nbutton 30001\nseparator\nbutton 30002\n";
  // The third character decides: 174.bmp becomes a copy of 140.bmp, and 179.bmp a copy of 142.bmp.
  for (const char* name : {"174.bmp", "179.bmp"})
    fs::copy_file(fs::path(VK_PEXA_RESOURCES) / "Bitmap" / (name[1] == '7' && name[2] == '4' ? "140.bmp" : "142.bmp"),
                  resources / "Bitmap" / name);
  AfxSetResourceFolder(resources.string().c_str());

  CBarHost host;
  ASSERT_TRUE(host.CreateIndirect(uitest::Template("dialog 9001\nsize 200 60\n")));
  CMarkerDialogToolBar bar;
  ASSERT_TRUE(bar.Create(&host, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 1));
  ASSERT_TRUE(bar.LoadBar());
  ASSERT_NE(bar.DisabledImages(), nullptr);
  // The separator counts as an item beside the two buttons.
  EXPECT_EQ(bar.GetCount(), 3);
  // TRUE asks for buttons without a handler to be disabled, which is what happens to 30002.
  bar.SendMessage(CMarkerDialogToolBar::kUpdateMessage, TRUE, 0);
  EXPECT_TRUE(bar.SendMessage(TB_ISBUTTONENABLED, 30001, 0));
  EXPECT_FALSE(bar.SendMessage(TB_ISBUTTONENABLED, 30002, 0));
  // Without the flag a button without a handler keeps its state.
  bar.SendMessage(TB_ENABLEBUTTON, 30002, TRUE);
  bar.SendMessage(CMarkerDialogToolBar::kUpdateMessage, FALSE, 0);
  EXPECT_TRUE(bar.SendMessage(TB_ISBUTTONENABLED, 30002, 0));
  bar.DestroyWindow();
  host.DestroyWindow();
}

TEST_F(MarkerToolBarsTest, TheStripGripperPaintsItsLinesAndShiftsTheButtonsOnlyWhenDocked) {
  CToolBarEx bar;
  ASSERT_TRUE(bar.CreateEx(frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_GRIPPER, CRect(0, 0, 0, 0), 5));
  const UINT ids[] = {21001, 21002};
  bar.SetButtons(ids, 2);
  CRect plain;
  bar.GetItemRect(0, &plain);
  bar.SetStripGripper(true);
  bar.SendMessage(WM_NULL);
  CRect shifted;
  bar.GetItemRect(0, &shifted);
  // The bar already has the docked gripper of CBRS_GRIPPER, so the strip's shift comes on top of
  // the position measured before.
  EXPECT_EQ(shifted.left, plain.left + CToolBarEx::kGripperShift);

  // The strip on a 60 x 29 bar: lines at y = 5, 8 ... 23, from x = 5 to 8, over face.
  CClientDC screen(&bar);
  CDC dc;
  dc.CreateCompatibleDC(&screen);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&screen, 60, 29);
  CBitmap* old = dc.SelectObject(&bitmap);
  // Black differs from both the line and the face colour, so a pixel the gripper leaves alone can
  // be told from one it paints.
  dc.FillSolidRect(0, 0, 60, 29, RGB(0, 0, 0));
  CToolBarEx::DrawStripGripper(&dc, CRect(0, 0, 60, 29), true, false);
  std::string lines;
  for (int y = 0; y < 29; ++y)
    if (dc.GetPixel(6, y) == CToolBarEx::kGripperLine) lines += std::to_string(y) + " ";
  // Seven lines, 3 pixels apart: 5 + 6 x 3 = 23. A line at 26 would still lie on the 29 pixel bar,
  // but there is none.
  EXPECT_EQ(lines, "5 8 11 14 17 20 23 ");
  EXPECT_EQ(dc.GetPixel(8, 5), CToolBarEx::kGripperLine);
  EXPECT_EQ(dc.GetPixel(9, 5), ::GetSysColor(COLOR_BTNFACE));
  // The face fills x = 0 to 14; from 15 on the bar is left as it was.
  EXPECT_EQ(dc.GetPixel(14, 0), ::GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(dc.GetPixel(15, 0), RGB(0, 0, 0));
  // Floating: nothing drawn, and the buttons go back.
  dc.FillSolidRect(0, 0, 60, 29, RGB(0, 0, 0));
  CToolBarEx::DrawStripGripper(&dc, CRect(0, 0, 60, 29), true, true);
  EXPECT_EQ(dc.GetPixel(6, 5), RGB(0, 0, 0));
  dc.SelectObject(old);
  bar.SetBarStyle(bar.GetBarStyle() | CBRS_FLOATING);
  bar.SendMessage(WM_NULL);
  CRect floating;
  bar.GetItemRect(0, &floating);
  // The strip gripper is still switched on, yet floating takes away both offsets: its own shift
  // and the kGripper room that was part of the docked position.
  EXPECT_EQ(floating.left, plain.left - CControlBar::kGripper);
  bar.DestroyWindow();
}

}  // namespace
