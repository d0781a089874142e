/*
 * Draws the marker view's background and overlays: the fabric outline, the used-length line, the
 * plaid grid, the length marks, the plot preview and the sheet divisions. The drawing functions
 * take a painter and ask the workspace which view or bed it belongs to, often doing nothing for
 * the wrong one. The grid goes from DrawFabricGrid or DrawPieceGrids through the tests in
 * DrawPlaidGrid to DrawFamily, which clips each line to the given outline. Painters fetched from
 * the workspace here must be released again. The covered box written by DrawMarkerPreview has the
 * form SheetLines and DrawSheetLines take.
 */
#include "markerviews/MarkerPainting.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "base/Folders.h"
#include "base/Memory.h"
#include "base/ParFile.h"
#include "base/SysAttr.h"
#include "devices/DevManager.h"
#include "devices/PlacedPiecePlot.h"
#include "devices/Plotter.h"
#include "devices/WholeMarker.h"
#include "draw/DevicePainter.h"
#include "marker/LayerParts.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerTools.h"
#include "markerviews/MarkerWorkspace.h"
#include "markerviews/PexaView.h"
#include "nesting/MarkerGeometry.h"
#include "pattern/Shape.h"

namespace {

// The 24-bit colours have blue in the high byte, as COLORREF has: 0xFF0000 is blue and 0x0000FF is
// red.
constexpr uint32_t kSelvedgeGreen = 0x00FF00;
constexpr uint32_t kMarkBlue = 0xFF0000;
constexpr uint32_t kSheetRed = 0x0000FF;
constexpr int16_t kFixedBlue = 5;  // the painter's fixed palette entry for blue
constexpr float kMarkTextHeight = 1.0f;
// More sheets than this over one preview are not told apart on screen; a wild scale
// factor must not stall the paint.
constexpr int kMostSheetLines = 2000;
constexpr float kDegrees = 3.14159265358979f / 180.0f;
// A grid whose repeat is this small, or that would lay this many lines, is not drawn:
// it could not be told from a filled fabric and would never end.
constexpr float kSmallestRepeat = 0.001f;
// Tested between repeats, so the repeat in hand is still finished when the limit is passed.
constexpr int kMostGridLines = 20000;
constexpr float kEndTolerance = 0.001f;

// Fills box as smallest x, smallest y, largest x, largest y. The first point is read untested, so
// count must be at least 1.
void OutlineExtent(const FPoint* outline, int count, float box[4]) {
  box[0] = box[2] = outline[0].x;
  box[1] = box[3] = outline[0].y;
  for (int i = 1; i < count; ++i) {
    box[0] = std::fmin(box[0], outline[i].x);
    box[1] = std::fmin(box[1], outline[i].y);
    box[2] = std::fmax(box[2], outline[i].x);
    box[3] = std::fmax(box[3], outline[i].y);
  }
}

// One family's values, whichever it is.
struct Family {
  // One more than the number of inner lines drawn: 3 gives the boundary and two lines, as far as
  // offsets has entries.
  int32_t stripes = 0;
  float repeat = 0;
  // Each entry is the distance from the line before it, not from the start of the repeat.
  std::vector<float> offsets;
  // 1 lays the lines along the fabric, 2 straight across it; any other value leans them by angle,
  // in degrees.
  int16_t mode = 0;
  float angle = 0;
  // Where repeat 0 begins: an x for lines across the fabric, a y for lines along it.
  float start = 0;
};

// Copies one of the two families into a common form, so that DrawFamily needs a single code path.
// The option's reference value is fetched because the call returns it, but it is not kept.
Family ReadFamily(const CPlacementRules& rules, bool second) {
  Family f;
  f.stripes = second ? rules.GetListValue2(&f.repeat) : rules.GetListValue(&f.repeat);
  float* list = nullptr;
  const int32_t n = second ? rules.CopyList2(&list) : rules.CopyList(&list);
  if (list != nullptr) {
    f.offsets.assign(list, list + n);
    // The list was allocated by the copy call and belongs to the caller; it is freed once the
    // vector has its own copy.
    FreeMem(list);
  }
  if (second) rules.GetRotation2(&f.mode, &f.angle);
  else rules.GetRotation(&f.mode, &f.angle);
  int16_t reference = 0;
  if (second) rules.GetOption2(&reference, &f.start);
  else rules.GetOption(&reference, &f.start);
  return f;
}

// Works out the line positions repeat by repeat, clips each line to the outline and draws what is
// left. Lines along the fabric are laid over the outline's own box, lines across it over the whole
// fabric, so that the grid of one piece falls in step with the grid of the fabric.
void DrawFamily(CDevicePainter* ctx, const CMarkerLayer& layer, const FPoint* outline, int count, bool second) {
  const Family f = ReadFamily(layer.GetRules(), second);
  // Written as a negated comparison so that a repeat that is not a number is refused as well.
  if (f.stripes <= 0 || !(f.repeat > kSmallestRepeat)) return;
  uint32_t colours[kGridColours];
  ReadGridColours(colours);
  float box[4];
  OutlineExtent(outline, count, box);
  const float width = layer.GetWidth();
  // Slant of a line across the fabric: its top end's shift against its bottom end.
  float slant = 0;
  if (f.mode != 1 && f.mode != 2) {
    const float t = std::tan(f.angle * kDegrees);
    // With a width of 150, an angle of 45 leans the line by 150 and one of 135 by -150. A tangent
    // near zero would divide by almost nothing, so such a line is drawn upright.
    slant = std::fabs(t) < 1e-6f ? 0.0f : width / t;
  }
  int drawn = 0;
  auto draw = [&](float at, int colour) {
    FPoint seg[2];
    if (f.mode == 1) seg[0] = {box[0], at}, seg[1] = {box[2], at};
    else seg[0] = {at, 0.0f}, seg[1] = {at + slant, width};
    // Counted before clipping: lines that fall wholly outside the outline also use up the limit,
    // which is what guarantees that the loops end.
    ++drawn;
      // The clipping shortens seg in place, and only a result of 1 leaves something to draw.
      if (nesting::ClipSegmentToFabric(outline, count, seg) == 1) DrawPolyline(ctx, seg, 1, colours[colour]);
  };
  // A repeat's line positions: its boundary (colour 0), then its stripes.
  auto repeatLines = [&](int k, std::vector<std::pair<float, int>>& out) {
    // With start 2, repeat 10, three stripes and offsets 3 and 4, repeat 1 gives 12 in colour 0,
    // 15 in colour 1 and 19 in colour 2. The vector is reused, so it is emptied first.
    out.clear();
    float at = f.start + static_cast<float>(k) * f.repeat;
    out.push_back({at, 0});
    for (int i = 0; i + 1 < f.stripes && i < static_cast<int>(f.offsets.size()); ++i) {
      at += f.offsets[static_cast<size_t>(i)];
      // Stripe colours run from 1 to 15 and then begin again at 1; colour 0 stays reserved for the
      // boundary.
      out.push_back({at, (i % 15) + 1});
    }
  };
  std::vector<std::pair<float, int>> lines;
  if (f.mode == 1) {
    if (box[3] > 0) {
      // Upwards from repeat 0: with a repeat of 10 and a box top of 25, k takes 0, 1 and 2.
      for (int k = 0; (k == 0 || static_cast<float>(k) * f.repeat < box[3]) && drawn < kMostGridLines; ++k) {
        repeatLines(k, lines);
        for (const auto& l : lines) draw(l.first, l.second);
      }
    }
    if (box[1] < 0) {
      // Downwards from repeat -1: with a repeat of 10 and a box bottom of -15, k takes -1 and -2.
      for (int k = -1; (k == -1 || static_cast<float>(-k - 1) * f.repeat < -box[1]) && drawn < kMostGridLines; --k) {
        repeatLines(k, lines);
        for (const auto& l : lines) draw(l.first, l.second);
      }
    }
    return;
  }
  // Across the fabric: laid over the fabric's outline, whatever outline clips them.
  FPoint fabric[5];
  int16_t fabricCount = 0;
  layer.Beds().GetFabricOutline(fabric, &fabricCount);
  if (fabricCount != 5) return;
  // The start and end side's ends on the lower and the upper edge.
  float startLow = 1e30f, endLow = -1e30f, startHigh = 1e30f, endHigh = -1e30f;
  // The fifth point only closes the outline and is left out. A corner belongs to the lower edge
  // when it is at least as near to y = 0 as to y = width. A rectangle 500 long from 0 gives 0 for
  // both starts and 500 for both ends.
  for (int i = 0; i < 4; ++i) {
    const bool lower = std::fabs(fabric[i].y) <= std::fabs(fabric[i].y - width);
    float& start = lower ? startLow : startHigh;
    float& end = lower ? endLow : endHigh;
    start = std::fmin(start, fabric[i].x);
    end = std::fmax(end, fabric[i].x);
  }
  // Goes back from the start value until a whole repeat lies before the fabric on both edges. With
  // start 25, repeat 10, no inner stripes and a fabric from 0, it draws 15 and 5 and stops at -5.
  // A leaning line counts as reaching when either of its ends does.
  for (int k = -1; drawn < kMostGridLines; --k) {
    repeatLines(k, lines);
    bool reaches = false;
    for (const auto& l : lines) reaches = reaches || l.first >= startLow || l.first + slant >= startHigh;
    if (!reaches) break;
    for (const auto& l : lines) draw(l.first, l.second);
  }
  for (int k = 0; drawn < kMostGridLines; ++k) {
    repeatLines(k, lines);
    bool past = false;
    for (const auto& l : lines) {
      // Both ends must have passed, since a leaning line may leave the fabric on one edge while
      // still crossing it on the other. The tolerance also stops a line lying on the end itself:
      // on 500 with a repeat of 100 from 0, the last one drawn is at 400.
      if (l.first >= endLow - kEndTolerance && l.first + slant >= endHigh - kEndTolerance) {
        past = true;
        break;
      }
      draw(l.first, l.second);
    }
    if (past) break;
  }
}

}  // namespace

// Gathers the workspace's display settings for drawing pieces. Without a workspace only the
// painter is set and the rest keeps its defaults; scheme 2 stands in when the main view is not a
// CPexaView.
PieceDrawParams MarkerPieceDrawParams(CDevicePainter* ctx) {
  const CMarkerWorkspace* ws = GetMarkerWorkspace();
  PieceDrawParams params;
  params.painter = ctx;
  if (ws == nullptr) return params;
  params.entityForm = ws->GetDisplayOption(CMarkerWorkspace::kSolidMarking);
  params.colorBasis = ws->GetColourMode();
  params.fillWithPieceColor = ws->GetDisplayOption(CMarkerWorkspace::kSolidFill);
  const auto* main = dynamic_cast<const CPexaView*>(ws->GetMainView());
  params.scheme = static_cast<int16_t>(main ? main->GetDrawMode() : 2);
  return params;
}

// How far the upper edge is shifted in x against the lower one. It is 0 for any shape but 1, and
// also when the tangent is too near zero to divide by. A width of 150 gives 150 at 45 degrees and
// -150 at 135.
float FabricSkewShift(const CMarkerLayer& layer) {
  if (layer.GetFabricShape() != 1) return 0.0f;
  const float t = std::tan(layer.GetSkewAngle() * kDegrees);
  return std::fabs(t) < 1e-6f ? 0.0f : layer.GetWidth() / t;
}

void DrawMarkerLine(CDevicePainter* ctx, float x1, float y1, float x2, float y2, uint32_t colour) {
  const FPoint p[2] = {{x1, y1}, {x2, y2}};
  // The number passed is that of segments, not points: two points make 1, a closed outline of five
  // makes 4.
  DrawPolyline(ctx, p, 1, colour);
}

// Contrasts with the main view's background, whichever painter is in use; colour 0 is assumed when
// there is no such view.
uint32_t MarkerForeground() {
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  auto* main = ws ? dynamic_cast<CPexaView*>(ws->GetMainView()) : nullptr;
  return ContrastColour(main ? main->GetBackColor() : 0);
}

void ReadGridColours(uint32_t colours[kGridColours]) {
  int32_t words[kGridColours] = {};
  const std::string name = std::string(g_folders.Path(CDataFolders::kPar)) + "/" + kGridColourFile;
  // The colours are taken over only when the read succeeds; otherwise all of them become the
  // foreground colour, so the caller's array is filled either way.
  if (ReadWriteParFile(1, name.c_str(), words, kGridColours, nullptr, 0, 0, nullptr, 0) == 0) {
    for (int i = 0; i < kGridColours; ++i) colours[i] = static_cast<uint32_t>(words[i]);
    return;
  }
  const uint32_t fore = MarkerForeground();
  for (int i = 0; i < kGridColours; ++i) colours[i] = fore;
}

namespace {

// The bare outline, used for the other view. DrawFabric must call this and not itself there: with
// both views on one bed, each call would start the next without end.
void DrawOutline(CDevicePainter* ctx, const CMarkerLayer& layer) {
  FPoint outline[5];
  int16_t count = 0;
  layer.Beds().GetFabricOutline(outline, &count);
  if (count == 5) DrawPolyline(ctx, outline, 4, MarkerForeground());
}

}  // namespace

// Draws the outline through ctx and, when both views show the same bed, repeats it in the other
// view. A painter that belongs to neither view gets the outline alone.
void DrawFabric(CDevicePainter* ctx, const CMarkerLayer& layer) {
  FPoint outline[5];
  int16_t count = 0;
  layer.Beds().GetFabricOutline(outline, &count);
  if (count != 5) return;
  DrawPolyline(ctx, outline, 4, MarkerForeground());
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  if (ws == nullptr) return;
  if (ws->IsMainViewPainter(ctx)) {
    const int mode = layer.GetFabricOption();
    // Option 1 marks both long sides, 2 only the one from point 0 to 1, and 3 only the one from
    // point 2 to 3. Drawn after the outline, or the foreground colour would cover the green.
    if (mode == 1 || mode == 2) DrawPolyline(ctx, &outline[0], 1, kSelvedgeGreen);
    if (mode == 1 || mode == 3) DrawPolyline(ctx, &outline[2], 1, kSelvedgeGreen);
    if (ws->GetAuxBed() == ws->GetMainBed()) {
      if (CDevicePainter* aux = ws->GetAuxPainter()) {
        DrawOutline(aux, layer);
        ws->ReleasePainter(aux);
      }
    }
  } else if (ws->IsAuxViewPainter(ctx) && ws->GetAuxBed() == ws->GetMainBed()) {
    if (CDevicePainter* main = ws->GetMainPainter()) {
      DrawOutline(main, layer);
      ws->ReleasePainter(main);
    }
  }
}

// The bed comes from the painter, so the same call suits both views. On a parallelogram the line
// leans with the fabric and the length is the skewed one, measured where the line meets the lower
// edge.
void DrawUsedLengthLine(CDevicePainter* ctx) {
  const CMarkerLayer* layer = GetCurrentMarkerLayer();
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  if (layer == nullptr || ws == nullptr) return;
  const int bed = ws->GetPainterBed(ctx);
  const float width = layer->GetWidth();
  if (layer->GetFabricShape() != 1) {
    const float u = layer->Beds().GetBedLength(bed);
    DrawMarkerLine(ctx, u, 0, u, width, MarkerForeground());
  } else {
    const float u = layer->Beds().GetSkewedBedLength(bed);
    DrawMarkerLine(ctx, u, 0, u + FabricSkewShift(*layer), width, MarkerForeground());
  }
}

void RefreshUsedLength() {
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  if (layer == nullptr || ws == nullptr) return;
  CDevicePainter* main = ws->GetMainPainter();
  CDevicePainter* aux = ws->GetAuxPainter();
  const bool auxSameBed = aux != nullptr && ws->GetAuxBed() == ws->GetMainBed();
  const float width = layer->GetWidth();
  const bool parallelogram = layer->GetFabricShape() == 1;
  const float k = FabricSkewShift(*layer);
  auto usedOf = [&](int bed) {
    return parallelogram ? layer->Beds().GetSkewedBedLength(bed) : layer->Beds().GetBedLength(bed);
  };
  // Both lengths must be read before RecalcStatistics, which may change them; they tell where the
  // old line stands.
  const float u = usedOf(ws->GetMainBed());
  const float ua = usedOf(ws->GetAuxBed());
  auto invalidate = [&](CDevicePainter* ctx, float used) {
    // A painter without a window has nothing to invalidate; the null test lets callers pass a
    // missing view.
    if (ctx == nullptr || ctx->m_window == nullptr) return;
    CBoundBox box = parallelogram ? CBoundBox(used - std::fmin(k, 0.0f), 0, used - std::fmin(k, 0.0f) + k, width)
                                  : CBoundBox(used - 2, -2, used + 2, width + 2);
    CRect rect;
    BoxToDeviceRect(ctx, box, &rect);
    // Put in order before it grows, because InflateRect would shrink a rectangle whose edges are
    // swapped.
    rect.NormalizeRect();
    rect.InflateRect(1, 1);
    ctx->m_window->InvalidateRect(&rect, TRUE);
  };
  invalidate(main, u);
  if (auxSameBed) invalidate(aux, ua);
  layer->Beds().RecalcStatistics();
  // Each view gets its line at the newly computed length of its own bed, so the second one is
  // drawn even when it shows another bed.
  if (main) DrawUsedLengthLine(main);
  if (aux) DrawUsedLengthLine(aux);
  invalidate(main, u);
  if (auxSameBed) invalidate(aux, ua);
  if (main) ws->ReleasePainter(main);
  if (aux) ws->ReleasePainter(aux);
}

void DrawFabricGrid(CDevicePainter* ctx, const CMarkerLayer& layer) {
  FPoint outline[5];
  int16_t count = 0;
  layer.Beds().GetFabricOutline(outline, &count);
  // The count is passed on untested, as DrawPlaidGrid refuses anything but five points.
  DrawPlaidGrid(ctx, layer, outline, count);
}

// Returns the length of the list, null entries included, not the number of grids drawn.
int DrawPieceGrids(CDevicePainter* ctx, const CMarkerLayer& layer, const CPlacedPieceList& pieces) {
  for (int i = 0; i < pieces.GetCount(); ++i) {
    const CPlacedPiece* piece = pieces.GetAt(i);
    if (piece == nullptr) continue;
    float b[4];
    piece->GetBoundingBox(b);
    // The piece's bounding box as a closed outline of five points, the only form DrawPlaidGrid
    // accepts; the grid therefore fills the box, not the piece's contour.
    const FPoint outline[5] = {{b[0], b[1]}, {b[2], b[1]}, {b[2], b[3]}, {b[0], b[3]}, {b[0], b[1]}};
    DrawPlaidGrid(ctx, layer, outline, 5);
  }
  return pieces.GetCount();
}

// Draws only for the main view's painter, while matching to pieces or to fabric is on, the grid is
// shown and the layer's rules have their flag set. The two family functions repeat only the point
// count test, so a direct call passes by the other conditions.
void DrawPlaidGrid(CDevicePainter* ctx, const CMarkerLayer& layer, const FPoint* outline, int count) {
  const CMarkerWorkspace* ws = GetMarkerWorkspace();
  if (ws == nullptr || !ws->IsMainViewPainter(ctx)) return;
  if (!(ws->IsMatchToPiece() || ws->IsMatchToFabric()) || !ws->IsGridShown()) return;
  if (layer.GetRules().GetFlag() == 0 || count != 5) return;
  DrawGridFamily1(ctx, layer, outline, count);
  DrawGridFamily2(ctx, layer, outline, count);
}

void DrawGridFamily1(CDevicePainter* ctx, const CMarkerLayer& layer, const FPoint* outline, int count) {
  if (count == 5) DrawFamily(ctx, layer, outline, count, false);
}

void DrawGridFamily2(CDevicePainter* ctx, const CMarkerLayer& layer, const FPoint* outline, int count) {
  if (count == 5) DrawFamily(ctx, layer, outline, count, true);
}

void DrawLengthMarks(CDevicePainter* ctx, const CMarkerLayer& layer, int bed) {
  const float width = layer.GetWidth();
  const float shift = FabricSkewShift(layer);
  const bool parallelogram = layer.GetFabricShape() == 1;
  // Texts read along the mark: down a rectangle's mark, along a leaning one.
  const float angle = parallelogram ? layer.GetSkewAngle() + 180.0f : -90.0f;
  // Marks are numbered from 1. A non-zero result gives no usable mark, and marks of other beds are
  // passed over.
  for (int k = 1; k <= layer.GetLengthMarkCount(); ++k) {
    int32_t markBed = 0;
    float position = 0;
    CString first, second;
    if (layer.GetLengthMark(k, &markBed, &position, &first, &second) != 0 || markBed != bed) continue;
    // The middle of the leaning line: position 100 and shift 20 give 110, so the texts stand at
    // 109 and 111, halfway across the fabric, and the line runs from 100 to 120.
    const float x = position + shift / 2;
    const CString* texts[2] = {&first, &second};
    for (int t = 0; t < 2; ++t) {
      if (texts[t]->IsEmpty()) continue;
      const float at = t == 0 ? x - 1.0f : x + 1.0f;
      std::unique_ptr<CShape> shape = MakePlotText(texts[t]->GetString(), at, width / 2, angle, kMarkTextHeight);
      // No shape comes back when the text could not be made; the mark's line is drawn all the
      // same.
      if (shape != nullptr) ctx->DrawShape(shape.get(), kFixedBlue, nullptr);
    }
    DrawMarkerLine(ctx, position, 0, position + shift, width, kMarkBlue);
  }
}

void DrawMarkerPreview(CDevicePainter* ctx, CMarkerFile& file, int bed, float covered[4]) {
  const CMarkerWorkspace* ws = GetMarkerWorkspace();
  if (ctx == nullptr || ws == nullptr) return;
  // The output settings' first words are the plot content switches.
  PlotContentOptions options;
  // Stops the build if the options outgrow the flags, since the copy below would then read past
  // their end.
  static_assert(sizeof options / sizeof(int16_t) <= CMarkerWorkspace::kOutputFlags);
  std::memcpy(&options, ws->GetOutputFlags(), sizeof options);
  // The painter takes its contrast colour against the pattern views' background: for
  // the plot it is this view's while it draws.
  const auto* main = dynamic_cast<const CPexaView*>(ws->GetMainView());
  // The filter is shared by the whole program, so its colour is put back after drawing; a return
  // added in between would leave it changed.
  const uint32_t saved = g_elementFilter.GetBackColor();
  g_elementFilter.SetBackColor(main != nullptr ? main->GetBackColor() : 0);
  const char* path = GetCurrentMarkerPath();
  DrawWholeMarker(*ctx, file, path != nullptr ? path : "", ws->GetInfoBlockPosition(), options, bed, kDrawContrast,
                  covered);
  g_elementFilter.SetBackColor(saved);
}

// Gives only the inner divisions, at multiples of the sheet size divided by the factor. For x from
// 0 to 1000, sheets 300 wide and factor 1, they are 300, 600 and 900; at factor 0.5 a sheet covers
// 600 and one line is left. A covered top of 140 on a fabric 150 wide is raised to 150.
std::vector<SheetLine> SheetLines(const float covered[4], float width, float sheetWidth, float sheetHeight,
                                  float factor) {
  std::vector<SheetLine> lines;
  // The negated tests also turn away values that are not numbers; the result is then empty.
  if (!(sheetWidth > 1.0f) || !(sheetHeight > 1.0f) || !(factor > 0.0f)) return lines;
  const float xmin = covered[0], ymin = covered[1], xmax = covered[2];
  const float top = std::fmax(covered[3], width);
  // Kept in double until the limit has been tested, because converting a huge count to int would
  // be undefined.
  const double across = std::trunc((static_cast<double>(xmax) - xmin) / sheetWidth * factor);
  const double up = std::trunc((static_cast<double>(top) - ymin) / sheetHeight * factor);
  // Too many lines give none at all, not the first 2000.
  if (!(across + up <= kMostSheetLines)) return lines;
  for (int i = 1; i <= static_cast<int>(across); ++i) {
    const float x = xmin + static_cast<float>(i) * sheetWidth / factor;
    lines.push_back({FPoint{x, ymin}, FPoint{x, top}});
  }
  for (int j = 1; j <= static_cast<int>(up); ++j) {
    const float y = ymin + static_cast<float>(j) * sheetHeight / factor;
    lines.push_back({FPoint{xmin, y}, FPoint{xmax, y}});
  }
  return lines;
}

void DrawSheetLines(CDevicePainter* ctx, const CMarkerLayer& layer, const float covered[4]) {
  const CMarkerWorkspace* ws = GetMarkerWorkspace();
  if (ws == nullptr || !ws->IsMainViewPainter(ctx)) return;
  // A device file that cannot be read leaves the plotters as they were.
  g_devManager.LoadDeviceFile();
  const int16_t kind = g_devManager.GetPlotterKind();
  // Kind 1 is selected only long enough to fetch its plotter. The former kind is restored before
  // the null test, so that the early return leaves the selection as it was.
  g_devManager.SelectPlotterKind(1);
  const CPlotter* plotter = g_devManager.GetCurrentPlotter();
  g_devManager.SelectPlotterKind(kind);
  if (plotter == nullptr) return;
  for (const SheetLine& line :
       SheetLines(covered, layer.GetWidth(), plotter->m_paperLength, plotter->m_paperWidth, ws->GetOutputScale()))
    DrawMarkerLine(ctx, line[0].x, line[0].y, line[1].x, line[1].y, kSheetRed);
}
