// The marker program's editing tools end to end on a private X server, driven by
// xdotool: a polyline drawn on the fabric and a right separation, and a piece turned
// freely about a picked centre, each chosen from its item of the Edit menu, and a
// group of two pieces copied from the waiting pieces with the group copy of the Tools
// menu. The screen after them is compared with the headless program's
// picture after the same clicks, and the marker the program keeps on exit holds the
// polyline and the moved pieces.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "base/FileStream.h"
#include "base/Folders.h"
#include "base/Memory.h"
#include "base/ParFile.h"
#include "marker/LayerBeds.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "marker/MarkerStyle.h"
#include "markerfiles/GarmentSets.h"
#include "markertools/GroupCopy.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerTools.h"
#include "markerviews/MarkerWorkspace.h"
#include "markerviews/PexaView.h"
#include "nesting/MarkerGeometry.h"
#include "nesting/NestRun.h"
#include "programs/pexa/Dispatcher.h"
#include "programs/pexa/tests/PexaScreenKit.h"
#include "programs/pexa/tests/PexaScreenRun.h"
#include "testkit/OutsideTool.h"
// Last: Xlib's macros.
#include "programs/pexa/tests/PexaRunKit.h"

namespace {

using namespace std::chrono_literals;
using pexa_x11::PercentAsHeadless;
using pexa_x11::PercentOfChangesShown;
using pexa_x11::PercentOfDrawnAsHeadless;
using pexa_x11::Picture;
using pexa_x11::PointText;
using pexa_x11::ReadPng;
using namespace pexa_run;

// The marker the program kept on exit, read into `saved`.
void LoadCarryOver(const RunningPexa& pexa, CMarkerFile& saved) {
  saved.CreateLayers(CMarkerFile::kMaxLayers, 120, 1000);  // the layers a load reads into
  CFileStream in;
  ASSERT_TRUE(in.Open((pexa.f.data / kCarryOver).c_str(), 0, false));
  ASSERT_EQ(saved.Load(in), 0) << in.LastReadError().Describe();
}

// Where the clicks go, in the view's client pixels, and what the headless program
// made of them.
struct HeadlessEdits {
  std::string carryOver;
  CRect view;  // on the screen
  CPoint editBar, drawItem, separateItem, fileBar;
  CPoint corners[3];    // the polyline, client pixels
  CPoint press, click;  // the separation, client pixels
  int polylines = 0;
  std::vector<float> lefts;  // every piece's box after the edits, in layer order
  int moved = 0;             // pieces the separation moved
};

// The clicks of the polyline and the separation as the view gets them from the screen:
// a press and release, two moves (the first takes the capture) before the next click.
void DrawAndSeparate(CPexaView& view, pexa::CMainFrame& frame, const HeadlessEdits& e) {
  auto click = [&view](CPoint p) {
    view.OnLButtonDown(0, p);
    view.OnLButtonUp(0, p);
  };
  auto moveTo = [&view](CPoint p) {
    view.OnMouseMove(0, CPoint(p.x - 3, p.y - 3));
    view.OnMouseMove(0, p);
  };
  frame.DispatchMarkerCommand(22955);
  click(e.corners[0]);
  for (int k = 1; k < 3; ++k) {
    moveTo(e.corners[k]);
    click(e.corners[k]);
  }
  view.OnRButtonDown(0, e.corners[2]);  // stored
  view.OnRButtonDown(0, e.corners[2]);  // the tool ends
  frame.DispatchMarkerCommand(21034);
  moveTo(e.press);
  click(e.press);
  moveTo(e.click);
  click(e.click);
}

HeadlessEdits PrepareHeadless(const std::string& before, const std::string& after) {
  HeadlessEdits out;
  PexaFolder f;
  if (!f.Ok()) return out;
  RunHeadless(f, [&](CPexaApp& app, pexa::CMainFrame& frame) {
    CPexaView* view = frame.GetMainView();
    CMarkerLayer* layer = GetCurrentMarkerLayer();
    if (view == nullptr || layer == nullptr || !pexa::RunLayerStep(*layer, [](CMarkerLayer& l) {
          return nesting::RunInternalNesting(nullptr, *GetMarkerFile(), 1, l, 1, 1) == 0;
        }))
      return;
    char carryOver[kPathBufferSize] = {};
    CMarkerWorkspace::GetCarryOverPath(carryOver);
    GetMarkerWorkspace()->SaveLastMarker();
    out.carryOver = vk_process::ReadFileBytes(carryOver);
    view->FitToExtent();
    PumpHeadless(app);
    if (!view->WritePicture(before.c_str())) return;
    view->GetClientRect(&out.view);
    view->ClientToScreen(&out.view);
    const HWND hwnd = frame.m_hWnd;
    const int edit = pexa_x11::PopupOf(hwnd, 21034);
    const int file = pexa_x11::PopupOf(hwnd, 21003);
    if (edit < 0 || pexa_x11::PopupOf(hwnd, 22955) != edit || file < 0) return;
    out.editBar = pexa_x11::BarItemCentre(hwnd, edit);
    out.fileBar = pexa_x11::BarItemCentre(hwnd, file);
    out.drawItem = pexa_x11::ItemCentre(hwnd, edit, 22955);
    out.separateItem = pexa_x11::ItemCentre(hwnd, edit, 21034);

    const float used = layer->Beds().GetUsedLength(), width = layer->GetWidth();
    auto device = [&](float x, float y) { return WorldToDevice(view->GetPainterObject(), FPoint{x, y}); };
    out.corners[0] = device(used * 0.10f, width * 0.25f);
    out.corners[1] = device(used * 0.35f, width * 0.25f);
    out.corners[2] = device(used * 0.35f, width * 0.6f);
    out.press = device(used * 0.5f, width * 0.5f);
    out.click = CPoint(out.press.x + 60, out.press.y);
    std::vector<float> before;
    for (int i = 0; i < layer->GetPieceCount(); ++i) before.push_back(layer->GetPieces().GetAt(i)->GetBoundingBox().xmin);
    const int lines = layer->GetPolylineCount();

    DrawAndSeparate(*view, frame, out);
    PumpHeadless(app);
    if (!view->WritePicture(after.c_str())) return;
    out.polylines = layer->GetPolylineCount();
    // The polyline holds the three clicked corners, or the drawing did not work.
    int32_t bed = 0;
    FPoint* points = nullptr;
    int count = 0;
    bool corners = out.polylines == lines + 1 && layer->GetPolyline(lines, &bed, &points, &count) == 0 && count == 3;
    for (int k = 0; corners && k < 3; ++k) {
      const FPoint c = DeviceToWorld(view->GetPainterObject(), out.corners[k]);
      corners = std::fabs(points[k].x - c.x) < 1e-3f && std::fabs(points[k].y - c.y) < 1e-3f;
    }
    FreeMem(points);
    if (!corners) out.polylines = -1;
    for (int i = 0; i < layer->GetPieceCount(); ++i) {
      out.lefts.push_back(layer->GetPieces().GetAt(i)->GetBoundingBox().xmin);
      out.moved += std::fabs(out.lefts.back() - before[size_t(i)]) > 1e-3f;
    }
  });
  return out;
}

TEST(PexaEditToolsX11Test, APolylineAndASeparationFromTheirMenuItemsShowAsHeadlessAndAreKept) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  const std::string pictures = vk_process::PictureFolder();
  const std::string headlessBefore = pictures + "/pexa_edit_headless_before.png";
  const std::string headlessAfter = pictures + "/pexa_edit_headless_after.png";
  const HeadlessEdits reference = PrepareHeadless(headlessBefore, headlessAfter);
  ASSERT_FALSE(reference.carryOver.empty()) << "the headless program prepared no marker";
  ASSERT_NE(reference.drawItem, CPoint(0, 0));
  ASSERT_NE(reference.separateItem, CPoint(0, 0));
  ASSERT_GT(reference.polylines, 0) << "the headless drawing stored no polyline";
  ASSERT_GT(reference.moved, 0) << "the headless separation moved nothing";

  uitest::Xvfb server(kScreen);
  ASSERT_TRUE(server.Ok());
  RunningPexa pexa{server};
  ASSERT_TRUE(pexa.Start(kCarryOver, reference.carryOver)) << pexa.Log();
  const std::string before = pictures + "/pexa_edit_before.png";
  const Picture headlessFirst = ReadPng(headlessBefore), headlessLast = ReadPng(headlessAfter);
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), before));
  ASSERT_GE(PercentOfDrawnAsHeadless(ReadPng(before), headlessFirst, reference.view), 95)
      << "the starting screen is not the headless view";
  EXPECT_GE(PercentAsHeadless(ReadPng(before), headlessFirst, reference.view), 95);

  const ViewInput input{server.Name(), reference.view};
  const auto run = [&](const std::string& args) { return input.Run(args); };
  const auto moveTo = [&](CPoint client) { return input.MoveTo(client); };

  // The polyline: three corners, the right button stores it, a second one ends the tool.
  ASSERT_TRUE(pexa_x11::ChooseMenuItem(server.Name(), reference.editBar, reference.drawItem));
  ASSERT_TRUE(moveTo(reference.corners[0]));
  ASSERT_TRUE(run("click 1"));
  for (int k = 1; k < 3; ++k) {
    ASSERT_TRUE(moveTo(reference.corners[k]));
    ASSERT_TRUE(run("click 1"));
  }
  ASSERT_TRUE(run("click 3"));
  const std::string drawn = pictures + "/pexa_edit_polyline.png";
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), drawn));
  ASSERT_TRUE(run("click 3"));

  // The separation: pressed in the middle of the used length, clicked 60 pixels right.
  ASSERT_TRUE(pexa_x11::ChooseMenuItem(server.Name(), reference.editBar, reference.separateItem));
  ASSERT_TRUE(moveTo(reference.press));
  ASSERT_TRUE(run("click 1"));
  ASSERT_TRUE(moveTo(reference.click));
  ASSERT_TRUE(run("click 1"));
  const std::string after = pictures + "/pexa_edit_after.png";
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), after));
  const Picture shot = ReadPng(after);
  EXPECT_GE(PercentOfChangesShown(shot, headlessFirst, headlessLast, reference.view), 90)
      << "the screen does not show what the edits changed in the headless view";
  EXPECT_GE(PercentOfDrawnAsHeadless(shot, headlessLast, reference.view), 90)
      << "the screen after the edits is not the headless view after them";
  EXPECT_LT(PercentOfChangesShown(ReadPng(before), headlessFirst, headlessLast, reference.view), 10)
      << "the starting screen already showed the changes";

  // File > Exit: the carry-over holds the polyline and the moved pieces.
  EXPECT_TRUE(pexa.Exit(reference.fileBar)) << pexa.Log();
  CMarkerFile saved;
  ASSERT_NO_FATAL_FAILURE(LoadCarryOver(pexa, saved));
  CMarkerLayer* layer = saved.GetLayer(0);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->GetPolylineCount(), reference.polylines);
  ASSERT_EQ(layer->GetPieceCount(), static_cast<int>(reference.lefts.size()));
  for (int i = 0; i < layer->GetPieceCount(); ++i)
    EXPECT_NEAR(layer->GetPieces().GetAt(i)->GetBoundingBox().xmin, reference.lefts[size_t(i)], 1e-3) << i;
}

// ---- the free rotation

struct HeadlessTurn {
  std::string carryOver;
  CRect view;
  CPoint editBar, turnItem, fileBar;
  CPoint piece, pivot, to;  // client pixels
  int32_t serial = 0;       // the turned piece
  CBoundBox after;          // its box after the turn
};

HeadlessTurn PrepareTurnHeadless(const std::string& before, const std::string& after) {
  HeadlessTurn out;
  PexaFolder f;
  if (!f.Ok()) return out;
  RunHeadless(f, [&](CPexaApp& app, pexa::CMainFrame& frame) {
    CPexaView* view = frame.GetMainView();
    CMarkerLayer* layer = GetCurrentMarkerLayer();
    if (view == nullptr || layer == nullptr || !pexa::RunLayerStep(*layer, [](CMarkerLayer& l) {
          return nesting::RunInternalNesting(nullptr, *GetMarkerFile(), 1, l, 1, 1) == 0;
        }))
      return;
    char carryOver[kPathBufferSize] = {};
    CMarkerWorkspace::GetCarryOverPath(carryOver);
    GetMarkerWorkspace()->SaveLastMarker();
    out.carryOver = vk_process::ReadFileBytes(carryOver);
    view->FitToExtent();
    PumpHeadless(app);
    if (!view->WritePicture(before.c_str())) return;
    view->GetClientRect(&out.view);
    view->ClientToScreen(&out.view);
    const HWND hwnd = frame.m_hWnd;
    const int edit = pexa_x11::PopupOf(hwnd, 21033);
    const int file = pexa_x11::PopupOf(hwnd, 21003);
    if (edit < 0 || file < 0) return;
    out.editBar = pexa_x11::BarItemCentre(hwnd, edit);
    out.fileBar = pexa_x11::BarItemCentre(hwnd, file);
    out.turnItem = pexa_x11::ItemCentre(hwnd, edit, 21033);
    // The grain-line centre of the piece nearest the middle of the used length, if a
    // click there finds it.
    const float used = layer->Beds().GetUsedLength(), width = layer->GetWidth();
    CPlacedPiece* piece = nullptr;
    for (int i = 0; i < layer->GetPieceCount() && piece == nullptr; ++i) {
      CPlacedPiece* p = layer->GetPieces().GetAt(i);
      FPoint c{0, 0};
      if (p == nullptr || p->GetBedNumber() != 1 || p->GetGrainLineCenter(&c) != 0 || c.x < used * 0.4f) continue;
      const CPoint at = WorldToDevice(view->GetPainterObject(), c);
      if (nesting::FindPieceAtPoint(DeviceToWorld(view->GetPainterObject(), at), *layer, 1) != p) continue;
      piece = p;
      out.piece = at;
    }
    if (piece == nullptr) return;
    out.serial = piece->GetSerialNumber();
    out.pivot = CPoint(out.piece.x - 50, out.piece.y);
    out.to = CPoint(out.pivot.x, out.pivot.y - 50);  // a quarter turn, counter-clockwise
    (void)width;
    auto click = [view](CPoint p) {
      view->OnLButtonDown(0, p);
      view->OnLButtonUp(0, p);
    };
    auto moveTo = [view](CPoint p) {
      view->OnMouseMove(0, CPoint(p.x - 3, p.y - 3));
      view->OnMouseMove(0, p);
    };
    frame.DispatchMarkerCommand(21033);
    moveTo(out.piece);
    click(out.piece);
    moveTo(out.pivot);
    click(out.pivot);
    moveTo(out.to);
    click(out.to);
    view->OnRButtonDown(0, out.to);  // the tool ends
    PumpHeadless(app);
    if (!view->WritePicture(after.c_str())) return;
    out.after = piece->GetBoundingBox();
  });
  return out;
}

TEST(PexaEditToolsX11Test, AFreeRotationFromItsMenuItemTurnsThePieceAsHeadless) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  const std::string pictures = vk_process::PictureFolder();
  const std::string headlessBefore = pictures + "/pexa_turn_headless_before.png";
  const std::string headlessAfter = pictures + "/pexa_turn_headless_after.png";
  const HeadlessTurn reference = PrepareTurnHeadless(headlessBefore, headlessAfter);
  ASSERT_FALSE(reference.carryOver.empty()) << "the headless program prepared no marker";
  ASSERT_NE(reference.turnItem, CPoint(0, 0));
  ASSERT_GT(reference.serial, 0) << "no piece to turn";

  uitest::Xvfb server(kScreen);
  ASSERT_TRUE(server.Ok());
  RunningPexa pexa{server};
  ASSERT_TRUE(pexa.Start(kCarryOver, reference.carryOver)) << pexa.Log();
  const Picture headlessFirst = ReadPng(headlessBefore), headlessLast = ReadPng(headlessAfter);
  const std::string before = pictures + "/pexa_turn_before.png";
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), before));
  ASSERT_GE(PercentOfDrawnAsHeadless(ReadPng(before), headlessFirst, reference.view), 95)
      << "the starting screen is not the headless view";

  const ViewInput input{server.Name(), reference.view};
  const auto run = [&](const std::string& args) { return input.Run(args); };
  const auto moveTo = [&](CPoint client) { return input.MoveTo(client); };
  ASSERT_TRUE(pexa_x11::ChooseMenuItem(server.Name(), reference.editBar, reference.turnItem));
  ASSERT_TRUE(moveTo(reference.piece));
  ASSERT_TRUE(run("click 1"));
  ASSERT_TRUE(moveTo(reference.pivot));
  ASSERT_TRUE(run("click 1"));
  ASSERT_TRUE(moveTo(CPoint(reference.pivot.x + 30, reference.pivot.y - 30)));
  const std::string turning = pictures + "/pexa_turn_feedback.png";
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), turning));
  ASSERT_TRUE(moveTo(reference.to));
  ASSERT_TRUE(run("click 1"));
  ASSERT_TRUE(run("click 3"));
  const std::string after = pictures + "/pexa_turn_after.png";
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), after));
  EXPECT_GE(PercentOfChangesShown(ReadPng(after), headlessFirst, headlessLast, reference.view), 90)
      << "the screen does not show the turn the headless view shows";

  EXPECT_TRUE(pexa.Exit(reference.fileBar)) << pexa.Log();
  CMarkerFile saved;
  ASSERT_NO_FATAL_FAILURE(LoadCarryOver(pexa, saved));
  const CPlacedPiece* turned = saved.GetLayer(0)->FindPieceBySerialNumber(reference.serial);
  ASSERT_NE(turned, nullptr);
  const CBoundBox box = turned->GetBoundingBox();
  EXPECT_NEAR(box.xmin, reference.after.xmin, 1e-3);
  EXPECT_NEAR(box.ymin, reference.after.ymin, 1e-3);
  EXPECT_NEAR(box.xmax, reference.after.xmax, 1e-3);
  EXPECT_NEAR(box.ymax, reference.after.ymax, 1e-3);
}

// ---- the group copy

struct HeadlessGroupCopy {
  std::string carryOver;
  CRect view;
  CPoint toolsBar, copyItem, viewBar, zoomOutItem, fileBar;
  CPoint piece;        // a piece of the group, client pixels
  CPoint tick, ok;     // the first kind's box and OK, from the dialog's corner
  std::vector<int32_t> copies;      // the serial numbers of the waiting pieces that make the copy
  std::vector<CBoundBox> boxes;     // where the copy laid them
  float width = 0;
  int dialogs = 0;
};

// The nested sample with one more set waiting beside the fabric and two pieces of that
// size grouped on the bed: the waiting pieces make the copy.
HeadlessGroupCopy PrepareGroupCopyHeadless(const std::string& before, const std::string& after) {
  HeadlessGroupCopy out;
  PexaFolder f;
  if (!f.Ok()) return out;
  RunHeadless(f, [&](CPexaApp& app, pexa::CMainFrame& frame) {
    CPexaView* view = frame.GetMainView();
    CMarkerLayer* layer = GetCurrentMarkerLayer();
    if (view == nullptr || layer == nullptr || !pexa::RunLayerStep(*layer, [](CMarkerLayer& l) {
          return nesting::RunInternalNesting(nullptr, *GetMarkerFile(), 1, l, 1, 1) == 0;
        }))
      return;
    view->FitToExtent();
    PumpHeadless(app);
    // One more set of the first style's first size, waiting beside the fabric: the
    // pieces the copy is made of.
    CMarkerStyle* style = GetMarkerFile()->GetStyle(0);
    if (style == nullptr || markerfiles::AddSetsToLayer(*GetMarkerFile(), *style, 1, 0, 1, 1) != 0) return;
    layer->CommitStep();
    // Two pieces of that size a click finds, each with a waiting partner.
    std::vector<CPlacedPiece*> group, partners;
    CPlacedPieceList chosen;
    int32_t groupNumber = 1;
    for (int i = 0; i < layer->GetPieceCount(); ++i)
      groupNumber = std::max(groupNumber, layer->GetPieces().GetAt(i)->GetGroupNumber() + 1);
    for (int i = 0; i < layer->GetPieceCount() && group.size() < 2; ++i) {
      CPlacedPiece* p = layer->GetPieces().GetAt(i);
      if (p == nullptr || p->GetBedNumber() != 1 || p->GetStyleNumber() != style->GetStyleNumber() ||
          p->GetSizeNumber() != 1)
        continue;
      // A point over the piece that a click finds it at.
      CPoint at;
      bool found = false;
      const CBoundBox box = p->GetBoundingBox();
      for (int j = 1; j < 10 && !found; ++j)
        for (int m = 1; m < 10 && !found; ++m) {
          at = WorldToDevice(view->GetPainterObject(), FPoint{box.xmin + (box.xmax - box.xmin) * float(j) / 10,
                                                              box.ymin + (box.ymax - box.ymin) * float(m) / 10});
          found = nesting::FindPieceAtPoint(DeviceToWorld(view->GetPainterObject(), at), *layer, 1) == p;
        }
      CPlacedPiece* partner = found ? markertools::FindPartnerPiece(*GetMarkerFile(), 1, 1, *p, chosen) : nullptr;
      if (partner == nullptr) continue;
      if (group.empty()) out.piece = at;
      group.push_back(p);
      partners.push_back(partner);
      chosen.Add(partner);
    }
    chosen.RemoveAll();
    if (group.size() < 2) return;
    for (CPlacedPiece* p : group) p->SetGroupNumber(groupNumber);
    for (CPlacedPiece* p : partners) out.copies.push_back(p->GetSerialNumber());
    layer->Beds().RecalcStatistics();
    char carryOver[kPathBufferSize] = {};
    CMarkerWorkspace::GetCarryOverPath(carryOver);
    GetMarkerWorkspace()->SaveLastMarker();
    out.carryOver = vk_process::ReadFileBytes(carryOver);
    view->Invalidate();
    PumpHeadless(app);
    if (!view->WritePicture(before.c_str())) return;
    view->GetClientRect(&out.view);
    view->ClientToScreen(&out.view);
    const HWND hwnd = frame.m_hWnd;
    const int tools = pexa_x11::PopupOf(hwnd, 21029);
    const int shown = pexa_x11::PopupOf(hwnd, 21016);
    const int file = pexa_x11::PopupOf(hwnd, 21003);
    if (tools < 0 || shown < 0 || file < 0) return;
    out.toolsBar = pexa_x11::BarItemCentre(hwnd, tools);
    out.viewBar = pexa_x11::BarItemCentre(hwnd, shown);
    out.fileBar = pexa_x11::BarItemCentre(hwnd, file);
    out.copyItem = pexa_x11::ItemCentre(hwnd, tools, 21029);
    out.zoomOutItem = pexa_x11::ItemCentre(hwnd, shown, 21016);
    out.width = layer->GetWidth();

    // The dialog answered as the user does: the first kind's box clicked, then OK (the
    // screen run clicks the same places of its dialog).
    uitest::DialogScript script;
    script.Then([&out](HWND dlg) {
      CRect corner, tick, ok;
      GetWindowRect(dlg, &corner);
      GetWindowRect(GetDlgItem(dlg, 2029), &tick);
      GetWindowRect(GetDlgItem(dlg, IDOK), &ok);
      out.tick = CPoint(tick.left + 6 - corner.left, tick.CenterPoint().y - corner.top);  // the box
      out.ok = CPoint(ok.CenterPoint().x - corner.left, ok.CenterPoint().y - corner.top);
      uitest::Click(GetDlgItem(dlg, 2029));
      uitest::Click(GetDlgItem(dlg, IDOK));
    });
    frame.DispatchMarkerCommand(21029);
    view->OnMouseMove(0, CPoint(out.piece.x - 3, out.piece.y - 3));
    view->OnMouseMove(0, out.piece);
    view->OnLButtonDown(0, out.piece);
    view->OnLButtonUp(0, out.piece);  // hands the group over: the dialog
    view->OnMouseMove(0, CPoint(out.piece.x + 3, out.piece.y + 3));  // the tool ends
    PumpHeadless(app);
    out.dialogs = script.Opened();
    frame.DispatchMarkerCommand(21016);  // zoomed out, to see the row above the fabric
    PumpHeadless(app);
    if (!view->WritePicture(after.c_str())) return;
    for (CPlacedPiece* p : partners)
      if (p->GetBedNumber() == 1) out.boxes.push_back(p->GetBoundingBox());
  });
  return out;
}

// The group copy from its menu item: a grouped piece clicked, the dialog answered by
// clicks, the waiting pieces laid as the copy beyond the fabric's width as headless
// (seen after a zoom out), and kept on exit.
TEST(PexaEditToolsX11Test, AGroupCopyFromItsMenuItemLaysTheCopyBeyondTheWidthAsHeadless) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  const std::string pictures = vk_process::PictureFolder();
  const std::string headlessBefore = pictures + "/pexa_group_copy_headless_before.png";
  const std::string headlessAfter = pictures + "/pexa_group_copy_headless_after.png";
  const HeadlessGroupCopy reference = PrepareGroupCopyHeadless(headlessBefore, headlessAfter);
  ASSERT_FALSE(reference.carryOver.empty()) << "the headless program found no group to copy";
  ASSERT_NE(reference.copyItem, CPoint(0, 0));
  ASSERT_EQ(reference.dialogs, 1) << "the headless copy asked no dialog";
  ASSERT_EQ(reference.boxes.size(), 2u) << "the headless copy laid no waiting piece";
  for (const CBoundBox& box : reference.boxes) EXPECT_GT(box.ymin, reference.width) << "a copy on the fabric";

  uitest::Xvfb server(kScreen);
  ASSERT_TRUE(server.Ok());
  RunningPexa pexa{server};
  ASSERT_TRUE(pexa.Start(kCarryOver, reference.carryOver)) << pexa.Log();
  const Picture headlessFirst = ReadPng(headlessBefore), headlessLast = ReadPng(headlessAfter);
  const std::string before = pictures + "/pexa_group_copy_before.png";
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), before));
  ASSERT_GE(PercentOfDrawnAsHeadless(ReadPng(before), headlessFirst, reference.view), 95)
      << "the starting screen is not the headless view";

  const ViewInput input{server.Name(), reference.view};
  const auto run = [&](const std::string& args) { return input.Run(args); };
  const auto moveTo = [&](CPoint client) { return input.MoveTo(client); };
  ASSERT_TRUE(pexa_x11::ChooseMenuItem(server.Name(), reference.toolsBar, reference.copyItem));
  ASSERT_TRUE(moveTo(reference.piece));
  ASSERT_TRUE(run("click 1"));
  ASSERT_TRUE(run("mousemove " + PointText(input.Screen(CPoint(reference.piece.x + 3, reference.piece.y + 3)))));
  ASSERT_TRUE(vk_process::WaitFor(20s, [&] { return vk_process::CountWindows(server.Name(), "Group Copy") > 0; }))
      << "the group copy dialog did not open";
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  const std::string dialog = pictures + "/pexa_group_copy_dialog.png";
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), dialog));
  int dx = 0, dy = 0, dw = 0, dh = 0;
  ASSERT_TRUE(vk_process::WindowPlace(server.Name(), "Group Copy", &dx, &dy, &dw, &dh));
  ASSERT_TRUE(run("mousemove " + PointText(CPoint(dx + reference.tick.x, dy + reference.tick.y)) + " click 1"));
  const std::string ticked = pictures + "/pexa_group_copy_ticked.png";
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), ticked));
  ASSERT_TRUE(run("mousemove " + PointText(CPoint(dx + reference.ok.x, dy + reference.ok.y)) + " click 1"));
  ASSERT_TRUE(vk_process::WaitFor(20s, [&] { return vk_process::CountWindows(server.Name(), "Group Copy") == 0; }))
      << "the group copy dialog did not close";
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(pexa_x11::ChooseMenuItem(server.Name(), reference.viewBar, reference.zoomOutItem));
  const std::string after = pictures + "/pexa_group_copy_after.png";
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), after));
  EXPECT_GE(PercentOfChangesShown(ReadPng(after), headlessFirst, headlessLast, reference.view), 90)
      << "the screen does not show the copy the headless view shows";

  EXPECT_TRUE(pexa.Exit(reference.fileBar)) << pexa.Log();
  CMarkerFile saved;
  ASSERT_NO_FATAL_FAILURE(LoadCarryOver(pexa, saved));
  const CMarkerLayer* layer = saved.GetLayer(0);
  ASSERT_NE(layer, nullptr);
  for (size_t k = 0; k < reference.copies.size(); ++k) {
    const CPlacedPiece* copy = layer->FindPieceBySerialNumber(reference.copies[k]);
    ASSERT_NE(copy, nullptr) << k;
    EXPECT_EQ(copy->GetBedNumber(), 1) << k;
    EXPECT_NEAR(copy->GetBoundingBox().xmin, reference.boxes[k].xmin, 1e-3) << k;
    EXPECT_NEAR(copy->GetBoundingBox().ymin, reference.boxes[k].ymin, 1e-3) << k;
  }
}

}  // namespace
