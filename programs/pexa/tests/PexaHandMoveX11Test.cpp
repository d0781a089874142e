// A placed piece moved and turned by hand on the nested sample marker, on a private X
// server with xdotool and the mouse alone: a click on the piece picks it up, the right
// button (set to turn by a quarter) turns it, a click over another piece is refused
// and the piece stays on the mouse, a click over free fabric drops it there. The
// marker the program keeps on exit holds the piece turned and moved, clear of every
// other piece; screenshots of each step are left in the build's pictures.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/FileStream.h"
#include "marker/LayerBeds.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerTools.h"
#include "markerviews/MarkerWorkspace.h"
#include "markerviews/PexaView.h"
#include "nesting/CollisionTest.h"
#include "nesting/MarkerGeometry.h"
#include "platform/gdi/DC.h"
#include "platform/ui/StatusBar.h"
#include "programs/pexa/tests/PexaScreenKit.h"
#include "programs/pexa/tests/PexaScreenRun.h"
#include "testkit/OutsideTool.h"
// Last: Xlib's macros.
#include "programs/pexa/tests/PexaRunKit.h"

namespace {

using namespace pexa_run;

// Where the clicks go (client pixels of the main view) and what they should find.
struct HandMove {
  std::string carryOver;
  CRect view;  // on the screen
  CPoint fileBar, viewBar, zoomOutItem;
  CPoint piece;   // inside the outline of the piece to move, away from its grain line
  CPoint other;   // inside another placed piece
  CPoint free;    // free fabric past the used length, room for the turned piece
  int32_t serial = 0;
  float angle = 0;  // the piece's turn before the move
  FPoint freeWorld{0, 0};
  std::string clippedPanes;  // the status panes whose text does not fit, with the text
  int frameWidth = 0;
};

// The value panes of the status bar (all but the message pane) whose text is wider
// than the pane shows, as "pane: text" lines.
std::string ClippedStatusPanes(CStatusBar& bar) {
  std::string out;
  CClientDC dc(&bar);
  CFont* old = dc.SelectObject(CFont::FromHandle(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))));
  CRect client;
  bar.GetClientRect(&client);
  for (int i = 1; i < bar.GetCount(); ++i) {
    const CString text = bar.GetPaneText(i);
    CRect r;
    bar.GetItemRect(i, &r);
    r.DeflateRect(3, 1);  // the inset the bar draws its texts in
    const int wide = dc.GetTextExtent(text, text.GetLength()).cx;
    if (wide > r.Width() || r.right > client.right)
      out += std::to_string(i) + ": \"" + text.GetString() + "\" (" + std::to_string(wide) + " px in " +
             std::to_string(r.Width()) + ")\n";
  }
  dc.SelectObject(old);
  return out;
}

// A point of the piece's outline box that a click finds the piece at, off its box
// centre (the pick must take the outline, not only the middle): the first of a few
// tried, or (-1, -1).
CPoint PointFindingPiece(CPexaView& view, const CMarkerLayer& layer, const CPlacedPiece& p) {
  const CBoundBox b = p.GetBoundingBox();
  const float fractions[][2] = {{0.3f, 0.3f}, {0.7f, 0.3f}, {0.3f, 0.7f}, {0.7f, 0.7f}, {0.5f, 0.5f}};
  for (const auto& f : fractions) {
    const FPoint w{b.xmin + (b.xmax - b.xmin) * f[0], b.ymin + (b.ymax - b.ymin) * f[1]};
    const CPoint at = WorldToDevice(view.GetPainterObject(), w);
    if (nesting::FindPieceAtPoint(DeviceToWorld(view.GetPainterObject(), at), layer, 1) == &p) return at;
  }
  return CPoint(-1, -1);
}

HandMove PrepareHandMoveHeadless(const std::string& before) {
  HandMove out;
  PexaFolder f;
  if (!f.Ok()) return out;
  RunHeadless(f, [&](CPexaApp& app, pexa::CMainFrame& frame) {
    CPexaView* view = frame.GetMainView();
    CMarkerLayer* layer = GetCurrentMarkerLayer();
    if (view == nullptr || layer == nullptr) return;
    out.carryOver = LaySample(*view, 1);
    if (out.carryOver.empty()) return;
    const int file = pexa_x11::PopupOf(frame.m_hWnd, 21003), shown = pexa_x11::PopupOf(frame.m_hWnd, 21016);
    if (file < 0 || shown < 0) return;
    out.fileBar = pexa_x11::BarItemCentre(frame.m_hWnd, file);
    out.viewBar = pexa_x11::BarItemCentre(frame.m_hWnd, shown);
    out.zoomOutItem = pexa_x11::ItemCentre(frame.m_hWnd, shown, 21016);
    // Zoomed out once (View > Zoom Out on the screen): free fabric past the used length.
    frame.DispatchMarkerCommand(21016);
    PumpHeadless(app);
    CRect frameRect;
    frame.GetWindowRect(&frameRect);
    out.frameWidth = frameRect.Width();
    out.clippedPanes = ClippedStatusPanes(frame.m_statusBar);
    if (!view->WritePicture(before.c_str())) return;
    view->GetClientRect(&out.view);
    view->ClientToScreen(&out.view);
    // The piece: the smallest one laid on bed 1 with a point a click finds, so that
    // its turned outline fits the free fabric; the other: the largest one.
    const CPlacedPiece *piece = nullptr, *other = nullptr;
    auto area = [](const CPlacedPiece& p) {
      const CBoundBox b = p.GetBoundingBox();
      return (b.xmax - b.xmin) * (b.ymax - b.ymin);
    };
    for (int i = 0; i < layer->GetPieceCount(); ++i) {
      const CPlacedPiece* p = layer->GetPieces().GetAt(i);
      if (p == nullptr || p->GetBedNumber() != 1 || PointFindingPiece(*view, *layer, *p).x < 0) continue;
      if (piece == nullptr || area(*p) < area(*piece)) piece = p;
      if (other == nullptr || area(*p) > area(*other)) other = p;
    }
    if (piece == nullptr || other == nullptr || piece == other) return;
    out.piece = PointFindingPiece(*view, *layer, *piece);
    out.other = PointFindingPiece(*view, *layer, *other);
    out.serial = piece->GetSerialNumber();
    out.angle = piece->GetTransform().GetAngle();
    // Free fabric: past the used length by the piece's larger side, across the middle.
    const CBoundBox b = piece->GetBoundingBox();
    const float reach = std::max(b.xmax - b.xmin, b.ymax - b.ymin);
    out.freeWorld = FPoint{layer->Beds().GetUsedLength() + reach, layer->GetWidth() / 2};
    out.free = WorldToDevice(view->GetPainterObject(), out.freeWorld);
  });
  return out;
}

void LoadHandMoveCarryOver(const RunningPexa& pexa, CMarkerFile& saved) {
  saved.CreateLayers(CMarkerFile::kMaxLayers, 120, 1000);  // the layers a load reads into
  CFileStream in;
  ASSERT_TRUE(in.Open((pexa.f.data / kCarryOver).c_str(), 0, false));
  ASSERT_EQ(saved.Load(in), 0) << in.LastReadError().Describe();
}

// The share of the pixels inside `r` that differ between two screenshots, in tenths
// of a percent.
int ChangedPermilleIn(const pexa_x11::Picture& a, const pexa_x11::Picture& b, const CRect& r) {
  int changed = 0, total = 0;
  for (int y = r.top; y < r.bottom && y < a.height && y < b.height; ++y)
    for (int x = r.left; x < r.right && x < a.width && x < b.width; ++x) {
      ++total;
      changed += a.At(x, y) != b.At(x, y) ? 1 : 0;
    }
  return total > 0 ? changed * 1000 / total : 0;
}

TEST(PexaHandMoveX11Test, APiecePickedTurnedAndDroppedByTheMouseAloneLandsClearOfTheOthers) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  const std::string pictures = vk_process::PictureFolder();
  const HandMove reference = PrepareHandMoveHeadless(pictures + "/pexa_hand_headless.png");
  ASSERT_FALSE(reference.carryOver.empty()) << "the headless program laid no marker";
  ASSERT_GT(reference.serial, 0) << "no piece a click finds";
  ASSERT_TRUE(CRect(0, 0, reference.view.Width(), reference.view.Height()).PtInRect(reference.free))
      << "the free fabric lies outside the view";
  // The status bar of the frame as wide as the screen shows every value whole.
  EXPECT_LE(reference.frameWidth, 1280);
  EXPECT_EQ(reference.clippedPanes, "") << "cut status panes";

  uitest::Xvfb server(kScreen);
  ASSERT_TRUE(server.Ok());
  RunningPexa pexa{server};
  // The right button turns a carried piece by a quarter (as Options > Right-Button
  // Functions sets it): 90 degrees, function 4.
  std::string button(6, '\0');
  const float quarter = 90.0f;
  const int16_t turn = 4;
  std::memcpy(&button[0], &quarter, 4);
  std::memcpy(&button[4], &turn, 2);
  ASSERT_TRUE(pexa.f.Ok() && pexa.f.data.Write("Par/$$PexaRBtnFunc.par", button) &&
              pexa.f.data.Write(kCarryOver, reference.carryOver));
  pexa.pid = vk_process::SpawnProgram({pexa.f.data / "pexa"}, server.Name(), pexa.f.settings.Path(),
                                      pexa.f.settings / "pexa.log");
  ASSERT_GT(pexa.pid, 0);
  ASSERT_TRUE(WaitStarted(server.Name(), pexa.f.Title())) << pexa.Log();

  const ViewInput input{server.Name(), reference.view};
  const CRect viewOnScreen = reference.view;
  auto shot = [&](const std::string& name) {
    const std::string path = pictures + "/pexa_hand_" + name + ".png";
    EXPECT_TRUE(uitest::WriteScreenPng(server.Name(), path));
    return pexa_x11::ReadPng(path);
  };
  ASSERT_TRUE(pexa_x11::ChooseMenuItem(server.Name(), reference.viewBar, reference.zoomOutItem));
  const pexa_x11::Picture start = shot("start");
  EXPECT_GE(pexa_x11::PercentOfDrawnAsHeadless(start, pexa_x11::ReadPng(pictures + "/pexa_hand_headless.png"),
                                                reference.view),
            95)
      << "the zoomed-out screen is not the headless view the clicks were worked out on";

  // Picked by one click on its outline.
  ASSERT_TRUE(input.MoveTo(reference.piece));
  ASSERT_TRUE(input.Run("click 1"));
  // Carried: the outline follows the pointer.
  ASSERT_TRUE(input.MoveTo(CPoint(reference.piece.x + 40, reference.piece.y + 10)));
  const pexa_x11::Picture carried = shot("carried");
  EXPECT_GT(ChangedPermilleIn(start, carried, viewOnScreen), 0) << "nothing follows the pointer";
  // Turned by the right button.
  ASSERT_TRUE(input.Run("click 3"));
  // Over the other piece: the drop is refused, the piece stays on the mouse.
  ASSERT_TRUE(input.MoveTo(reference.other));
  ASSERT_TRUE(input.Run("click 1"));
  ASSERT_TRUE(input.MoveTo(CPoint(reference.other.x + 5, reference.other.y + 5)));
  shot("refused");
  // Over free fabric: dropped.
  ASSERT_TRUE(input.MoveTo(reference.free));
  ASSERT_TRUE(input.Run("click 1"));
  ASSERT_TRUE(input.MoveTo(CPoint(reference.free.x + 30, reference.free.y + 30)));
  shot("dropped");

  EXPECT_TRUE(pexa.Exit(reference.fileBar)) << pexa.Log();
  CMarkerFile saved;
  ASSERT_NO_FATAL_FAILURE(LoadHandMoveCarryOver(pexa, saved));
  const CMarkerLayer* layer = saved.GetLayer(0);
  ASSERT_NE(layer, nullptr);
  const CPlacedPiece* moved = layer->FindPieceBySerialNumber(reference.serial);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->GetBedNumber(), 1);
  // Turned by a quarter, either way round.
  const float turned = std::fmod(std::fabs(moved->GetTransform().GetAngle() - reference.angle), 360.0f);
  EXPECT_NEAR(std::fabs(turned - 180.0f), 90.0f, 0.01f) << "turned by " << turned;
  // Where the last click dropped it (the drop may step it clear by a little).
  const CBoundBox box = moved->GetBoundingBox();
  const float cx = (box.xmin + box.xmax) / 2, cy = (box.ymin + box.ymax) / 2;
  EXPECT_LT(std::hypot(cx - reference.freeWorld.x, cy - reference.freeWorld.y),
            std::max(box.xmax - box.xmin, box.ymax - box.ymin))
      << "the piece lies at " << cx << ", " << cy;
  // Clear of every other piece, as the collision test of the drop sees it.
  CPlacedPieceList others, exclude, hit;
  nesting::GetPiecesOnFabric(*layer, 1, &others);
  exclude.Add(const_cast<CPlacedPiece*>(moved));
  float b[4];
  moved->GetBoundingBox(b);
  const CPointArray& outline = moved->Outline();
  EXPECT_EQ(nesting::TestOverlapWithPieces(1, others, outline.GetData(), outline.GetSize(), b, &exclude, &hit), 0)
      << "the dropped piece lies over " << hit.GetCount() << " others";
  exclude.RemoveAll();
  others.RemoveAll();
  hit.RemoveAll();
}

}  // namespace
