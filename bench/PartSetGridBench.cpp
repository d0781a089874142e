// Painting the piece set-up grid: a style of 30 pieces in 30 sizes shown whole (30
// columns and 30 rows with every optional row) painted into a raster device of the
// grid's size, beside the floor on the same device in the same run: as many cells as
// the grid frames, each filled and framed plainly. The ratio of the two times is the
// grid's cost per cell over the plain one.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "base/ElementKinds.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerStyle.h"
#include "marker/StylePiece.h"
#include "markersetup/PartSetGrid.h"
#include "markerviews/MarkerGlobals.h"
#include "pattern/Shape.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DrawDevice.h"
#include "platform/ui/Display.h"

namespace {

constexpr int kPieces = 30, kSizes = 30;

std::unique_ptr<CMarkerStyle> MakeStyle() {
  auto style = std::make_unique<CMarkerStyle>();
  style->SetStyleNumber(1);
  std::vector<CString> names;
  for (int s = 1; s <= kSizes; ++s) names.emplace_back(CString(("S" + std::to_string(s)).c_str()));
  style->SetSizeNames(names);
  for (int p = 1; p <= kPieces; ++p)
    for (int s = 1; s <= kSizes; ++s) {
      auto piece = std::make_unique<CStylePiece>();
      CPieceKey key;
      key.Set(1, p, s, 1);
      piece->SetKey(key);
      piece->SetName(CString(("P" + std::to_string(p)).c_str()));
      const float w = 60.0f - static_cast<float>(p), h = 20.0f + static_cast<float>(p % 7);
      const FPoint c[5] = {{0, 0}, {w, 0}, {w, h}, {0, h}, {0, 0}};
      for (int i = 0; i < 4; ++i) {
        auto shape = std::make_unique<CShape>();
        const float points[4] = {c[i].x, c[i].y, c[i + 1].x, c[i + 1].y};
        shape->SetGeometry(kGeomLine, points, nullptr);
        shape->m_id = i + 1;
        piece->AddShape(std::move(shape));
      }
      piece->SetOutline(5, c);
      piece->SetUsed(true);
      piece->SetLayerQuantity(1, 1, 1);
      piece->SetLayerAngle(1, static_cast<float>(p * 12 % 90));
      style->AddPiece(std::move(piece));
    }
  const std::vector<int32_t> ones(kSizes, 1), flags(kSizes, 0);
  style->SetLayerSets(1, ones.data(), 1, flags.data());
  return style;
}

class GridParent : public CWnd {
 public:
  ~GridParent() override {
    if (m_hWnd) DestroyWindow();
  }
};

struct Fixture {
  Fixture() {
    InitDisplay(DisplayKind::kHeadless);
    GetMarkerFile()->Reset();
    GetMarkerFile()->CreateLayers(50, 120.0f, 1000.0f);
    style = MakeStyle();
    size = CSize(CPexaPartSetGrid::kHalfColumn * (2 * kPieces + 5) + 10,
                 CPexaPartSetGrid::kRowHeight * (kSizes + 12) + 5);
    parent.CreateEx(0, nullptr, "bench", WS_POPUP, CRect(0, 0, size.cx + 40, size.cy + 40), nullptr, 0);
    grid.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, size.cx, size.cy), &parent, 2050);
    grid.Layout(nullptr, nullptr);
    grid.SetStyle(style.get());
    grid.SetPictureMode(1);
    // The number of cells the grid frames: a frame is four solid fills, and one more
    // fill clears the window.
    auto recording = std::make_shared<CRecordingDevice>(size.cx, size.cy);
    CDC dc(recording);
    grid.Paint(dc);
    int fills = 0;
    for (const SRecordedCall& call : recording->CallsNamed("ExtTextOut"))
      if (call.text.empty()) ++fills;
    cells = (fills - 1) / 4;
  }
  ~Fixture() { GetMarkerFile()->Reset(); }
  std::unique_ptr<CMarkerStyle> style;
  CSize size;
  GridParent parent;
  CPexaPartSetGrid grid;
  int cells = 0;
};

Fixture* g_fixture = nullptr;

Fixture& Shared() { return *g_fixture; }

void BM_PaintPartSetGrid(benchmark::State& state) {
  Fixture& f = Shared();
  auto device = std::make_shared<CRasterDevice>(f.size.cx, f.size.cy);
  CDC dc(device);
  for (auto _ : state) f.grid.Paint(dc);
  state.counters["cells"] = f.cells;
  state.SetItemsProcessed(state.iterations() * f.cells);
}
BENCHMARK(BM_PaintPartSetGrid)->Unit(benchmark::kMillisecond);

// The floor: as many cells of the grid's size, each filled and framed.
void BM_FillAndFrameCells(benchmark::State& state) {
  Fixture& f = Shared();
  auto device = std::make_shared<CRasterDevice>(f.size.cx, f.size.cy);
  CDC dc(device);
  const int hc = CPexaPartSetGrid::kHalfColumn, rh = CPexaPartSetGrid::kRowHeight;
  const int across = f.size.cx / hc;
  for (auto _ : state) {
    for (int i = 0; i < f.cells; ++i) {
      const int x = (i % across) * hc, y = ((i / across) * rh) % (f.size.cy - rh);
      const CRect r(x, y, x + hc, y + rh);
      dc.FillSolidRect(&r, RGB(212, 208, 200));
      dc.Draw3dRect(&r, RGB(128, 128, 128), RGB(255, 255, 255));
    }
  }
  state.counters["cells"] = f.cells;
  state.SetItemsProcessed(state.iterations() * f.cells);
}
BENCHMARK(BM_FillAndFrameCells)->Unit(benchmark::kMillisecond);

}  // namespace

// The windows go before the window layer's own state does at exit.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  {
    Fixture fixture;
    g_fixture = &fixture;
    benchmark::RunSpecifiedBenchmarks();
    g_fixture = nullptr;
  }
  benchmark::Shutdown();
  return 0;
}
