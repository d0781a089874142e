// What one screen update costs without a display. The candidate gathering of one
// pointer motion with a point-taking tool (the nearest pick at the pointer) over
// patterns of 1,000 to 100,000 lines (and of lines with every third a curve), through
// the pattern's pick index, beside the same pick walking every shown element and a
// walk over the same instances reading each one's box (the least a motion can do that
// looks at every shown element); the growth exponents come from fit_growth.py. The
// same pick over the generated drafting pattern of about 30 MB, whose long polylines
// make the hit test and the distance the cost.
// Then the compose of a damaged rectangle of a 1280 x 1024 window on the headless
// display: into the window's kept frame, beside composing the whole window into a
// fresh image (what a present did before) and a plain copy of the rectangle's pixels. Last a view of generated patterns of 400 to 12,000
// pieces (7 elements each) drawn by the element painter into a raster device of the
// view's size, whole and zoomed to a tenth of its width, with its chains open as the
// pattern's drawing walk opens them, beside cairo stroking the segments the painter
// drew (caught at its line hook) as one path per chain.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <map>
#include <memory>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/SysAttr.h"
#include "draw/DeviceMarks.h"
#include "draw/DevicePainter.h"
#include "draw/tests/SegmentCatcher.h"
#include "formula/CommandContext.h"
#include "formula/EnginePick.h"
#include "formula/Formula.h"
#include "formula/PatternModel.h"
#include "geometry/GeometryEngine.h"
#include "pattern/PieceElement.h"
#include "pattern/ShapeGroup.h"
#include "platform/gdi/DC.h"
#include "platform/ui/Display.h"
#include "platform/ui/Message.h"
#include "platform/ui/Surface.h"
#include "platform/ui/Window.h"
#include "testkit/InstanceSamples.h"
#include "testkit/PatternSamples.h"
#include "GeneratedDrafting.h"
#include "GeneratedPattern.h"

namespace {

constexpr int kViewWidth = 1280, kViewHeight = 1024;

// n lines of 3 cm on a grid 100 lines wide, in the master piece of two shown pieces;
// the view shows the whole grid, as a studio window opened on the pattern does.
struct PickPattern {
  TestPattern data;
  CPatternModel model;
  std::shared_ptr<CRasterDevice> device = std::make_shared<CRasterDevice>(kViewWidth, kViewHeight);
  CDC dc{device};
  CDevicePainter painter;
  CFormula formula;
  CCommandContext context;
  int32_t master = 0;
  // With `curves`, every third line is a smooth curve of eight control points over the
  // same 3 cm, as drafting patterns mix them.
  explicit PickPattern(int n, bool curves = false) {
    data.GetPieceTable().AddPiece("S");
    data.GetPieceTable().AddPiece("M");
    master = data.GetPieceTable().GetPieceIdAt(1);
    const int32_t other = data.GetPieceTable().GetPieceIdAt(2);
    data.GetPieceTable().SetPieceChecked(master, 1);
    data.GetPieceTable().SetPieceChecked(other, 1);
    data.GetPieceTable().RebuildShownList();
    data.GetPieceTable().SetCurrentPiece(master);
    data.SetMasterPiece(master);
    model.SetPatternData(&data);
    g_drawState.SetCurrentSize(static_cast<int16_t>(master));
    for (int i = 0; i < n; ++i) {
      const float x = float(i % 100) * 4, y = float(i / 100) * 4;
      CShape line;
      if (curves && i % 3 == 2) {
        float p[18];
        for (int k = 0; k < 8; ++k) {
          p[2 * k] = x + 3.0f * float(k) / 7;
          p[2 * k + 1] = y + (k % 2 == 0 ? 0.0f : 1.0f);
        }
        p[16] = p[17] = 0;  // the trim cell
        const int16_t count = 8;
        line.SetGeometry(kGeomSmoothCurve, p, &count);
      } else {
        MakeLine(line, x, y, x + 3, y + 1);
      }
      data.AddElement(master, 1, i + 1, line);
    }
    painter.AttachDC(&dc);
    const float rows = float((n + 99) / 100) * 4;
    const DeviceRect d{0, 0, kViewWidth, kViewHeight};
    const WorldRect w{-2, -2, 402, rows + 2};
    painter.SetMapping(0, &d, &w);
    context.SetModel(&model);
    context.SetPainter(&painter);
    context.SetFormula(&formula);
  }
};

// With `walk` the pattern's pick index is off: every motion walks the shown elements.
void PickAtPointer(benchmark::State& state, bool curves, bool walk = false) {
  CPoolScope pool{g_geometry};
  PickPattern scene(static_cast<int>(state.range(0)), curves);
  scene.data.EnablePickIndex(!walk);
  const int32_t at[2] = {kViewWidth / 2, kViewHeight / 2};
  for (int warm = 0; warm < 2; ++warm) {  // the index is made at the second motion
    CPoolScope motion{g_geometry};
    CGeoRef picked;
    int16_t count = 0;
    PickElements(&scene.context, nullptr, 0, 0, at, &picked, &count);
  }
  for (auto _ : state) {
    CPoolScope motion{g_geometry};  // what one motion appends goes with it
    CGeoRef picked;
    int16_t count = 0;
    PickElements(&scene.context, nullptr, 0, 0, at, &picked, &count);
    benchmark::DoNotOptimize(count);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
void BM_PickAtPointer(benchmark::State& state) { PickAtPointer(state, false); }
void BM_PickAtPointerWithCurves(benchmark::State& state) { PickAtPointer(state, true); }
void BM_PickAtPointerByWalk(benchmark::State& state) { PickAtPointer(state, false, true); }
BENCHMARK(BM_PickAtPointer)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PickAtPointerWithCurves)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PickAtPointerByWalk)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond);

// The pick of one pointer motion over the generated drafting pattern of about 30 MB
// the studio's motion timings open (3,000 elements in each of 20 pieces, every third
// a polyline of 150 points running across the view), every piece shown and the view
// showing the whole pattern: most candidates the index gives are long polylines whose
// box meets the pick box, so this is the hit test's and the distance's own cost.
void BM_PickInDraftingPattern(benchmark::State& state) {
  CPoolScope pool{g_geometry};
  static GeneratedDrafting* drafting = [] {
    auto* made = new GeneratedDrafting(GeneratedDrafting::kPieces, GeneratedDrafting::kSizes, 3000);
    CPieceTable& table = made->GetPieceTable();
    for (int i = 1; i <= table.GetPieceCount(); ++i) table.SetPieceChecked(table.GetPieceIdAt(i), 1);
    table.RebuildShownList();
    made->SetMasterPiece(table.GetPieceIdAt(1));
    return made;
  }();
  CPatternModel model;
  model.SetPatternData(drafting);
  g_drawState.SetCurrentSize(static_cast<int16_t>(drafting->GetPieceTable().GetPieceIdAt(1)));
  auto device = std::make_shared<CRasterDevice>(kViewWidth, kViewHeight);
  CDC dc{device};
  CDevicePainter painter;
  painter.AttachDC(&dc);
  const DeviceRect d{0, 0, kViewWidth, kViewHeight};
  const WorldRect w{-5, -5, 160, 110};
  painter.SetMapping(0, &d, &w);
  CFormula formula;
  CCommandContext context;
  context.SetModel(&model);
  context.SetPainter(&painter);
  context.SetFormula(&formula);
  const int32_t at[2] = {static_cast<int32_t>(state.range(0)), kViewHeight / 2};
  for (int warm = 0; warm < 2; ++warm) {  // the index is made at the second motion
    CPoolScope motion{g_geometry};
    CGeoRef picked;
    int16_t count = 0;
    PickElements(&context, nullptr, 0, 0, at, &picked, &count);
  }
  int16_t count = 0;
  for (auto _ : state) {
    CPoolScope motion{g_geometry};
    CGeoRef picked;
    PickElements(&context, nullptr, 0, 0, at, &picked, &count);
    benchmark::DoNotOptimize(count);
  }
  state.counters["picked"] = count;
}
BENCHMARK(BM_PickInDraftingPattern)->Arg(200)->Arg(640)->Arg(1100)->Unit(benchmark::kMicrosecond);

// The first two motions after an edit: the first walks, the second makes the index
// again and picks through it (beside two motions of BM_PickAtPointerByWalk).
void BM_PickTwiceAfterAnEdit(benchmark::State& state) {
  CPoolScope pool{g_geometry};
  PickPattern scene(static_cast<int>(state.range(0)));
  const int32_t at[2] = {kViewWidth / 2, kViewHeight / 2};
  for (auto _ : state) {
    CPieceElement::NoteChange();
    for (int motion = 0; motion < 2; ++motion) {
      CPoolScope step{g_geometry};
      CGeoRef picked;
      int16_t count = 0;
      PickElements(&scene.context, nullptr, 0, 0, at, &picked, &count);
      benchmark::DoNotOptimize(count);
    }
  }
}
BENCHMARK(BM_PickTwiceAfterAnEdit)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond);

// The floor: every instance of the shown pieces visited once, its box read.
void BM_VisitInstanceBoxes(benchmark::State& state) {
  CPoolScope pool{g_geometry};
  PickPattern scene(static_cast<int>(state.range(0)));
  CShapeRefList list;
  for (auto _ : state) {
    float sum = 0;
    for (int p = 1; p <= scene.data.GetPieceTable().GetShownPieceCount(); ++p) {
      scene.data.GetPieceElements(scene.data.GetPieceTable().GetShownPieceId(p), list);
      for (int i = 0; i < list.GetSize(); ++i) {
        float box[4];
        if (list.GetAt(i)->GetBoundingBox(box)) sum += box[0];
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_VisitInstanceBoxes)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond);

// The damaged rectangle of a rubber band or a small redraw: 200 x 100 pixels.
const CRect kDamage(300, 200, 500, 300);

struct HeadlessWindow {
  HWND hwnd = nullptr;
  HeadlessWindow() {
    InitDisplay(DisplayKind::kHeadless);
    WNDCLASS wc{0, &DefWindowProc, nullptr, RGB(255, 255, 255), "VkScreenBench"};
    RegisterClass(&wc);
    hwnd = CreateWindowEx(0, "VkScreenBench", "bench", WS_POPUP | WS_VISIBLE, 0, 0, kViewWidth, kViewHeight, nullptr,
                          0, nullptr);
  }
  ~HeadlessWindow() {
    DestroyWindow(hwnd);
    ShutDownDisplay();
  }
};

void BM_ComposeDamageIntoKeptFrame(benchmark::State& state) {
  HeadlessWindow window;
  cairo_surface_t* frame = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kViewWidth, kViewHeight);
  for (auto _ : state) benchmark::DoNotOptimize(vkui::ComposeWindowRect(window.hwnd, kDamage, frame));
  cairo_surface_destroy(frame);
  state.SetBytesProcessed(state.iterations() * kDamage.Width() * kDamage.Height() * 4);
}
BENCHMARK(BM_ComposeDamageIntoKeptFrame)->Unit(benchmark::kMicrosecond);

// The same rectangle of a window holding children nested as the studio's are (frame,
// MDI client, child frame, view), each covering the rectangle.
void BM_ComposeDamageIntoKeptFrameNested(benchmark::State& state) {
  HeadlessWindow window;
  HWND parent = window.hwnd;
  UpdateWindow(parent);
  for (int depth = 0; depth < 3; ++depth) {
    parent = CreateWindowEx(0, "VkScreenBench", "", WS_CHILD | WS_VISIBLE, 10, 10, kViewWidth - 40 * (depth + 1),
                            kViewHeight - 40 * (depth + 1), parent, 1, nullptr);
    UpdateWindow(parent);  // painted: each has its picture
  }
  cairo_surface_t* frame = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kViewWidth, kViewHeight);
  for (auto _ : state) benchmark::DoNotOptimize(vkui::ComposeWindowRect(window.hwnd, kDamage, frame));
  cairo_surface_destroy(frame);
  state.SetBytesProcessed(state.iterations() * kDamage.Width() * kDamage.Height() * 4);
}
BENCHMARK(BM_ComposeDamageIntoKeptFrameNested)->Unit(benchmark::kMicrosecond);

void BM_ComposeWholeWindowFresh(benchmark::State& state) {
  HeadlessWindow window;
  for (auto _ : state) benchmark::DoNotOptimize(vkui::ComposeWindow(window.hwnd));
}
BENCHMARK(BM_ComposeWholeWindowFresh)->Unit(benchmark::kMicrosecond);

// The floor: the rectangle's rows copied from one window-sized frame into another.
void BM_CopyDamagePixels(benchmark::State& state) {
  const size_t stride = kViewWidth * 4;
  std::vector<unsigned char> from(stride * kViewHeight, 0x80), to(stride * kViewHeight);
  for (auto _ : state) {
    for (int y = kDamage.top; y < kDamage.bottom; ++y)
      std::memcpy(to.data() + y * stride + kDamage.left * 4, from.data() + y * stride + kDamage.left * 4,
                  static_cast<size_t>(kDamage.Width()) * 4);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kDamage.Width() * kDamage.Height() * 4);
}
BENCHMARK(BM_CopyDamagePixels)->Unit(benchmark::kMicrosecond);

// The current size's elements of a generated pattern and a view showing all of them.
struct ViewScene {
  GeneratedPattern generated;
  std::vector<CShape*> shapes;
  WorldRect whole{};
  explicit ViewScene(int pieces) : generated(pieces) {
    CShapeRefList list;
    generated.pattern.GetPieceElements(generated.pattern.GetPieceTable().GetCurrentPiece(), list);
    for (int i = 0; i < list.GetSize(); ++i) shapes.push_back(list.GetAt(i));
    const float rows = float(pieces / 20 + 1) * 50;
    whole = WorldRect{-5, -5, 805, rows + 5};
  }
  // A tenth of the width, at the middle.
  WorldRect Zoomed() const {
    const float w = (whole.x1 - whole.x0) / 10, h = w * kViewHeight / kViewWidth;
    const float cx = (whole.x0 + whole.x1) / 2, cy = (whole.y0 + whole.y1) / 2;
    return WorldRect{cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2};
  }
};

ViewScene& SceneOf(int pieces) {
  static std::map<int, std::unique_ptr<ViewScene>> scenes;
  auto& scene = scenes[pieces];
  if (!scene) scene = std::make_unique<ViewScene>(pieces);
  return *scene;
}

// The painter on the context, showing the world window in the view's size.
void ShowView(CDevicePainter& painter, CDC& dc, const WorldRect& w) {
  painter.AttachDC(&dc);
  const DeviceRect d{0, 0, kViewWidth, kViewHeight};
  painter.SetMapping(0, &d, &w);
}

void DrawView(benchmark::State& state, bool zoomed, bool smoothed = false) {
  ViewScene& scene = SceneOf(static_cast<int>(state.range(0)));
  g_elementFilter.SetMask(0xFFFFFFFF);
  // Smoothed as the studio shows lines on screen (word 752), or not as the headless
  // pictures draw them.
  const int16_t wasSmoothed = g_sysAttr.m_words[kWordSmoothing];
  g_sysAttr.m_words[kWordSmoothing] = smoothed ? 1 : 0;
  auto device = std::make_shared<CRasterDevice>(kViewWidth, kViewHeight);
  CDC dc(device);
  CDevicePainter painter;
  ShowView(painter, dc, zoomed ? scene.Zoomed() : scene.whole);
  for (auto _ : state) {
    // As the pattern's drawing walk gives them: nothing else drawn between the elements.
    painter.BeginChains();
    for (CShape* shape : scene.shapes) benchmark::DoNotOptimize(painter.DrawShape(shape, kDrawNormal, &scene.generated.pattern));
    painter.EndChains();
  }
  state.counters["elements"] = static_cast<double>(scene.shapes.size());
  // VK_SCREEN_BENCH_PNG names a folder that takes each view's picture, to compare the
  // painter's pixels between builds.
  if (const char* folder = std::getenv("VK_SCREEN_BENCH_PNG")) {
    const std::string name = std::string(zoomed ? "zoomed-" : "whole-") + (smoothed ? "smoothed-" : "") +
                             std::to_string(state.range(0)) + ".png";
    device->WritePng(std::string(folder) + "/" + name);
  }
  g_sysAttr.m_words[kWordSmoothing] = wasSmoothed;
}
void BM_DrawWholeView(benchmark::State& state) { DrawView(state, false); }
void BM_DrawZoomedView(benchmark::State& state) { DrawView(state, true); }
void BM_DrawWholeViewSmoothed(benchmark::State& state) { DrawView(state, false, true); }
void BM_DrawZoomedViewSmoothed(benchmark::State& state) { DrawView(state, true, true); }
BENCHMARK(BM_DrawWholeView)->Arg(400)->Arg(4000)->Arg(12000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawZoomedView)->Arg(400)->Arg(4000)->Arg(12000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawWholeViewSmoothed)->Arg(400)->Arg(4000)->Arg(12000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawZoomedViewSmoothed)->Arg(400)->Arg(4000)->Arg(12000)->Unit(benchmark::kMillisecond);

// The floor: cairo stroking the same segments, one path per run of joined segments
// (smoothed, as cairo strokes by default).
void BM_CairoChainsOfTheWholeView(benchmark::State& state) {
  ViewScene& scene = SceneOf(static_cast<int>(state.range(0)));
  g_elementFilter.SetMask(0xFFFFFFFF);
  CDC dc(std::make_shared<CRasterDevice>(kViewWidth, kViewHeight));
  SegmentCatcher catcher;
  ShowView(catcher, dc, scene.whole);
  for (CShape* shape : scene.shapes) catcher.DrawShape(shape, kDrawNormal, &scene.generated.pattern);
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kViewWidth, kViewHeight);
  for (auto _ : state) {
    cairo_t* cr = cairo_create(image);
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgb(cr, 0, 0, 0);
    const std::array<int32_t, 4>* last = nullptr;
    for (const auto& s : catcher.segments) {
      if (last == nullptr || (*last)[2] != s[0] || (*last)[3] != s[1]) {
        if (last != nullptr) cairo_stroke(cr);
        cairo_move_to(cr, s[0] + 0.5, s[1] + 0.5);
      }
      cairo_line_to(cr, s[2] + 0.5, s[3] + 0.5);
      last = &s;
    }
    if (last != nullptr) cairo_stroke(cr);
    cairo_destroy(cr);
  }
  cairo_surface_destroy(image);
  state.counters["segments"] = static_cast<double>(catcher.segments.size());
}
BENCHMARK(BM_CairoChainsOfTheWholeView)->Arg(400)->Arg(4000)->Arg(12000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
