// The built digitizer program with a tablet on a real serial line, on a private X
// server, beside a running studio: the test is the tablet (a pseudo-terminal pair
// whose terminal end the program folder's Ports.ini names COM1) and sends the records
// of the default tablet model at its baud rate, one byte each 10 / 9600 seconds as a
// UART sends them. File New and Input On Part are chosen from the menu with xdotool,
// the view clicked for the place of the work, a first piece digitized (grain line,
// corners, curve points, a notch, close), a second grain line that turns and places
// the first, the second piece's outline; the mode is stopped from the menu and the
// pattern handed to the studio, which shows the two pieces.
#include <gtest/gtest.h>

#include <cairo.h>

#include <csignal>
#include <chrono>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "digitizer/DigiDoc.h"
#include "digitizer/DigiFrame.h"
#include "digitizer/DigiParFiles.h"
#include "digitizer/DigiView.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"
#include "pattern/PieceTable.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/Profile.h"
#include "platform/tests/PtyPair.h"
#include "platform/ui/Display.h"
#include "platform/ui/Mdi.h"
#include "platform/ui/Menu.h"
#include "programs/vektab/DigiApp.h"
#include "programs/vektab/MainFrame.h"
#include "testkit/OutsideTool.h"
// Last: Xlib's macros.
#include "platform/ui/tests/ProgramX11Kit.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vk_process::CountWindows;
using vk_process::WaitFor;
using Reaper = vk_process::ProcessReaper;
using x11run::Pixels;

// The default tablet model's record: the button's hexadecimal digit, X and Y as five
// digits of 1/1000 inch, a carriage return. Buttons by row: 1 corner, 2 curve point,
// 3 notch, 4 grain line, F end of the outline (function 0).
std::string Rec(char button, float xCm, float yCm) {
  char text[32];
  std::snprintf(text, sizeof text, "%c%05d%05d\r", button, static_cast<int>(xCm * 1000 / 2.54 + 0.5),
                static_cast<int>(yCm * 1000 / 2.54 + 0.5));
  return text;
}

// As a UART at 9600 baud: one byte each 10 / 9600 seconds.
void SendAtBaud(PtyPair& pty, const std::string& bytes) {
  for (char c : bytes) {
    pty.Send(std::string(1, c));
    std::this_thread::sleep_for(std::chrono::microseconds(1042));
  }
}

// The screen once `r` of it changed from `before` and stayed so over two pictures
// (the records in flight are drawn); its pixels inside `r`, empty when it never did.
std::vector<uint32_t> SettledShot(const std::string& d, const std::string& png, const CRect& r,
                                  const std::vector<uint32_t>& before) {
  std::vector<uint32_t> last;
  std::vector<uint32_t> now;
  const bool settled = WaitFor(30s, [&] {
    if (!uitest::WriteScreenPng(d, png)) return false;
    now = Pixels(png, r);
    const bool done = !now.empty() && now != before && now == last;
    last = now;
    return done;
  });
  return settled ? now : std::vector<uint32_t>{};
}

// The pieces' ink of a picture (their size's green, on a white or a black ground)
// inside `r`, laid on a grid of `kCells` x `kCells` over the ink's own extent: the
// drawing's shape whatever its scale. `aspect` is the extent's width by its height.
constexpr int kCells = 32;
struct InkShape {
  bool ok = false;
  double aspect = 0;
  std::vector<bool> cells;
};
InkShape InkOf(const std::string& png, CRect r) {
  InkShape out;
  cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return out;
  }
  cairo_surface_flush(s);
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  auto at = [&](int x, int y) { return reinterpret_cast<const uint32_t*>(data + y * stride)[x] & 0xFFFFFF; };
  auto ink = [&](int x, int y) {
    const uint32_t p = at(x, y);
    return ((p >> 8) & 0xFF) > 160 && ((p >> 16) & 0xFF) < 100 && (p & 0xFF) < 100;
  };
  r.IntersectRect(&r, CRect(0, 0, w, h));
  int x0 = r.right, y0 = r.bottom, x1 = -1, y1 = -1;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (ink(x, y)) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
  if (x1 > x0 && y1 > y0) {
    out.ok = true;
    out.aspect = static_cast<double>(x1 - x0 + 1) / (y1 - y0 + 1);
    out.cells.assign(kCells * kCells, false);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        if (ink(x, y)) out.cells[(y - y0) * kCells / (y1 - y0 + 1) * kCells + (x - x0) * kCells / (x1 - x0 + 1)] = true;
  }
  cairo_surface_destroy(s);
  return out;
}

// The studio's view in a screen picture: the rows and columns mostly of its black ground.
CRect BlackArea(const std::string& png) {
  CRect out;
  cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    auto black = [&](int x, int y) { return (reinterpret_cast<const uint32_t*>(data + y * stride)[x] & 0xFFFFFF) == 0; };
    out = CRect(w, h, 0, 0);
    for (int y = 0; y < h; ++y) {
      int n = 0;
      for (int x = 0; x < w; ++x) n += black(x, y);
      if (n > w / 2) {
        out.top = std::min(out.top, static_cast<LONG>(y));
        out.bottom = std::max(out.bottom, static_cast<LONG>(y + 1));
      }
    }
    for (int x = 0; x < w; ++x) {
      int n = 0;
      for (int y = 0; y < h; ++y) n += black(x, y);
      if (n > h / 2) {
        out.left = std::min(out.left, static_cast<LONG>(x));
        out.right = std::max(out.right, static_cast<LONG>(x + 1));
      }
    }
  }
  cairo_surface_destroy(s);
  return out;
}

// What a headless digitizer program shows: where its menus and view are, and, when
// it opened `pac`, the pieces of the pattern.
struct Piece {
  CBoundBox box;      // of the outline's lines and curves
  int outline = 0;    // elements of outline list 1
  int notches = 0;    // two-arm marks
  int grains = 0;     // piece attribute shapes
  FPoint grain[2] = {};  // the grain line's ends, as drawn
};
struct Headless {
  CPoint fileMenu, inputMenu;
  CRect view;
  std::vector<Piece> pieces;
};

Headless RunHeadless(const TempProgramFolder& data, const TempProgramFolder& settings, const std::string& pac,
                     const std::string& picture = "") {
  Headless out;
  const x11run::HeadlessRun headless(settings, "headless");
  {
    CDigiApp app;
    app.m_programFolder = data.Path().c_str();
    app.m_waitForFirstMs = 0;
    app.m_argv = {(data / "vektab").c_str()};
    if (!pac.empty()) app.m_argv.emplace_back(pac.c_str());
    if (app.InitInstance()) {
      vektab::CMainFrame* frame = app.GetMainFrame();
      CRect item;
      if (GetMenuItemRect(frame->m_hWnd, ::GetMenu(frame->m_hWnd), 0, &item)) out.fileMenu = item.CenterPoint();
      if (GetMenuItemRect(frame->m_hWnd, ::GetMenu(frame->m_hWnd), 2, &item)) out.inputMenu = item.CenterPoint();
      CMDIChildWnd* child = frame->MDIGetActive();
      auto* view = child != nullptr ? dynamic_cast<CDigiView*>(child->GetActiveView()) : nullptr;
      if (view != nullptr) view->GetWindowRect(&out.view);
      if (view != nullptr && !picture.empty() && !view->WritePicture(picture.c_str())) out.view = CRect();
      if (view != nullptr && !pac.empty()) {
        const CPatternData& pattern = view->GetDigiDoc()->GetPattern();
        const int32_t id = pattern.GetPieceTable().GetCurrentPiece();
        for (int32_t layer = 1; layer <= pattern.GetLayerCount(); ++layer) {
          Piece p;
          CIntArray list, ids;
          pattern.GetLayerPieceIdList(id, layer, 1, list);
          p.outline = list.GetSize();
          pattern.GetLayerPieceShapeIds(id, layer, ids);
          bool first = true;
          for (int i = 0; i < ids.GetSize(); ++i) {
            const CPieceElement* e = pattern.FindPieceElement(id, ids.GetAt(i));
            if (e == nullptr) continue;
            p.notches += e->GetType() == kGeomTwoArmMark;
            p.grains += e->GetType() == kGeomPieceInfo;
            int16_t type = 0;
            HeapBlock<float> points;
            HeapBlock<void> more;
            if (e->CopyPoints(&type, points.out(), more.out()) != 0 || points.get() == nullptr) continue;
            if (type == kGeomPieceInfo) {
              p.grain[0] = {points.get()[0], points.get()[1]};
              p.grain[1] = {points.get()[2], points.get()[3]};
            }
            if (type != kGeomLine && type != kGeomSmoothCurve) continue;
            const int n = type == kGeomLine ? 2 : *static_cast<int16_t*>(more.get());
            for (int k = 0; k < n; ++k) {
              const float px = points.get()[2 * k], py = points.get()[2 * k + 1];
              if (first) p.box = CBoundBox{px, py, px, py};
              p.box.xmin = std::min(p.box.xmin, px);
              p.box.ymin = std::min(p.box.ymin, py);
              p.box.xmax = std::max(p.box.xmax, px);
              p.box.ymax = std::max(p.box.ymax, py);
              first = false;
            }
          }
          if (ids.GetSize() > 0) out.pieces.push_back(p);
        }
      }
      if (CDigiDoc* doc = view != nullptr ? view->GetDigiDoc() : nullptr) doc->m_changed = 0;
      frame->DestroyWindow();
    }
    app.ExitInstance();
  }
  return out;
}

TEST(VektabTabletX11Test, TwoPiecesDigitizedOnASerialTabletAreHandedToTheRunningStudio) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  x11run::ProgramFolders folders;
  ASSERT_TRUE(folders.Place({{VK_VEKTAB_PROGRAM, "vektab"}, {VK_VEKMAIN_PROGRAM, "vekmain"}}));
  const TempProgramFolder& data = folders.data;
  const TempProgramFolder& settings = folders.settings;
  std::error_code ec;
  PtyPair pty;
  ASSERT_TRUE(pty.Ok());
  ASSERT_TRUE(data.Write("Ports.ini", "[Ports]\nCOM1=" + pty.Path() + "\n"));

  // Where the headless program on the same folder has its menus and its view.
  const Headless places = RunHeadless(data, settings, "");
  ASSERT_NE(places.inputMenu, CPoint(0, 0));
  ASSERT_FALSE(places.view.IsRectEmpty());

  uitest::Xvfb server("1280x1024x24");
  ASSERT_TRUE(server.Ok());
  const std::string& d = server.Name();
  const std::string pictures = vk_process::PictureFolder();
  const pid_t studio = vk_process::SpawnProgram({data / "vekmain"}, d, settings.Path(), settings / "studio.log");
  ASSERT_GT(studio, 0);
  Reaper studioReaper{studio};
  ASSERT_TRUE(WaitFor(90s, [&] { return CountWindows(d, "Vekora") > 0; })) << vk_process::ReadFileBytes(settings / "studio.log");
  const pid_t tab = vk_process::SpawnProgram({data / "vektab"}, d, settings.Path(), settings / "vektab.log");
  ASSERT_GT(tab, 0);
  Reaper reaper{tab};
  ASSERT_TRUE(WaitFor(60s, [&] { return CountWindows(d, "Vektab") > 0; })) << vk_process::ReadFileBytes(settings / "vektab.log");
  ASSERT_TRUE(uitest::WaitIdle(d, 60000)) << "the programs did not settle after their start";
  ASSERT_TRUE(uitest::RunTool(d, "search --sync --onlyvisible --name 'Vektab' windowraise %@"));
  int x = 0, y = 0, width = 0, height = 0;
  ASSERT_TRUE(WaitFor(20s, [&] { return vk_process::WindowPlace(d, "Vektab", &x, &y, &width, &height) && width > 0; }));
  const CPoint file(x + places.fileMenu.x, y + places.fileMenu.y);
  const CPoint input(x + places.inputMenu.x, y + places.inputMenu.y);
  CRect view = places.view;
  view.OffsetRect(x, y);

  // File > New, Input > Input On Part, then the place of the work in the view.
  ASSERT_TRUE(uitest::ChooseMenuItem(d, file.x, file.y, 0));
  ASSERT_TRUE(uitest::ChooseMenuItem(d, input.x, input.y, 2));
  const CPoint place(view.left + view.Width() / 4, view.top + view.Height() * 3 / 4);
  ASSERT_TRUE(uitest::RunTool(d, "mousemove " + std::to_string(place.x) + " " + std::to_string(place.y) + " click 1"));
  ASSERT_TRUE(uitest::RunTool(d, "mousemove " + std::to_string(x + 5) + " " + std::to_string(y + height - 5)));
  std::vector<uint32_t> screen = SettledShot(d, pictures + "/vektab_tablet_placed.png", view, {});
  ASSERT_FALSE(screen.empty());

  // The first piece: a grain line up the middle, then its outline with a curve and a notch.
  std::string first = Rec('4', 10, 0) + Rec('4', 10, 20);
  first += Rec('1', 0, 0) + Rec('1', 20, 0) + Rec('2', 24, 10) + Rec('3', 22, 16) + Rec('1', 20, 30);
  first += Rec('1', 0, 30) + Rec('F', 0, 0);
  SendAtBaud(pty, first);
  screen = SettledShot(d, pictures + "/vektab_tablet_first_piece.png", view, screen);
  ASSERT_FALSE(screen.empty()) << "the first piece is drawn";
  // The second piece's grain line finishes the first; its outline, with a notch, follows.
  std::string second = Rec('4', 40, 0) + Rec('4', 60, 0);
  second += Rec('1', 40, 0) + Rec('3', 50, 0) + Rec('1', 60, 0) + Rec('1', 60, 10) + Rec('1', 40, 10);
  SendAtBaud(pty, second);
  // The panel shows the last corner's prompt with its place.
  screen = SettledShot(d, pictures + "/vektab_tablet_during_input.png", view, screen);
  ASSERT_FALSE(screen.empty()) << "the second piece is drawn";
  SendAtBaud(pty, Rec('F', 40, 0));
  screen = SettledShot(d, pictures + "/vektab_tablet_second_piece.png", view, screen);
  ASSERT_FALSE(screen.empty()) << "the second outline is closed";
  // Stop from the menu: the second piece is finished too.
  ASSERT_TRUE(uitest::ChooseMenuItem(d, input.x, input.y, 2));
  ASSERT_TRUE(uitest::WriteScreenPng(d, pictures + "/vektab_tablet_stopped.png"));

  // File > Return to the studio: the pattern is written for the studio, and the save
  // question is answered No; the copy is kept before the studio takes it.
  const int boxesBefore = CountWindows(d, "Vekora");
  ASSERT_TRUE(uitest::ChooseMenuItem(d, file.x, file.y, 4));
  const std::string handed = data / "DigitDefault.pac";
  const std::string kept = settings / "kept.pac";
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(d, "Vekora") > boxesBefore; })) << "no save question";
  ASSERT_TRUE(fs::copy_file(handed, kept, ec)) << ec.message();
  ASSERT_TRUE(uitest::WriteScreenPng(d, pictures + "/vektab_tablet_save_question.png"));
  ASSERT_TRUE(uitest::RunTool(d, "key Tab Return"));
  EXPECT_EQ(vk_process::WaitExit(tab, 60s), 0) << vk_process::ReadFileBytes(settings / "vektab.log");
  reaper.pid = -1;
  EXPECT_TRUE(WaitFor(60s, [&] { return !fs::exists(handed); }))
      << "the studio took the hand-over\n" << vk_process::ReadFileBytes(settings / "studio.log");
  EXPECT_TRUE(WaitFor(30s, [&] { return CountWindows(d, "DigitDefault") > 0; })) << "the studio shows the pattern";
  std::vector<uint32_t> none;
  const CRect whole(0, 0, 1280, 1024);
  const std::vector<uint32_t> studioScreen = SettledShot(d, pictures + "/vektab_tablet_studio.png", whole, none);
  ASSERT_FALSE(studioScreen.empty());
  const CRect studioView = BlackArea(pictures + "/vektab_tablet_studio.png");
  ASSERT_GT(studioView.Width(), 400) << "the studio shows a view";
  char value[300] = {};
  GetPrivateProfileString("VekDigit", "Pending", "", value, sizeof value, (data / "Main.ini").c_str());
  EXPECT_STREQ(value, "0") << "taken once";
  ::kill(studio, SIGTERM);
  vk_process::WaitExit(studio, 30s);
  studioReaper.pid = -1;

  // The pattern the studio opened: two pieces, each with its outline, its grain and
  // its notches; the first turned to its grain (upright, so a quarter turn) and clear
  // of the second.
  const Headless handedOver = RunHeadless(data, settings, kept, pictures + "/vektab_tablet_handed_headless.png");
  ASSERT_EQ(handedOver.pieces.size(), 2u);
  for (const Piece& p : handedOver.pieces) {
    EXPECT_GE(p.outline, 4);
    EXPECT_EQ(p.grains, 1);
    EXPECT_EQ(p.notches, 1);
    // Both grain lines were digitized 20 long; turned to the grain they run to the
    // right, so the labels along them read upright.
    const FPoint run{p.grain[1].x - p.grain[0].x, p.grain[1].y - p.grain[0].y};
    EXPECT_NEAR(std::hypot(run.x, run.y), 20, 0.05);
    EXPECT_NEAR(run.x, 20, 0.05);
    EXPECT_NEAR(run.y, 0, 0.05);
  }
  // The studio draws what the headless view draws of the kept copy, at its own scale.
  const InkShape shown = InkOf(pictures + "/vektab_tablet_studio.png", studioView);
  const InkShape drawn = InkOf(pictures + "/vektab_tablet_handed_headless.png", CRect(0, 0, 4096, 4096));
  ASSERT_TRUE(shown.ok && drawn.ok);
  EXPECT_NEAR(shown.aspect, drawn.aspect, drawn.aspect * 0.03);
  int both = 0, either = 0;
  for (size_t i = 0; i < drawn.cells.size(); ++i) {
    both += shown.cells[i] && drawn.cells[i];
    either += shown.cells[i] || drawn.cells[i];
  }
  EXPECT_GT(both * 10, either * 8) << both << " of " << either << " cells with ink agree";
  const CBoundBox& a = handedOver.pieces[0].box;
  const CBoundBox& b = handedOver.pieces[1].box;
  EXPECT_NEAR(a.xmax - a.xmin, 30, 0.05) << "turned: the height is the width now";
  EXPECT_NEAR(a.ymax - a.ymin, 24, 0.05);
  EXPECT_NEAR(b.xmax - b.xmin, 20, 0.05);
  EXPECT_NEAR(b.ymax - b.ymin, 10, 0.05);
  const bool clear = b.xmin >= a.xmax + 1.99f || a.xmin >= b.xmax + 1.99f || b.ymin >= a.ymax + 1.99f || a.ymin >= b.ymax + 1.99f;
  EXPECT_TRUE(clear) << a.xmin << "," << a.ymin << " " << a.xmax << "," << a.ymax << " / " << b.xmin << "," << b.ymin << " "
                     << b.xmax << "," << b.ymax;
}

}  // namespace
