// The running marker program on a private X server: File > New marker with the keys,
// Yes, the set-up dialog over the whole screen, a style added from a piece package
// typed into the pattern open dialog, a set count typed into its cell with Enter, New,
// and the pieces waiting beside the fabric;
// a screenshot after each step (pictures/pexa_setup_*.png). What the program kept at
// its end holds the style and its pieces off the fabric.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "base/FileStream.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "markerfiles/tests/PackageKit.h"
#include "markersetup/MarkerSetupDlg.h"
#include "markerviews/MarkerText.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/tests/DialogKit.h"
// Last: Xlib's macros (through the kit).
#include "programs/pexa/tests/PexaRunKit.h"

namespace {

using namespace pexa_run;

// Where the set-up dialog's buttons lie on a screen of the kit's size, and its title.
struct SetUpPlaces {
  CPoint add, create, firstCount;
  CRect window;
  std::string title;
  CPoint fileMenu;
};

// The piece package the user picks: two pieces in sizes S, M and L, cut from "Shell".
void WritePackage(const std::string& path) {
  PieceGiven piece;
  piece.fabrics = {{"Shell", 1, 0}};
  piece.records = 2;
  piece.width = 30;
  WritePattern(path, {"S", "M", "L"}, piece);
}

SetUpPlaces PlacesHeadless() {
  SetUpPlaces out;
  PexaFolder f;
  if (!f.Ok()) return out;
  WritePackage(f.data / "Data/shirt.pac");
  RunHeadless(f, [&](CPexaApp& app, pexa::CMainFrame& frame) {
    PumpHeadless(app);
    out.fileMenu = FileMenu(frame.m_hWnd);
    MessageBoxHook::PushAnswer(IDYES);
    uitest::DialogScript script;
    script.Then([&](HWND h) {
      CRect r;
      ::GetWindowRect(::GetDlgItem(h, CMarkerSetupDlg::kAdd), &r);
      out.add = r.CenterPoint();
      ::GetWindowRect(::GetDlgItem(h, IDOK), &r);
      out.create = r.CenterPoint();
      ::GetWindowRect(h, &out.window);
      char title[256] = {};
      ::GetWindowText(h, title, sizeof title);
      out.title = title;
      // The normal sets of the first size, once the package is loaded.
      auto* dlg = static_cast<CMarkerSetupDlg*>(CWnd::FromHandlePermanent(h));
      CommonDialogHook::PushFiles({CString((f.data / "Data/shirt.pac").c_str())});
      dlg->AddStyle();
      CPexaPartSetGrid& grid = dlg->Grid();
      const CRect counts = grid.RegionRect(CPexaPartSetGrid::kSetCounts);
      out.firstCount = CPoint(counts.left + grid.GetHalfColumn() / 2, counts.top + grid.GetRowHeightPixels() / 2);
      grid.ClientToScreen(&out.firstCount);
      ::PostMessage(h, WM_COMMAND, IDCANCEL, 0);
    });
    frame.SendMessage(WM_COMMAND, 21001, 0);
  });
  return out;
}

TEST(PexaMarkerSetupX11Test, ANewMarkerFromAPieceFileGivesPiecesWaitingBesideTheFabric) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  const SetUpPlaces places = PlacesHeadless();
  ASSERT_FALSE(places.title.empty()) << "the headless program showed no set-up dialog";
  ASSERT_EQ(places.window, CRect(0, 0, 1280, 1024));
  const std::string pictures = PictureFolder();

  uitest::Xvfb server(kScreen);
  ASSERT_TRUE(server.Ok());
  RunningPexa pexa{server};
  ASSERT_TRUE(pexa.Start(kCarryOver, ReadAll(std::string(DefaultProgramFolder()) + "/" + kSample))) << pexa.Log();
  const std::string package = pexa.f.data / "Data/shirt.pac";
  WritePackage(package);
  const auto shot = [&](const char* name) {
    const std::string path = pictures + "/pexa_setup_" + name + ".png";
    EXPECT_TRUE(uitest::WriteScreenPng(server.Name(), path)) << path;
  };

  // File > New marker (its accelerator), asked first.
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key ctrl+n"));
  std::this_thread::sleep_for(1500ms);
  shot("asked");
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key Return"));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(server.Name(), places.title) > 0; })) << pexa.Log();
  std::this_thread::sleep_for(1s);
  int x = 0, y = 0, w = 0, h = 0;
  ASSERT_TRUE(vk_process::WindowPlace(server.Name(), places.title, &x, &y, &w, &h));
  EXPECT_EQ(CRect(x, y, x + w, y + h), places.window) << "the set-up takes the whole screen";
  shot("dialog");

  // Add, and the package typed into the pattern open dialog.
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(places.add) + " click 1"));
  std::this_thread::sleep_for(2s);
  shot("open");
  ASSERT_TRUE(uitest::RunTool(server.Name(), "type --delay 20 " + package));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key Return"));
  std::this_thread::sleep_for(2s);
  shot("style");

  // Two normal sets of the first size typed into its cell with Enter.
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(places.firstCount) + " click 1"));
  std::this_thread::sleep_for(700ms);
  shot("editing");
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key ctrl+a type 2"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key Return"));
  std::this_thread::sleep_for(3s);
  shot("counts");

  // New: the dialog goes, the pieces wait beside the fabric.
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(places.create) + " click 1"));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(server.Name(), places.title) == 0; })) << pexa.Log();
  std::this_thread::sleep_for(1500ms);
  shot("waiting");

  ASSERT_TRUE(pexa.Exit(places.fileMenu)) << pexa.Log();
  CMarkerFile kept;
  kept.CreateLayers(CMarkerFile::kMaxLayers, 120.0f, 1000.0f);
  CFileStream in;
  ASSERT_TRUE(in.Open((pexa.f.data / kCarryOver).c_str(), 0, false));
  ASSERT_EQ(kept.Load(in), 0);
  ASSERT_EQ(kept.GetStyleCount(), 1);
  const int shell = kept.FindLayerByName(CString("Shell"));
  ASSERT_GE(shell, 1);
  const CMarkerLayer& layer = *kept.GetLayer(shell - 1);
  EXPECT_EQ(layer.GetPieceCount(), (2 + 1 + 1) * 2) << "two sets of S, one of M and L, two pieces each";
  for (int i = 0; i < layer.GetPieceCount(); ++i) EXPECT_EQ(layer.GetPieces().GetAt(i)->GetBedNumber(), 0);
}

}  // namespace
