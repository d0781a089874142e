/*
 * Draws placed pieces onto a GDI device context, in a simple form (stored outline, grain line,
 * label) or an entity form (outlines rebuilt from the piece's shapes, then the shapes). The list
 * functions at the end hand a routine to ForEachPiece, which runs it on the pieces in list order;
 * the routine picks the form by entityForm and calls the single-piece functions. Outlines pass
 * through the painter's view transform into pixels before GDI draws them. During a walk, solid
 * pens and brushes come from a store found through a thread-local pointer; outside one, a drawing
 * makes its own. Fills precede lines, which they would otherwise cover.
 */
#include "devices/MarkerDrawing.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/Containers.h"
#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "base/SmoothCurve.h"
#include "pattern/ElementPainter.h"
#include "marker/MarkerFile.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "pattern/PieceOutline.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"
#include "platform/gdi/DC.h"

namespace {

// A COLORREF keeps red in its lowest byte, so this is pure red, not blue.
constexpr uint32_t kRed = 0x0000FF;
// Half the size of a grid point's mark, in device pixels.
constexpr int kGridMark = 5;

// World points in device pixels through the painter's view transform.
std::vector<POINT> ToDevice(const CElementPainter& painter, const FPoint* points, int count) {
  // A negative count is taken as zero and gives an empty list, which the line drawing below
  // ignores.
  std::vector<POINT> out(static_cast<size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    int x = 0, y = 0;
    painter.WorldToView(points[i].x, points[i].y, &x, &y);
    out[static_cast<size_t>(i)] = POINT{x, y};
  }
  return out;
}

std::vector<POINT> ToDevice(const CElementPainter& painter, const CPointArray& points) {
  return ToDevice(painter, points.GetData(), points.GetSize());
}

// The solid 1-pixel pens and solid brushes of one walk over a piece list, one of each
// colour, made at their first use and kept until the walk ends: thousands of pieces
// are drawn in a few colours. Walks nest; the outermost one keeps them.
class CPieceTools {
 public:
  // Only a walk that finds no other on this thread registers itself. A nested one leaves the
  // pointer alone, so its drawings share the outer walk's tools and its end does not take them
  // away.
  CPieceTools() : m_outer(t_current) {
    if (m_outer == nullptr) t_current = this;
  }
  ~CPieceTools() {
    if (m_outer == nullptr) t_current = nullptr;
  }
  CPieceTools(const CPieceTools&) = delete;
  CPieceTools& operator=(const CPieceTools&) = delete;

  // The walk's pen or brush of the colour; null outside a walk.
  static CPen* Pen(uint32_t color) { return t_current ? Find(t_current->m_pens, color) : nullptr; }
  // The pointer belongs to the walk: a caller must neither delete it nor keep it past the walk's
  // end.
  static CBrush* Brush(uint32_t color) { return t_current ? Find(t_current->m_brushes, color) : nullptr; }

 private:
  // A linear search by exact colour, adding the tool when there is none. The tools sit behind
  // unique_ptr, so a pointer handed out earlier stays good when the vector grows and moves its
  // entries.
  template <class Tool>
  static Tool* Find(std::vector<std::pair<uint32_t, std::unique_ptr<Tool>>>& tools, uint32_t color) {
    for (auto& [c, tool] : tools)
      if (c == color) return tool.get();
    std::unique_ptr<Tool> made;
    if constexpr (std::is_same_v<Tool, CPen>)
      made = std::make_unique<CPen>(PS_SOLID, 1, color);
    else
      made = std::make_unique<CBrush>(color);
    tools.emplace_back(color, std::move(made));
    return tools.back().second.get();
  }

  // One pointer for each thread: a walk on one thread never lends its GDI objects to a drawing on
  // another.
  static thread_local CPieceTools* t_current;
  // The walk that was current when this one began, null for the outermost. It decides in both
  // constructor and destructor whether this object owns the registration.
  CPieceTools* m_outer;
  std::vector<std::pair<uint32_t, std::unique_ptr<CPen>>> m_pens;
  std::vector<std::pair<uint32_t, std::unique_ptr<CBrush>>> m_brushes;
};

thread_local CPieceTools* CPieceTools::t_current = nullptr;

// Selects a solid 1-pixel pen of the colour (the walk's, else one of its own) for the
// span of a drawing and puts back the one it replaced.
class CPenScope {
 public:
  // The initialisers run in the order the members are declared: m_own must exist, empty, before
  // PenOf may fill it, and m_pen must be known before it is selected.
  CPenScope(CDC& dc, uint32_t color) : m_dc(dc), m_pen(PenOf(color, m_own)), m_old(dc.SelectObject(m_pen)) {}
  // The old pen goes back before m_own is destroyed, because the destructor's body runs ahead of
  // the members' own. A pen of its own is therefore no longer selected when it is deleted.
  ~CPenScope() { m_dc.SelectObject(m_old); }
  CPenScope(const CPenScope&) = delete;
  CPenScope& operator=(const CPenScope&) = delete;

 private:
  // `own` is filled only when no walk is running; otherwise it stays empty and the walk keeps
  // ownership.
  static CPen* PenOf(uint32_t color, std::unique_ptr<CPen>& own) {
    if (CPen* pen = CPieceTools::Pen(color)) return pen;
    own = std::make_unique<CPen>(PS_SOLID, 1, color);
    return own.get();
  }

  CDC& m_dc;
  std::unique_ptr<CPen> m_own;
  CPen* m_pen;
  CPen* m_old;
};

// Sets a raster operation and restores the one found, on every path out.
class CRop2Scope {
 public:
  CRop2Scope(CDC& dc, int mode) : m_dc(dc), m_old(dc.SetROP2(mode)) {}
  ~CRop2Scope() { m_dc.SetROP2(m_old); }
  CRop2Scope(const CRop2Scope&) = delete;
  CRop2Scope& operator=(const CRop2Scope&) = delete;

 private:
  CDC& m_dc;
  int m_old;
};

// Draws with whatever pen and raster operation the context has at the moment. Fewer than two
// points make no line and are passed over, so callers may hand in empty lists.
void Polyline(CDC& dc, const std::vector<POINT>& points) {
  if (points.size() >= 2) dc.Polyline(points.data(), static_cast<int>(points.size()));
}

// A polyline in a solid 1-pixel pen of the colour.
void PolylineInColor(CElementPainter& painter, const std::vector<POINT>& points, uint32_t color) {
  CDC* dc = painter.GetDeviceContext();
  if (dc == nullptr || points.size() < 2) return;
  CPenScope pen(*dc, color);
  Polyline(*dc, points);
}

// The first outline as a winding-rule region filled with the brush.
void FillOutline(CElementPainter& painter, const CPlacedPiece& piece, CBrush& brush) {
  // Without a device context, or with fewer than three outline points, there is no area to fill
  // and nothing is drawn.
  CDC* dc = painter.GetDeviceContext();
  if (dc == nullptr || piece.GetOutlineCount() < 3) return;
  const std::vector<POINT> points = ToDevice(painter, piece.Outline());
  CRgn region;
  // With WINDING, a part the outline runs round twice in the same direction is filled too; the
  // alternate rule would leave it as a hole.
  if (!region.CreatePolygonRgn(points.data(), static_cast<int>(points.size()), WINDING)) return;
  dc->FillRgn(&region, &brush);
}

// The element outlines of the piece rebuilt from a copy of its group; false when
// they cannot be built.
bool RebuildOutlines(const CPlacedPiece& piece, CPointArray& list2, CPointArray& list1) {
  // BuildPieceOutlines takes a group it may change, while the piece is const, so it works on a
  // copy. That copy is made on every call, which makes the entity form and the drag image dearer
  // than the stored outline.
  CShapeGroup copy;
  copy.CopyFrom(piece);
  return BuildPieceOutlines(copy, &list2, &list1, -1, 0, nullptr) == 0;
}

uint32_t OutlineColor(const PieceDrawParams& params) {
  // Black stands when GetOutlineColor sets nothing, as its result is not looked at; ContrastColor
  // starts from white in the same way.
  uint32_t color = 0;
  GetOutlineColor(params, &color);
  return color;
}

uint32_t ContrastColor(const PieceDrawParams& params) {
  uint32_t color = 0xFFFFFF;
  GetContrastColor(params, &color);
  return color;
}

// The fill and line colours of the piece; without a marker file the contrast colour
// fills and the outline colour draws.
void PieceColors(const PieceDrawParams& params, const CMarkerFile* file, const CPlacedPiece& piece,
                 uint32_t* fill, uint32_t* line) {
  *fill = ContrastColor(params);
  *line = OutlineColor(params);
  if (file != nullptr) GetPieceColors(params, *file, piece, fill, line);
}

// Erasing swaps the two codes. Scheme 1 draws with 1 and erases with 2; any other scheme draws
// with 2 and erases with 1. The same code serves as the colour code of a piece's shapes in the
// entity form.
int16_t LabelCode(const PieceDrawParams& params, bool erase) {
  const bool dark = params.scheme == 1;
  return static_cast<int16_t>(dark != erase ? 1 : 2);
}

void Label(CElementPainter& painter, const CMarkerFile* file, const CPlacedPiece& piece, int16_t code) {
  if (file != nullptr) DrawPieceLabel(painter, *file, piece, code);
}

// The world points of one of the piece's own lines as its inverting image draws them.
std::vector<FPoint> DragShapePoints(const CShape& shape) {
  int16_t type = 0;
  HeapBlock<float> points;
  HeapBlock<void> second;
  // The heap blocks free the copied points on every return below. An empty result means that the
  // shape has nothing to draw in the drag image.
  if (shape.CopyPoints(&type, points.out(), second.out()) != 0 || points.get() == nullptr) return {};
  const float* p = points.get();
  switch (type) {
    case kGeomLine:
      return {FPoint{p[0], p[1]}, FPoint{p[2], p[3]}};
    case kGeomPolyline:
    case kGeomSmoothCurve: {
      if (second.get() == nullptr) return {};
      // For polylines and curves the second block starts with the number of points as a 16-bit
      // value; the first holds them as x, y pairs.
      const int n = *static_cast<const int16_t*>(second.get());
      if (n < 1) return {};
      std::vector<FPoint> list(static_cast<size_t>(n) + 1);  // a curve's trim cell follows
      // A curve reads one pair more than its n control points, into the extra place of the list; a
      // polyline stops at n, and the unused place is cut off below.
      for (int i = 0; i < n + (type == kGeomSmoothCurve ? 1 : 0); ++i) list[static_cast<size_t>(i)] = {p[2 * i], p[2 * i + 1]};
      if (type == kGeomPolyline) {
        list.resize(static_cast<size_t>(n));
        return list;
      }
      // Level 3: eight points for every control point.
      std::vector<FPoint> smooth(static_cast<size_t>(n - 1) * 8 + 1 + 8);
      int count = 0;
      // SmoothCurve reports through `count` how many points it wrote, and the list is cut to that.
      // For n = 4 the room made above is 3 * 8 + 1 + 8 = 33 points.
      if (SmoothCurve(3, list.data(), n, smooth.data(), &count) != 0) return {};
      smooth.resize(static_cast<size_t>(std::max(count, 0)));
      return smooth;
    }
    case kGeomArc:
      return ArcDragPoints(p);
    default:
      return {};
  }
}

}  // namespace

// `arc` holds the centre x and y, the radius, and the start and end angles in degrees. The points
// run from start to end with the angle growing.
std::vector<FPoint> ArcDragPoints(const float arc[5]) {
  const float cx = arc[0], cy = arc[1], r = arc[2];
  const float a0 = arc[3] * 0.017453292f, a1 = arc[4] * 0.017453292f;
  const FPoint start{cx + r * std::cos(a0), cy + r * std::sin(a0)};
  const FPoint end{cx + r * std::cos(a1), cy + r * std::sin(a1)};
  // Ends that lie within 0.05 of each other give no points at all. That covers tiny arcs and also
  // a full circle, whose start and end coincide.
  if (std::hypot(end.x - start.x, end.y - start.y) <= 0.05f) return {};
  float sweep = a1 - a0;
  // An end angle at or below the start has passed zero, so one turn is added: from 350 to 10
  // degrees the difference is -340, and the sweep becomes 20.
  if (!(sweep > 0.001f)) sweep += 6.2831855f;
  // About one point for each unit of arc length, held between 3 and 45. A quarter circle of radius
  // 10 has a length of 15.7 and gets 15 points. The lower bound also keeps the division by n - 1
  // below away from zero.
  const float steps = std::clamp(std::trunc(sweep * r), 3.0f, 45.0f);
  const int n = static_cast<int>(steps);
  const float step = sweep / static_cast<float>(n - 1);
  std::vector<FPoint> out;
  out.push_back(start);
  for (int i = 1; i < n; ++i) {
    // Each point is the start turned about the centre by its whole angle, not by one step from the
    // point before, so rounding does not build up. The last, at i = n - 1, is turned by the full
    // sweep.
    const float a = static_cast<float>(i) * step;
    const float dx = start.x - cx, dy = start.y - cy;
    out.push_back(FPoint{cx + dx * std::cos(a) - dy * std::sin(a), cy + dx * std::sin(a) + dy * std::cos(a)});
  }
  return out;
}

// Takes the walk's brush when there is one; a single piece drawn outside a walk gets a brush that
// lasts for this call.
void FillPiece(CElementPainter& painter, const CPlacedPiece& piece, uint32_t color) {
  if (CBrush* brush = CPieceTools::Brush(color)) {
    FillOutline(painter, piece, *brush);
    return;
  }
  CBrush brush(color);
  FillOutline(painter, piece, brush);
}

void HatchPiece(CElementPainter& painter, const CPlacedPiece& piece, uint32_t color, const PieceDrawParams& params) {
  CDC* dc = painter.GetDeviceContext();
  if (dc == nullptr) return;
  // GDI paints the gaps of a hatched brush in the background colour when the background mode is
  // opaque, so the piece shows the hatch over the contrast colour.
  dc->SetBkColor(ContrastColor(params));
  // The walk's store keeps solid brushes only, so the hatched one is made for each piece.
  CBrush brush(HS_DIAGCROSS, color);
  FillOutline(painter, piece, brush);
}

void DrawPieceOutline(CElementPainter& painter, const CPlacedPiece& piece, uint32_t color) {
  PolylineInColor(painter, ToDevice(painter, piece.Outline()), color);
}

void DrawPieceGrainLine(CElementPainter& painter, const CPlacedPiece& piece, uint32_t color) {
  // GetGrainLine writes into the caller's array, which must be sized from GetGrainLineCount first.
  std::vector<FPoint> points(static_cast<size_t>(std::max(piece.GetGrainLineCount(), 0)));
  piece.GetGrainLine(points.data());
  PolylineInColor(painter, ToDevice(painter, points.data(), static_cast<int>(points.size())), color);
}

void DrawPieceElementOutlines(CElementPainter& painter, const CPlacedPiece& piece, uint32_t color) {
  CPointArray list2, list1;
  if (!RebuildOutlines(piece, list2, list1)) return;
  // Both outlines are drawn when both exist, list1 over list2; the drag image takes only one of
  // them.
  if (list2.GetSize() > 0) PolylineInColor(painter, ToDevice(painter, list2), color);
  if (list1.GetSize() > 0) PolylineInColor(painter, ToDevice(painter, list1), color);
}

void DrawPieceShapes(CElementPainter& painter, const CPlacedPiece& piece, int16_t colorCode) {
  painter.SetCurrentColour(colorCode);
  for (int i = 0; i < piece.GetShapeCount(); ++i) {
    CShape* shape = piece.GetShape(i);
    if (shape == nullptr) continue;
    const int16_t link = shape->GetLinkKind();
    const int16_t type = shape->GetType();
    // Shapes linked as an outline or an attachment are left out here; the entity routines draw the
    // element outlines separately before they call this.
    if (link == kLinkAttach || link == kLinkOutline) continue;
    if (type == kGeomText || type == kGeomPieceInfo || type == kGeomTwoArmMark) continue;
    painter.DrawShape(shape, colorCode, nullptr);
  }
}

// Unlike DrawPieceShapes, this goes by the type alone, so outline shapes and texts are drawn too.
// The result is the number of shapes in the group, counting null entries and those passed over.
int DrawShapeList(CElementPainter& painter, CShapeGroup& group, int16_t colorCode) {
  painter.SetCurrentColour(colorCode);
  for (int i = 0; i < group.GetShapeCount(); ++i) {
    CShape* shape = group.GetShape(i);
    if (shape == nullptr) continue;
    switch (shape->GetType()) {
      case kGeomPieceInfo:
      case kGeomTwoArmMark:
      case kGeomSymbol:
      case kGeomFill:
      case kGeomPicture:
      case kGeomDrawBlock:
        // Inside the switch this goes on with the next shape of the loop.
        continue;
      default:
        painter.DrawShape(shape, colorCode, nullptr);
    }
  }
  return group.GetShapeCount();
}

void DrawPieceGridPoints(CElementPainter& painter, const CPlacedPiece& piece, const CMarkerFile* file,
                         uint32_t color) {
  CDC* dc = painter.GetDeviceContext();
  // Grid points need a marker file with grid drawing on; without one nothing is drawn, whatever
  // the caller's options say.
  if (dc == nullptr || file == nullptr || !file->IsGridDrawing()) return;
  CPenScope pen(*dc, color);
  auto at = [&](const CGridPoint& g) {
    FPoint p;
    g.GetPoint(&p);
    int x = 0, y = 0;
    painter.WorldToView(p.x, p.y, &x, &y);
    return POINT{x, y};
  };
  const int e = kGridMark;
  CGridPoint main;
  piece.GetMainGridPoint(&main);
  if (main.IsActive()) {
    const POINT c = at(main);
    // The fifth point repeats the first to close the diamond, since a polyline is not closed by
    // itself. Around a centre of (100, 50) the corners are (95, 50), (100, 45), (105, 50) and
    // (100, 55).
    const POINT diamond[5] = {{c.x - e, c.y}, {c.x, c.y - e}, {c.x + e, c.y}, {c.x, c.y + e}, {c.x - e, c.y}};
    dc->Polyline(diamond, 5);
  }
  const CGridPointList& list = piece.GridPoints();
  for (int i = 0; i < list.GetSize(); ++i) {
    const CGridPoint* g = list.GetAt(i);
    if (g == nullptr || !g->IsActive()) continue;
    const POINT c = at(*g);
    // The other active points get a diagonal cross of two strokes, which tells them from the main
    // point's diamond.
    const POINT a[2] = {{c.x - e, c.y - e}, {c.x + e, c.y + e}};
    const POINT b[2] = {{c.x - e, c.y + e}, {c.x + e, c.y - e}};
    dc->Polyline(a, 2);
    dc->Polyline(b, 2);
  }
}

void DrawPieceRegionOutline(CElementPainter& painter, const CPlacedPiece& piece, const PieceDrawParams& params) {
  float box[4];
  piece.GetRegionBox(box);
  // A box whose four values are all under 0.01 in size counts as no region. One larger value is
  // enough for the second outline to be drawn.
  if (std::all_of(box, box + 4, [](float v) { return std::fabs(v) < 0.01f; })) return;
  PolylineInColor(painter, ToDevice(painter, piece.Outline2()), OutlineColor(params));
}

void DrawPieceDragImage(CElementPainter& painter, const CPlacedPiece& piece, const PieceDrawParams& /*params*/) {
  CDC* dc = painter.GetDeviceContext();
  if (dc == nullptr) return;
  // With this mode, drawing the same line a second time restores the pixels beneath. Calling this
  // again with the piece and view unchanged therefore removes the image, and no background has to
  // be saved. The pen is the one already selected.
  CRop2Scope rop(*dc, R2_NOTXORPEN);
  CPointArray list2, list1;
  if (RebuildOutlines(piece, list2, list1)) Polyline(*dc, ToDevice(painter, list2.GetSize() > 0 ? list2 : list1));
  CIntArray ids2, ids1;
  // The inner lines follow only when at least one of the two calls gives a nonzero result; the
  // second call is not made when the first already does.
  if (piece.GetIdList(2, ids2) == 0 && piece.GetIdList(1, ids1) == 0) return;
  for (int i = 0; i < piece.GetShapeCount(); ++i) {
    const CShape* shape = piece.GetShape(i);
    if (shape == nullptr) continue;
    const int16_t link = shape->GetLinkKind();
    if (link == kLinkAttach || link == kLinkOutline) continue;
    // The same filter by link kind as in DrawPieceShapes, but types without drag points, such as
    // texts, drop out here with an empty list.
    const std::vector<FPoint> points = DragShapePoints(*shape);
    Polyline(*dc, ToDevice(painter, points.data(), static_cast<int>(points.size())));
  }
}

void DrawPieceOutlineStyled(CElementPainter& painter, const CPlacedPiece& piece, const PieceDrawParams& params) {
  switch (params.style) {
    case 0:
    case 1:
      DrawPieceOutline(painter, piece, OutlineColor(params));
      break;
    // The inverting style uses the pen selected in the context instead of a colour of its own, and
    // a second identical call takes the outline away again.
    case 2: {
      CDC* dc = painter.GetDeviceContext();
      if (dc == nullptr) return;
      CRop2Scope rop(*dc, R2_NOTXORPEN);
      Polyline(*dc, ToDevice(painter, piece.Outline()));
      break;
    }
    case 3:
      DrawPieceOutline(painter, piece, kRed);
      break;
    default:
      break;
  }
}

void DrawPieceSimple(CElementPainter& painter, const CPlacedPiece& piece, const PieceDrawParams& params,
                     const CMarkerFile* file) {
  uint32_t fill = 0, line = 0;
  PieceColors(params, file, piece, &fill, &line);
  // The contrast colour is the fill unless the piece's own colour is asked for, so the piece still
  // covers what lies under it.
  FillPiece(painter, piece, params.fillWithPieceColor == 1 ? fill : ContrastColor(params));
  DrawPieceOutline(painter, piece, line);
  DrawPieceGrainLine(painter, piece, OutlineColor(params));
  Label(painter, file, piece, LabelCode(params, false));
  if (params.showGridPoints == 1) DrawPieceGridPoints(painter, piece, file, kRed);
}

void DrawPieceEntity(CElementPainter& painter, const CPlacedPiece& piece, const PieceDrawParams& params,
                     const CMarkerFile* file) {
  uint32_t fill = 0, line = 0;
  PieceColors(params, file, piece, &fill, &line);
  FillPiece(painter, piece, params.fillWithPieceColor == 1 ? fill : ContrastColor(params));
  DrawPieceElementOutlines(painter, piece, line);
  if (params.showGridPoints == 1) DrawPieceGridPoints(painter, piece, file, kRed);
  // A piece without a style piece gets its fill and outlines but none of its inner shapes.
  if (piece.GetStylePiece() != nullptr) DrawPieceShapes(painter, piece, LabelCode(params, false));
}

namespace {

// The marked picture (style 0) or its erasing in the contrast colour (style 1); the
// simple form draws the outline, grain line and label, the entity form the element
// outlines and the piece's shapes. Other styles draw nothing.
void DrawMarkedPiece(CElementPainter& painter, const CPlacedPiece& piece, const PieceDrawParams& params,
                     const CMarkerFile* file, bool entity) {
  if (params.style != 0 && params.style != 1) return;
  // The colours are looked up with piece filling switched on whatever the caller chose, in a copy
  // so that the caller's parameters stay as they were.
  PieceDrawParams filled = params;
  filled.fillWithPieceColor = 1;
  uint32_t fill = 0, line = 0;
  PieceColors(filled, file, piece, &fill, &line);
  const bool erase = params.style == 1;
  const uint32_t c = ContrastColor(params);
  if (erase)
    FillPiece(painter, piece, c);
  else
    HatchPiece(painter, piece, fill, params);
  // Erasing repeats the same steps with everything in the contrast colour, starting with a solid
  // fill where marking used the hatch.
  const uint32_t outline = erase ? c : line;
  if (entity)
    DrawPieceElementOutlines(painter, piece, outline);
  else
    DrawPieceOutline(painter, piece, outline);
  // When erasing, the grid marks are painted over even if the option is off, so marks drawn while
  // it was on do not stay behind.
  if (erase || params.showGridPoints == 1) DrawPieceGridPoints(painter, piece, file, erase ? c : kRed);
  if (entity) {
    DrawPieceShapes(painter, piece, LabelCode(params, erase));
    // The entity form ends here: it has no grain line and no label of its own.
    return;
  }
  DrawPieceGrainLine(painter, piece, erase ? c : OutlineColor(params));
  Label(painter, file, piece, LabelCode(params, erase));
}

}  // namespace

void DrawMarkedPieceSimple(CElementPainter& painter, const CPlacedPiece& piece, const PieceDrawParams& params,
                           const CMarkerFile* file) {
  DrawMarkedPiece(painter, piece, params, file, false);
}

void DrawMarkedPieceEntity(CElementPainter& painter, const CPlacedPiece& piece, const PieceDrawParams& params,
                           const CMarkerFile* file) {
  DrawMarkedPiece(painter, piece, params, file, true);
}

namespace {

using PieceRoutine = void (*)(CElementPainter&, const CPlacedPiece&, const PieceDrawParams&, const CMarkerFile*);

// The result is the length of the list, not the number drawn: null entries count, and without a
// painter the full count comes back with nothing drawn. The routine is a plain function pointer,
// so a lambda passed here cannot capture anything.
int ForEachPiece(const PieceDrawParams& params, const CMarkerFile* file, const CPlacedPieceList& pieces,
                 PieceRoutine routine) {
  if (params.painter == nullptr) return pieces.GetCount();
  const CPieceLabelPass pass;
  // Lives for the whole loop, so the routines' solid pens and brushes are shared between pieces
  // and freed once the last one is drawn.
  const CPieceTools tools;
  for (int i = 0; i < pieces.GetCount(); ++i) {
    const CPlacedPiece* piece = pieces.GetAt(i);
    if (piece != nullptr) routine(*params.painter, *piece, params, file);
  }
  return pieces.GetCount();
}

}  // namespace

int DrawPieceOutlines(const PieceDrawParams& params, const CMarkerFile* file, const CPlacedPieceList& pieces) {
  return ForEachPiece(params, file, pieces,
                      [](CElementPainter& painter, const CPlacedPiece& piece, const PieceDrawParams& p,
                         const CMarkerFile*) {
                        // The entity form always inverts and ignores the style; in the simple form
                        // the style decides, and only style 2 inverts.
                        if (p.entityForm != 0)
                          DrawPieceDragImage(painter, piece, p);
                        else
                          DrawPieceOutlineStyled(painter, piece, p);
                      });
}

int DrawPlacedPieces(const PieceDrawParams& params, const CMarkerFile* file, const CPlacedPieceList& pieces) {
  return ForEachPiece(params, file, pieces,
                      [](CElementPainter& painter, const CPlacedPiece& piece, const PieceDrawParams& p,
                         const CMarkerFile* f) {
                        if (p.entityForm != 0) {
                          DrawPieceEntity(painter, piece, p, f);
                          return;
                        }
                        DrawPieceSimple(painter, piece, p, f);
                        // The region outline comes last, over the finished piece, and belongs to
                        // the simple form alone.
                        if (p.regionOutline == 1) DrawPieceRegionOutline(painter, piece, p);
                      });
}

// Marks the pieces with style 0 and removes the marking with style 1; under any other style the
// walk runs but draws no piece.
int DrawMarkedPieces(const PieceDrawParams& params, const CMarkerFile* file, const CPlacedPieceList& pieces) {
  return ForEachPiece(params, file, pieces,
                      [](CElementPainter& painter, const CPlacedPiece& piece, const PieceDrawParams& p,
                         const CMarkerFile* f) {
                        if (p.entityForm != 0)
                          DrawMarkedPieceEntity(painter, piece, p, f);
                        else
                          DrawMarkedPieceSimple(painter, piece, p, f);
                      });
}
