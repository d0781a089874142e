// The running marker program on a private X server: File > New marker with the keys,
// Yes, the set-up dialog over the whole screen, a style added from the shipped dress
// pattern picked in the pattern open dialog's list (its preview shown), a set count
// typed into its cell with Enter, the fabric set-up given a width of 150 and a plaid on
// its grid page, the matching with a strip piece put into the work area and a plaid
// point set, New, and the pieces waiting beside the fabric; one of them laid with the
// default tool (picked in the waiting view, dropped on the fabric); the piece settings
// again with two columns of other pieces marked with Ctrl and two side-gap values
// marked, one side gap typed under the marks, Modify; the piece settings once more,
// Save through the save dialog and Open of the saved file. A screenshot after each step
// (pictures/pexa_setup_*.png). The saved marker holds the typed gap in exactly the
// marked cells, the laid piece where it was dropped and the changed pieces waiting
// again, the plaid point on the matched piece, and what the program kept at its end
// reads back equal to it; the last screenshot draws the pieces as the headless program
// draws the kept marker.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <tuple>

#include "base/ElementKinds.h"
#include "base/FileStream.h"
#include "base/UnitSetting.h"
#include "base/Folders.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "marker/StylePiece.h"
#include "markerdialogs/PexaPatternOpenDlg.h"
#include "markersetup/FabricGridDlg.h"
#include "markersetup/FabricTableDlg.h"
#include "markersetup/MarkerSetupDlg.h"
#include "markersetup/MatchTable.h"
#include "markersetup/PlaidMatchDlg.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerText.h"
#include "markerviews/MarkerTools.h"
#include "markerviews/PexaView.h"
#include "markerviews/PexaWaitView.h"
#include "pattern/Shape.h"
#include "draw/DevicePainter.h"
#include "platform/ui/Input.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/tests/DialogKit.h"
// Last: Xlib's macros (through the kit).
#include "programs/pexa/tests/PexaRunKit.h"

namespace {

using namespace pexa_run;

// Where the set-up dialog's buttons lie on a screen of the kit's size, and its title.
struct SetUpPlaces {
  CPoint add, create, firstCount, modify, save, open, close;
  CPoint patternEntry, patternOk;  // the sample's entry in the pattern open dialog's list, its OK
  bool patternPreview = false;     // the entry clicked shows its preview
  CPoint fabricTable, fabricWidth, fabricOk;  // the fabric set-up, the width of the fabric's row
  CPoint fabricPage, cells1, cells2, gridOk;   // the row's grid page: the cells of both families
  // The matching: its button and title, plaid matching, the first strip cell, a line of
  // the piece it puts into the work area, a spot of the fabric there, OK; the piece.
  CPoint matching, plaid, stripCell, pieceLine, fabricPoint, matchOk;
  std::string matchTitle;
  int matchedPiece = 0;
  CRect view;             // the marker view on the screen
  CRect window;
  std::string title;
  CPoint fileMenu;
  CPoint settings;        // the piece settings' tool bar button
  CPoint waitingItem;     // a waiting piece after New
  CPoint fabricSpot;      // where it is dropped on the fabric
  int laidPiece = 0;      // the piece number laid there
  // The piece settings after the laying: the headers of two columns of pieces other than
  // the laid one, marked with Ctrl, and the side-gap header cells of values 1 and 3
  // marked; the first side gap of the first marked column, where the gap is typed.
  CPoint markedHeaders[2];
  int32_t markedPieces[2] = {0, 0};
  CPoint gapMarks[2];
  CPoint otherGap;
  float typedGap = 0;  // what the typed text gives in centimetres
  std::map<int32_t, std::array<float, 4>> gapsBefore;  // each piece's side gaps in the fabric
  std::string layout;     // the bars' layout with the waiting view shown
};

// The pointer moved (twice, so that the view that holds the mouse lets it go) and a
// left click, in the headless program.
void ClickHeadless(CPexaApp& app, CPoint at) {
  for (const CPoint p : {CPoint(at.x + 1, at.y), at}) {
    UiInput::MouseMove(p.x, p.y);
    PumpHeadless(app);
  }
  for (const bool down : {true, false}) {
    UiInput::MouseButton(UiInput::kLeft, down, at.x, at.y, UiInput::kSinglePress);
    PumpHeadless(app);
  }
}

// The middle of the first line of a piece, in world coordinates.
bool FirstLineMiddle(const CStylePiece& piece, FPoint* out) {
  for (int i = 0; i < piece.GetShapeCount(); ++i) {
    const CShape* s = piece.GetShape(i);
    float p[4];
    if (s == nullptr || s->GetType() != kGeomLine || s->GetPoints(p) < 2) continue;
    *out = FPoint{(p[0] + p[2]) / 2, (p[1] + p[3]) / 2};
    return true;
  }
  return false;
}

int MatchPointCount(const CMatchTable* table) {
  int n = 0;
  for (int i = 0; table != nullptr && i < table->GetListCount(); ++i) n += table->GetListAt(i)->GetCount();
  return n;
}

CPoint CenterOf(HWND dlg, int id) {
  CRect r;
  ::GetWindowRect(::GetDlgItem(dlg, id), &r);
  return r.CenterPoint();
}

using Key = std::tuple<int, int, int, int, int>;  // style, piece, size, side, set
Key KeyOf(const CPlacedPiece& p) {
  return {p.GetStyleNumber(), p.GetPieceNumber(), p.GetSizeNumber(), p.GetSide(), p.GetSetNumber()};
}

// The pattern the user picks, shipped in the program folder: a dress of four pieces in
// five sizes, cut from "Shell".
constexpr const char* kPackage = "Data/Dress.pac";
// The side gap typed in the display unit.
constexpr const char* kTypedGap = "1.5";

SetUpPlaces PlacesHeadless() {
  SetUpPlaces out;
  // The bar layout with the waiting view shown, which both programs then start on.
  {
    PexaFolder first;
    if (!first.Ok()) return out;
    RunHeadless(first, [&](CPexaApp& app, pexa::CMainFrame& frame) {
      frame.ShowControlBar(&frame.m_waitingBar, TRUE, FALSE);
      PumpHeadless(app);
      frame.SaveBarLayout();
      out.layout = ReadAll(g_folders.Path(CDataFolders::kPar) + std::string("/") + pexa::CMainFrame::kBarLayoutName + ".par");
    });
  }
  PexaFolder f;
  if (out.layout.empty() || !f.Ok() ||
      !f.data.Write(std::string("Par/") + pexa::CMainFrame::kBarLayoutName + ".par", out.layout))
    return out;
  RunHeadless(f, [&](CPexaApp& app, pexa::CMainFrame& frame) {
    PumpHeadless(app);
    out.fileMenu = FileMenu(frame.m_hWnd);
    if (const int button = frame.m_toolBar.CommandToIndex(21006); button >= 0) {
      CRect r;
      frame.m_toolBar.GetItemRect(button, &r);
      frame.m_toolBar.ClientToScreen(&r);
      out.settings = r.CenterPoint();
    }
    MessageBoxHook::PushAnswer(IDYES);
    {
      uitest::DialogScript script;
      script.Then([&](HWND h) {
        out.add = CenterOf(h, CMarkerSetupDlg::kAdd);
        out.create = CenterOf(h, IDOK);
        out.modify = CenterOf(h, CMarkerSetupDlg::kModify);
        out.save = CenterOf(h, CMarkerSetupDlg::kSave);
        out.open = CenterOf(h, CMarkerSetupDlg::kOpen);
        out.close = CenterOf(h, IDCANCEL);
        ::GetWindowRect(h, &out.window);
        char title[256] = {};
        ::GetWindowText(h, title, sizeof title);
        out.title = title;
        // The normal sets of the first size, once the package is loaded.
        auto* dlg = static_cast<CMarkerSetupDlg*>(CWnd::FromHandlePermanent(h));
        // The sample picked with a click on its entry in the list, which shows its
        // preview, then OK.
        uitest::DialogScript pattern;
        pattern.Then([&](HWND o) {
          HWND list = ::GetDlgItem(o, kIdFileList);
          const std::string name = fs::path(kPackage).filename().string();
          const int at = static_cast<int>(
              ::SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name.c_str())));
          CRect item, client;
          ::GetClientRect(list, &client);
          const auto rect = reinterpret_cast<LPARAM>(&item);
          if (at >= 0 && ::SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(at), rect) == 0 &&
              client.PtInRect(item.CenterPoint())) {
            out.patternEntry = CPoint(item.left + 20, item.CenterPoint().y);
            ::ClientToScreen(list, &out.patternEntry);
            out.patternOk = CenterOf(o, IDOK);
            ClickHeadless(app, out.patternEntry);
            const auto* open = static_cast<CPexaPatternOpenDlg*>(CWnd::FromHandlePermanent(o));
            out.patternPreview = open != nullptr && open->HasPreview();
          }
          uitest::Click(::GetDlgItem(o, out.patternPreview ? IDOK : IDCANCEL));
        });
        dlg->AddStyle();
        if (!out.patternPreview) return;
        CPexaPartSetGrid& grid = dlg->Grid();
        const CRect counts = grid.RegionRect(CPexaPartSetGrid::kSetCounts);
        out.firstCount = CPoint(counts.left + grid.GetHalfColumn() / 2, counts.top + grid.GetRowHeightPixels() / 2);
        grid.ClientToScreen(&out.firstCount);
        // What the typed count gives, the fabric set-up given a width of 150, then New.
        const int shell = GetMarkerFile()->FindLayerByName(CString("Shell"));
        if (shell < 1 || shell > CFabricTableDlg::kRows) return;
        grid.SetSetCount(shell, 1, 0, 2);
        out.fabricTable = CenterOf(h, CMarkerSetupDlg::kFabricSetUp);
        uitest::DialogScript table;
        table.Then([&](HWND t) {
          auto* fabrics = static_cast<CFabricTableDlg*>(CWnd::FromHandlePermanent(t));
          // The row's grid page: 6 and 4 along the length, 5 across.
          const int page = CFabricTableDlg::kFabricPageFirst + shell - 1;
          out.fabricPage = CenterOf(t, page);
          uitest::DialogScript grid;
          grid.Then([&](HWND g) {
            out.cells1 = CenterOf(g, CFabricGridDlg::kCells1);
            out.cells2 = CenterOf(g, CFabricGridDlg::kCells2);
            out.gridOk = CenterOf(g, IDOK);
            ::SetDlgItemText(g, CFabricGridDlg::kCells1, "6,4");
            ::SetDlgItemText(g, CFabricGridDlg::kCells2, "5");
            uitest::Click(::GetDlgItem(g, IDOK));
          });
          uitest::Click(::GetDlgItem(t, page));
          HWND width = fabrics->GetNumberEdit(shell - 1, 1);
          CRect r;
          ::GetWindowRect(width, &r);
          out.fabricWidth = r.CenterPoint();
          out.fabricOk = CenterOf(t, IDOK);
          ::SetWindowText(width, "150");
          uitest::Click(::GetDlgItem(t, IDOK));
        });
        dlg->FabricSetUp();
        // The matching: plaid matching, the first strip cell's piece into the work
        // area, a click on a line of it and one on the fabric, OK.
        out.matching = CenterOf(h, CMarkerSetupDlg::kMatching);
        uitest::DialogScript match;
        match.Then([&](HWND m) {
          auto* plaid = static_cast<CPlaidMatchDlg*>(CWnd::FromHandlePermanent(m));
          const auto learn = [&] {
            char text[256] = {};
            ::GetWindowText(m, text, sizeof text);
            out.matchTitle = text;
            out.plaid = CenterOf(m, CPlaidMatchDlg::kPlaidMatching);
            out.matchOk = CenterOf(m, IDOK);
            uitest::Click(::GetDlgItem(m, CPlaidMatchDlg::kPlaidMatching));
            CPexaGridSetEdit& area = plaid->WorkArea();
            if (area.GetMode() != 2) return;
            CRect strip;
            plaid->Strip().GetClientRect(&strip);
            const CRect cell = CPieceStrip::CellRect(strip, 0);
            out.stripCell = CPoint(cell.left + 6, cell.bottom - 6);
            plaid->Strip().ClientToScreen(&out.stripCell);
            ClickHeadless(app, out.stripCell);
            FPoint on;
            if (area.GetPieces().GetCount() == 0 || !FirstLineMiddle(*area.GetPieces().GetAt(0), &on)) return;
            out.pieceLine = WorldToDevice(area.GetPainter(), on);
            area.ClientToScreen(&out.pieceLine);
            ClickHeadless(app, out.pieceLine);
            if (area.GetClickState() != 2) return;
            CRect client;
            area.GetClientRect(&client);
            out.fabricPoint = CPoint(client.right - 40, client.bottom - 40);
            area.ClientToScreen(&out.fabricPoint);
            ClickHeadless(app, out.fabricPoint);
            if (MatchPointCount(plaid->GetMatchTable()) > 0)
              out.matchedPiece = area.GetPieces().GetAt(0)->GetPieceNumber();
          };
          learn();
          uitest::Click(::GetDlgItem(m, out.matchedPiece > 0 ? IDOK : IDCANCEL));
        });
        uitest::Click(::GetDlgItem(h, CMarkerSetupDlg::kMatching));
        uitest::Click(::GetDlgItem(h, IDOK));
      });
      frame.SendMessage(WM_COMMAND, 21001, 0);
    }
    PumpHeadless(app);
    // A waiting piece picked and dropped on the fabric with the default tool.
    auto* waiting = dynamic_cast<CPexaWaitView*>(frame.GetWaitingView());
    CPexaView* view = frame.GetMainView();
    CMarkerLayer* layer = GetCurrentMarkerLayer();
    if (waiting == nullptr || view == nullptr || layer == nullptr || waiting->GetShownItems().empty()) return;
    out.waitingItem = pexa_x11::ItemPixel(*waiting, *waiting->GetShownItems().front());
    int32_t dx = 0, dy = 0;
    view->GetPainterObject()->WorldToView(30.0f, layer->GetWidth() / 2, &dx, &dy);
    const CRect viewRect = ScreenRect(*view);
    out.fabricSpot = CPoint(viewRect.left + dx, viewRect.top + dy);
    out.view = viewRect;
    ClickHeadless(app, out.waitingItem);
    ClickHeadless(app, out.fabricSpot);
    for (int i = 0; i < layer->GetPieceCount(); ++i)
      if (const CPlacedPiece* p = layer->GetPieces().GetAt(i); p->GetBedNumber() > 0) out.laidPiece = p->GetPieceNumber();
    if (out.laidPiece == 0) return;
    // Where the other piece's first side gap is typed in the piece settings.
    uitest::DialogScript script;
    script.Then([&](HWND h) {
      auto* dlg = static_cast<CMarkerSetupDlg*>(CWnd::FromHandlePermanent(h));
      CPexaPartSetGrid& grid = dlg->Grid();
      const int hc = grid.GetHalfColumn(), rh = grid.GetRowHeightPixels();
      for (int i = 0; i < grid.GetColumns().GetCount(); ++i) {
        const int32_t piece = grid.GetColumns().GetAt(i)->GetPieceNumber();
        if (const auto* r = grid.FindLayerRecord(grid.PieceIndexOf(piece), grid.GetLayer()))
          out.gapsBefore[piece] = {r->gaps[0], r->gaps[1], r->gaps[2], r->gaps[3]};
      }
      // The columns stand by area, largest first: the first two that are not the laid piece.
      int columns[2] = {0, 0}, found = 0;
      for (int i = 0; i < grid.GetColumns().GetCount() && found < 2; ++i)
        if (grid.GetColumns().GetAt(i)->GetPieceNumber() != out.laidPiece) columns[found++] = i + 1;
      const CRect gaps = grid.RegionRect(CPexaPartSetGrid::kGapRows);
      const CRect body = grid.RegionRect(CPexaPartSetGrid::kBody);
      const CRect headers = grid.RegionRect(CPexaPartSetGrid::kColumnHeaders);
      if (found == 2 && columns[1] <= grid.GetVisibleColumns() && !gaps.IsRectEmpty()) {
        for (int k = 0; k < 2; ++k) {
          out.markedPieces[k] = grid.GetColumns().GetAt(columns[k] - 1)->GetPieceNumber();
          out.markedHeaders[k] = CPoint(headers.left + (columns[k] - 1) * 2 * hc + hc, headers.top + headers.Height() / 2);
          grid.ClientToScreen(&out.markedHeaders[k]);
          // The header cells left of the body: 811 over 509, more than a half-column away.
          out.gapMarks[k] = CPoint(body.left - hc - hc / 2, gaps.top + k * rh + rh / 2);
          grid.ClientToScreen(&out.gapMarks[k]);
        }
        out.otherGap = CPoint(body.left + (columns[0] - 1) * 2 * hc + hc / 2, gaps.top + rh / 2);
        grid.ClientToScreen(&out.otherGap);
        out.typedGap = g_unitSetting.ParseLength(kTypedGap);
      }
      ::PostMessage(h, WM_COMMAND, IDCANCEL, 0);
    });
    frame.SendMessage(WM_COMMAND, 21006, 0);
  });
  return out;
}

TEST(PexaMarkerSetupX11Test, ANewMarkerIsLaidModifiedSavedAndOpenedAgainThroughTheSetUp) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  const SetUpPlaces places = PlacesHeadless();
  ASSERT_FALSE(places.title.empty()) << "the headless program showed no set-up dialog";
  ASSERT_EQ(places.window, CRect(0, 0, 1280, 1024));
  const std::string pictures = PictureFolder();

  uitest::Xvfb server(kScreen);
  ASSERT_TRUE(server.Ok());
  RunningPexa pexa{server};
  ASSERT_TRUE(pexa.f.data.Write(std::string("Par/") + pexa::CMainFrame::kBarLayoutName + ".par", places.layout));
  ASSERT_TRUE(pexa.Start(kCarryOver, ReadAll(std::string(DefaultProgramFolder()) + "/" + kSample))) << pexa.Log();
  // After each input: the program has handled it and painted.
  const auto settle = [&] { EXPECT_TRUE(uitest::WaitIdle(server.Name())) << "the program did not catch up"; };
  const auto shot = [&](const char* name) {
    const std::string path = pictures + "/pexa_setup_" + name + ".png";
    EXPECT_TRUE(uitest::WriteScreenPng(server.Name(), path)) << path;
  };

  // File > New marker (its accelerator), asked first.
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key ctrl+n"));
  settle();
  shot("asked");
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key Return"));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(server.Name(), places.title) > 0; })) << pexa.Log();
  settle();
  int x = 0, y = 0, w = 0, h = 0;
  ASSERT_TRUE(vk_process::WindowPlace(server.Name(), places.title, &x, &y, &w, &h));
  EXPECT_EQ(CRect(x, y, x + w, y + h), places.window) << "the set-up takes the whole screen";
  shot("dialog");

  // Add, and the sample picked with a click on its entry in the pattern open dialog,
  // which lists the program folder's patterns and previews the one picked; OK.
  ASSERT_TRUE(places.patternPreview) << "the headless pattern open dialog previewed no sample";
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(places.add) + " click 1"));
  settle();
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(places.patternEntry) + " click 1"));
  settle();
  shot("open");
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(places.patternOk) + " click 1"));
  settle();
  shot("style");

  // Two normal sets of the first size typed into its cell with Enter.
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(places.firstCount) + " click 1"));
  settle();
  shot("editing");
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key ctrl+a type 2"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key Return"));
  settle();
  shot("counts");

  // The fabric set-up: 150 typed as the width of the pieces' fabric, OK.
  ASSERT_NE(places.fabricWidth, CPoint(0, 0)) << "no fabric row for the pieces";
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(places.fabricTable) + " click 1"));
  settle();
  // Its grid page: a plaid of 6 and 4 along the length and 5 across.
  ASSERT_NE(places.gridOk, CPoint(0, 0)) << "no grid page for the fabric";
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(places.fabricPage) + " click 1"));
  settle();
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(places.cells1) + " click 1"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key ctrl+a type 6,4"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(places.cells2) + " click 1"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key ctrl+a type 5"));
  settle();
  shot("plaid");
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(places.gridOk) + " click 1"));
  settle();
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(places.fabricWidth) + " click 1"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key ctrl+a type 150"));
  settle();
  shot("fabric");
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(places.fabricOk) + " click 1"));
  settle();

  // The matching: plaid matching, the first strip piece into the work area, a plaid
  // point set with a click on its line and one on the fabric, OK.
  ASSERT_GT(places.matchedPiece, 0) << "the headless program set no plaid point";
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(places.matching) + " click 1"));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(server.Name(), places.matchTitle) > 0; })) << pexa.Log();
  settle();
  shot("match_open");
  for (const CPoint at : {places.plaid, places.stripCell, places.pieceLine, places.fabricPoint}) {
    ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(at) + " click 1"));
    settle();
  }
  shot("matching");
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(places.matchOk) + " click 1"));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(server.Name(), places.matchTitle) == 0; })) << pexa.Log();
  settle();

  // New: the dialog goes, the pieces wait beside the fabric.
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(places.create) + " click 1"));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(server.Name(), places.title) == 0; })) << pexa.Log();
  settle();
  shot("waiting");

  // One piece laid with the default tool: picked in the waiting view, dropped on the fabric.
  ASSERT_GT(places.laidPiece, 0) << "the headless program laid no waiting piece";
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(places.waitingItem) + " click 1"));
  settle();
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(CPoint(places.fabricSpot.x + 1, places.fabricSpot.y))));
  settle();
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(places.fabricSpot) + " click 1"));
  settle();
  shot("laid");

  // The piece settings: two columns of other pieces marked with Ctrl, the side-gap
  // values under 811 and 509 marked, one side gap typed under the marks, Modify.
  ASSERT_NE(places.settings, CPoint(0, 0)) << "no piece settings button";
  // The pointer onto the button first: the view lets go of the mouse as it leaves.
  const auto pieceSettings = [&] {
    return uitest::RunTool(server.Name(), "mousemove " + Point(places.settings)) &&
           (uitest::WaitIdle(server.Name()), uitest::RunTool(server.Name(), "click 1"));
  };
  ASSERT_NE(places.otherGap, CPoint(0, 0)) << "no two columns of other pieces with side gaps";
  ASSERT_TRUE(pieceSettings());
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(server.Name(), places.title) > 0; })) << pexa.Log();
  settle();
  std::string marks;
  for (const CPoint at : places.markedHeaders) marks += " mousemove " + Point(at) + " keydown ctrl click 1 keyup ctrl";
  for (const CPoint at : places.gapMarks) marks += " mousemove " + Point(at) + " click 1";
  ASSERT_TRUE(uitest::RunTool(server.Name(), marks));
  settle();
  shot("marks");
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(places.otherGap) + " click 1"));
  settle();
  ASSERT_TRUE(uitest::RunTool(server.Name(), std::string("key ctrl+a type ") + kTypedGap));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key Return"));
  settle();
  shot("gap");
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(places.modify) + " click 1"));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(server.Name(), places.title) == 0; })) << pexa.Log();
  settle();
  shot("modified");

  // The piece settings again: Save through the save dialog, Open of the saved file.
  const std::string saved = pexa.f.data / "Data/plan.Pxm";
  ASSERT_TRUE(pieceSettings());
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(server.Name(), places.title) > 0; })) << pexa.Log();
  settle();
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(places.save) + " click 1"));
  settle();
  shot("save");
  ASSERT_TRUE(uitest::RunTool(server.Name(), "type --delay 8 " + std::string(pexa.f.data / "Data/plan")));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key Return"));
  ASSERT_TRUE(WaitFor(20s, [&] { return fs::exists(saved); })) << pexa.Log();
  settle();
  shot("saved");
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(places.open) + " click 1"));
  settle();
  ASSERT_TRUE(uitest::RunTool(server.Name(), "type --delay 8 " + saved));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key Return"));
  settle();
  shot("save_first");
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key Tab Return"));  // No: not saved first
  settle();
  shot("opened");
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(places.close) + " click 1"));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(server.Name(), places.title) == 0; })) << pexa.Log();
  settle();
  shot("closed");

  ASSERT_TRUE(pexa.Exit(places.fileMenu)) << pexa.Log();
  const auto load = [](const std::string& path, CMarkerFile& into) {
    into.CreateLayers(CMarkerFile::kMaxLayers, 120.0f, 1000.0f);
    CFileStream in;
    return in.Open(path.c_str(), 0, false) && into.Load(in) == 0;
  };
  CMarkerFile plan, kept;
  ASSERT_TRUE(load(saved, plan));
  ASSERT_TRUE(load(pexa.f.data / kCarryOver, kept));
  ASSERT_EQ(kept.GetStyleCount(), 1);
  const int shell = kept.FindLayerByName(CString("Shell"));
  ASSERT_GE(shell, 1);
  ASSERT_EQ(plan.FindLayerByName(CString("Shell")), shell);
  const CMarkerLayer& layer = *kept.GetLayer(shell - 1);
  const CMarkerLayer& planned = *plan.GetLayer(shell - 1);
  EXPECT_EQ(layer.GetWidth(), 150.0f) << "the width typed in the fabric set-up";
  // Two sets of the first size, one of each other; a set cuts each bodice piece and the
  // skirt's front once and the skirt's back as a pair.
  EXPECT_EQ(layer.GetPieceCount(), (2 + 4) * (1 + 1 + 2 + 1)) << "the sets of the five sizes, five pieces each";
  // The laid piece stayed on the fabric through Modify; the changed piece's all wait.
  int onBed = 0;
  for (int i = 0; i < layer.GetPieceCount(); ++i) {
    const CPlacedPiece& p = *layer.GetPieces().GetAt(i);
    if (p.GetBedNumber() == 0) continue;
    ++onBed;
    EXPECT_EQ(p.GetPieceNumber(), places.laidPiece);
  }
  EXPECT_EQ(onBed, 1);
  // The side gap typed once went to values 1 and 3 of both marked pieces, in every size,
  // in the kept and in the saved marker; every other side gap is as it was.
  ASSERT_GT(places.typedGap, 0.0f);
  const auto gapsTyped = [&](const CMarkerFile& file, const char* which) {
    const CMarkerStyle& s = *file.GetStyle(0);
    for (int i = 0; i < s.GetPieceCount(); ++i) {
      const CStylePiece& p = *s.GetPiece(i);
      const auto before = places.gapsBefore.find(p.GetPieceNumber());
      ASSERT_NE(before, places.gapsBefore.end()) << which << ": piece " << p.GetPieceNumber();
      const bool marked = p.GetPieceNumber() == places.markedPieces[0] || p.GetPieceNumber() == places.markedPieces[1];
      float gaps[4];
      p.GetLayerRegionBox(shell, gaps);
      for (int v = 1; v <= 4; ++v) {
        const bool typed = marked && (v == 1 || v == 3);
        if (typed) ASSERT_NE(before->second[size_t(v - 1)], places.typedGap) << "the typed gap changes nothing";
        EXPECT_FLOAT_EQ(gaps[v - 1], typed ? places.typedGap : before->second[size_t(v - 1)])
            << which << ": piece " << p.GetPieceNumber() << ", size " << p.GetSizeNumber() << ", side gap " << v;
      }
    }
  };
  ASSERT_EQ(plan.GetStyleCount(), 1);
  gapsTyped(kept, "kept");
  gapsTyped(plan, "saved");
  // The plaid point reached the matched piece through New and every step after.
  const CMarkerStyle& style = *kept.GetStyle(0);
  int tied = 0;
  for (int i = 0; i < style.GetPieceCount(); ++i) {
    CGridPoint main;
    const CStylePiece& p = *style.GetPiece(i);
    if (p.GetPieceNumber() == places.matchedPiece && p.GetLayerMainGridPoint(shell, &main) == 0 && main.IsActive())
      ++tied;
  }
  EXPECT_GT(tied, 0) << "no size of the matched piece holds the plaid point";
  // The last screenshot draws the marker's pieces as the headless program draws what it
  // kept, whatever the scale: the ink of their size colours agrees cell by cell.
  const std::string headless = pictures + "/pexa_setup_closed_headless.png";
  CRect drawnView;
  {
    PexaFolder reference;
    ASSERT_TRUE(reference.Ok());
    ASSERT_TRUE(reference.data.Write(kCarryOver, ReadAll(pexa.f.data / kCarryOver)));
    ASSERT_TRUE(reference.data.Write(std::string("Par/") + pexa::CMainFrame::kBarLayoutName + ".par", places.layout));
    RunHeadless(reference, [&](CPexaApp& app, pexa::CMainFrame& frame) {
      PumpHeadless(app);
      if (CPexaView* view = frame.GetMainView(); view != nullptr && view->WritePicture(headless.c_str()))
        drawnView = ScreenRect(*view);
    });
  }
  ASSERT_EQ(drawnView, places.view) << "the headless program drew no view, or elsewhere";
  const pexa_x11::InkCells shown = pexa_x11::InkOf(ReadPng(pictures + "/pexa_setup_closed.png"), places.view, true);
  const Picture picture = ReadPng(headless);
  const pexa_x11::InkCells drawn = pexa_x11::InkOf(picture, CRect(0, 0, picture.width, picture.height), true);
  ASSERT_TRUE(shown.ok && drawn.ok);
  EXPECT_NEAR(shown.aspect, drawn.aspect, drawn.aspect * 0.03);
  const int agreement = pexa_x11::InkAgreement(shown, drawn);
  EXPECT_GE(agreement, 80) << "of the cells with ink, those with ink in both";
  std::printf("the pieces' ink of the last screenshot and the headless picture: %d%% of its cells agree\n", agreement);
  // What the program holds after opening the saved file is that file.
  ASSERT_EQ(planned.GetPieceCount(), layer.GetPieceCount());
  for (int i = 0; i < layer.GetPieceCount(); ++i) {
    const CPlacedPiece& a = *layer.GetPieces().GetAt(i);
    const CPlacedPiece& b = *planned.GetPieces().GetAt(i);
    EXPECT_EQ(KeyOf(a), KeyOf(b)) << i;
    EXPECT_EQ(a.GetBedNumber(), b.GetBedNumber()) << i;
    EXPECT_TRUE(a.GetTransform() == b.GetTransform()) << i;
  }
}

}  // namespace
