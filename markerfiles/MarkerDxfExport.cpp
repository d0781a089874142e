/*
 * Writes a marker as DXF: a block for each placed piece, then an entities section that inserts
 * every block at the origin. Collect sorts a piece's shapes into lists by destination, still in
 * marker units, and WritePieceBlock writes these lists layer by layer, scaling each point as it
 * goes. The exporter's members carry the block names and the last style from the block pass to the
 * entities pass, so the blocks must be written first. Arcs become runs of points, with one step
 * rule for outlines and another for internal lines.
 */
#include "markerfiles/MarkerDxfExport.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "base/Containers.h"
#include "base/ElementKinds.h"
#include "base/Outline.h"
#include "base/GeomKernel.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "devices/PieceScratch.h"
#include "devices/PlacedPiecePlot.h"
#include "draw/FlattenShape.h"
#include "draw/OutputPrimitive.h"
#include "exchange/DxfEntityWriter.h"
#include "exchange/DxfOutput.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "marker/StylePiece.h"
#include "markerfiles/CutJob.h"
#include "markerfiles/CutterOutput.h"
#include "markerfiles/IsoCutFile.h"
#include "pattern/PieceOutline.h"
#include "pattern/Shape.h"

namespace markerfiles {

namespace {

using Points = std::vector<FPoint>;

// Labels share layer 1 with the cut lines, and texts share layer 8 with the drawing lines, so the
// layer number alone does not tell these apart.
constexpr int kLayerLabel = 1, kLayerText = 8, kLayerOutline = 100, kLayerCut = 1, kLayerGrain = 7, kLayerNet = 14,
              kLayerPoints = 13, kLayerInternalCut = 11, kLayerDrawing = 8, kLayerNotch = 4;
// Sends an internal line or arc to the internal cut layer instead of the drawing layer.
constexpr uint32_t kInternalCutFlag = 0x8000;
constexpr float kHoleRadius = 2.0f;
// Byte offset of the free text in a piece info record. The text may fill the record up to
// PieceRec::kSize without a terminator, hence the strnlen where it is read.
constexpr size_t kPieceInfoText = 442;

// The angle is in radians, while the record's own angles are in degrees.
FPoint OnArc(const ArcRecord& a, double angle) {
  return {float(a.cx + a.radius * std::cos(angle)), float(a.cy + a.radius * std::sin(angle))};
}

// Compares the straight distance between the arc's ends, not its length. One degree at radius 2
// gives about 0.035 and fails a limit of 0.05; at radius 10 it gives about 0.17 and passes. An arc
// from 0 to 360 has its ends together and fails too.
bool ArcChordAbove(const ArcRecord& a, float limit) {
  const FPoint s = OnArc(a, a.startAngle * 0.017453292), e = OnArc(a, a.endAngle * 0.017453292);
  return std::hypot(s.x - e.x, s.y - e.y) > limit;
}

// The points of a line, curve or polyline; false for other kinds.
bool PlainPoints(const CShape& shape, Points* out) {
  const int type = shape.GetType();
  if (type != kGeomLine && type != kGeomSmoothCurve && type != kGeomPolyline) return false;
  CPointArray list;
  if (!ShapeOutlinePoints(shape, &list) || list.GetSize() < 1) return false;
  // Assigned only after all checks, so `out` is untouched when the result is false.
  out->assign(list.GetData(), list.GetData() + list.GetSize());
  return true;
}

struct NotchLine {
  FPoint a, b;
};

// What Collect gathers from one piece, unscaled. The texts are borrowed pointers to the piece's
// shapes, so the piece must outlive the lists. Grain and centre stay at 0,0 when the piece gives
// neither a grain line nor an info shape with two points.
struct PieceLists {
  std::vector<Points> cut, net, internalCut, drawing;
  Points points;
  std::vector<NotchLine> notches;
  std::vector<const CShape*> texts;
  FPoint grain[2] = {};
  FPoint centre = {};
  std::string other;
};

// Variant A's line from the shape's anchor, the place the notch is kept at; variant
// B's from its own base.
void CollectNotch(const CShape& shape, const PlotContentOptions& o, PieceLists& l) {
  // Either notch option lets a notch through. The first line below needs netLine and netNotches
  // together, the second needs nothing more: with seamNotches alone set, just the second is tried.
  if (o.seamNotches != 1 && o.netNotches != 1) return;
  FPoint from, to;
  if (o.netLine == 1 && o.netNotches == 1 && NotchVariantLine(shape, false, &from, &to)) l.notches.push_back({from, to});
  if (NotchVariantLine(shape, true, &from, &to)) l.notches.push_back({from, to});
}

// The flattener's primitives into the lists: points to the points, lines, curves and
// polylines to the drawing lines, arcs to the drawing lines by the internal-arc rule (or,
// with `smallArcsArePoints`, a point at the centre of one with a radius below 2.0).
void TakePrimitives(const CShapeFlattener& flattener, bool smallArcsArePoints, PieceLists& l) {
  for (const COutputPrimitive& p : flattener.GetPrimitives()) {
    const int16_t kind = PrimitiveGeometryKind(p.kind);
    if (kind == kGeomPoint) {
      l.points.push_back(p.Point(0));
    } else if (kind == kGeomArc) {
      // The values lie as centre x, centre y, radius, start and end angle, the order
      // FlattenInternalArc takes them in.
      const float* a = p.values;
      if (smallArcsArePoints && a[2] < kHoleRadius)
        l.points.push_back({a[0], a[1]});
      else
        l.drawing.push_back(FlattenInternalArc(a[0], a[1], a[2], a[3], a[4]));
    } else if (kind == kGeomLine || kind == kGeomSmoothCurve || kind == kGeomPolyline) {
      CPointArray list;
      if (GetPrimitiveOutlinePoints(kind, p.values, p.Count(), &list) == 0)
        l.drawing.emplace_back(list.GetData(), list.GetData() + list.GetSize());
    }
  }
}

// Fills and marks are dealt with first and go to the drawing lines or points whatever their cut
// flag says; the flag matters only for the arcs and plain lines after them. The scratch piece and
// its begun flag belong to the caller, so all marks of a piece share one scratch.
void CollectInternal(const CShape& shape, PieceLists& l, plotscratch::CPieceScratch& scratch, bool& scratchBegun,
                     CShapeFlattener& flattener) {
  const int type = shape.GetType();
  if (type == kGeomFill) {
    plotscratch::ForEachFillLine(shape, [&l](const float line[4]) {
      l.drawing.push_back({{line[0], line[1]}, {line[2], line[3]}});
    });
    return;
  }
  if (type == kGeomPoint || type == kGeomSymbol || type == kGeomDrawBlock) {
    // Begun at the first mark only, so a piece without marks does not pay for it.
    if (!scratchBegun) scratch.Begin(), scratchBegun = true;
    plotscratch::CMarksPassScope scope;
    // With false, a small circle inside a mark stays a drawn arc, unlike the internal arc shapes
    // below.
    if (scratch.FlattenMark(shape, flattener)) TakePrimitives(flattener, false, l);
    return;
  }
  const bool cut = shape.TestFlag(kInternalCutFlag);
  if (shape.GetType() == kGeomArc) {
    ArcRecord a;
    if (!ReadArcShape(shape, &a)) return;
    // Tested before the cut flag: a flagged arc of radius 1.9 becomes a point, one of exactly 2.0
    // is flattened as a cut line.
    if (a.radius < kHoleRadius) {
      l.points.push_back({a.cx, a.cy});
      return;
    }
    (cut ? l.internalCut : l.drawing).push_back(FlattenInternalArc(a.cx, a.cy, a.radius, a.startAngle, a.endAngle));
    return;
  }
  Points p;
  if (PlainPoints(shape, &p)) (cut ? l.internalCut : l.drawing).push_back(std::move(p));
}

// Serves both the cut and the net outline. Arcs whose ends lie within 0.05 of each other are left
// out, as are kinds without plain points.
void CollectOutlineShape(const CShape& shape, std::vector<Points>& into) {
  if (shape.GetType() == kGeomArc) {
    ArcRecord a;
    if (ReadArcShape(shape, &a) && ArcChordAbove(a, 0.05f))
      into.push_back(FlattenOutlineArc(a.cx, a.cy, a.radius, a.startAngle, a.endAngle));
    return;
  }
  Points p;
  if (PlainPoints(shape, &p)) into.push_back(std::move(p));
}

// Routes each shape to one list. The link kind is tested before the type, so a shape linked to an
// outline goes there whatever its type and whatever the options say; only the remaining shapes are
// filtered by option.
PieceLists Collect(const CPlacedPiece& piece, const PlotContentOptions& o) {
  PieceLists l;
  plotscratch::CPieceScratch scratch;
  CShapeFlattener flattener;
  bool scratchBegun = false, pressLines = false;
  const CShape* attribute = nullptr;
  // At least two entries, so that both ends can be read below.
  std::vector<FPoint> grain(static_cast<size_t>(std::max(piece.GetGrainLineCount(), 2)));
  if (piece.GetGrainLineCount() >= 2 && piece.GetGrainLine(grain.data()) >= 2) {
    l.grain[0] = grain[0], l.grain[1] = grain[1];
    l.centre = {(grain[0].x + grain[1].x) / 2, (grain[0].y + grain[1].y) / 2};
  }
  for (int i = 0; i < piece.GetShapeCount(); ++i) {
    const CShape* shape = piece.GetShape(i);
    if (shape == nullptr) continue;
    const int type = shape->GetType();
    if (type == kGeomPieceInfo) {
      // An info shape overrides the piece's own grain line, whose points were taken before the
      // loop. With several such shapes the last one wins.
      attribute = shape;
      float p[4] = {};
      if (shape->GetPoints(p) >= 2) {
        l.grain[0] = {p[0], p[1]}, l.grain[1] = {p[2], p[3]};
        l.centre = {(p[0] + p[2]) / 2, (p[1] + p[3]) / 2};
      }
      if (const auto* r = static_cast<const uint8_t*>(shape->GetGeomDataPtr())) {
        const char* text = reinterpret_cast<const char*>(r + kPieceInfoText);
        l.other.assign(text, strnlen(text, PieceRec::kSize - kPieceInfoText));
      }
      continue;
    }
    // Noted before the routing, so a stitch flag counts on outline shapes as well.
    if (o.stitchLines == 1 && shape->TestFlag(plotscratch::kStitchFlags)) pressLines = true;
    const int16_t link = shape->GetLinkKind();
    if (link == kLinkOutline) {
      CollectOutlineShape(*shape, l.cut);
    } else if (link == kLinkAttach) {
      CollectOutlineShape(*shape, l.net);
    } else if (type == kGeomTwoArmMark) {
      CollectNotch(*shape, o, l);
    } else if (type == kGeomText) {
      if (o.texts == 1) l.texts.push_back(shape);
    } else if (o.internalLines == 1) {
      CollectInternal(*shape, l, scratch, scratchBegun, flattener);
    }
  }
  // The press lines along the net outline, in a scratch piece of their own.
  if (pressLines) {
    // Started afresh after the loop, when the marks' primitives are already copied into the lists.
    // `attribute` is null for a piece without an info shape.
    scratch.Begin();
    scratch.FlattenStitchMarks(piece, attribute, flattener,
                               [&l](const CShapeFlattener& f) { TakePrimitives(f, true, l); });
  }
  return l;
}

}  // namespace

// About one point per unit of arc length, held between 3 and 45. Radius 10 from 0 to 90 degrees:
// the sweep is 1.571, times 10 gives 15.7, so 15 points and 14 chords.
std::vector<FPoint> FlattenOutlineArc(float cx, float cy, float radius, float startDegrees, float endDegrees) {
  const float start = startDegrees * 0.017453292f, end = endDegrees * 0.017453292f;
  float sweep = end - start;
  // Angles that pass through zero get a turn added: 350 to 10 is -340 + 360 = 20 degrees. Equal
  // angles become a full circle.
  if (!(sweep > 0.001f)) sweep += 6.2831855f;
  const int n = std::clamp(static_cast<int>(std::trunc(sweep * radius)), 3, 45);
  std::vector<FPoint> out;
  for (int k = 0; k < n; ++k) {
    // The last point is taken from the whole sweep, so no rounding of the step shifts the arc's
    // end. With at least 3 points the divisor is never 0.
    const float a = k + 1 == n ? start + sweep : start + sweep / float(n - 1) * float(k);
    out.push_back({cx + radius * std::cos(a), cy + radius * std::sin(a)});
  }
  return out;
}

// Steps by the smaller of two angles: the one spanning 0.15 of arc length, and the one where
// radius x (1 - cos) reaches 0.01. Above a radius of about 1.1 the first decides. Radius 3 from 0
// to 30 degrees: the step is 0.05, 0.5236 / 0.05 rounds up to 11, and with the end point that
// makes 12 points.
std::vector<FPoint> FlattenInternalArc(float cx, float cy, float radius, float startDegrees, float endDegrees) {
  const double start = startDegrees * 0.017453292;
  double end = endDegrees * 0.017453292;
  if (!(end > start)) end += 6.283;
  double step = std::min(0.15 / radius, std::acos(1 - 0.01 / radius));
  int n = static_cast<int>(std::ceil((end - start) / step));
  // Large arcs are capped and the step widened to match. Radius 10 over 90 degrees would take 105
  // steps; it gets 48 of about 0.033 and 49 points.
  if (n > 48) n = 48, step = std::fabs(end - start) / 48;
  std::vector<FPoint> out;
  for (int k = 0; k < n; ++k) {
    const double a = start + k * step;
    out.push_back({float(cx + radius * std::cos(a)), float(cy + radius * std::sin(a))});
  }
  // Added apart from the loop, because the sweep is seldom a whole number of steps and the loop
  // stops short of the end.
  out.push_back({float(cx + radius * std::cos(end)), float(cy + radius * std::sin(end))});
  return out;
}

// Compares without regard to case but keeps the name's own spelling: "PLAN.DXF" is returned as it
// is, "plan" becomes "plan.dxf".
std::string WithDxfExtension(const std::string& name) {
  std::string tail = name.size() >= 4 ? name.substr(name.size() - 4) : name;
  // The unsigned char matters: std::tolower is undefined for the negative values a plain char can
  // hold.
  std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return tail == ".dxf" ? name : name + ".dxf";
}

// Piece name, set, side and pairing joined by hyphens: "Sleeve-2-L-O" for set 2, side 1 and a flag
// above 0. Without a style piece the name part is empty, as in "-2-R-X".
std::string CMarkerDxfExporter::PieceLabel(const CPlacedPiece& piece, const CMarkerFile& file) {
  const CMarkerStyle* style = file.FindStyle(piece.GetStyleNumber());
  // A piece read from a file may not be linked yet: its style piece is the one of its key.
  const CStylePiece* stylePiece = piece.GetStylePiece();
  if (stylePiece == nullptr && style != nullptr) stylePiece = style->FindPieceByKey(piece.GetKey());
  // A set without a flag list (-1) counts as flag 0.
  const bool paired = style != nullptr &&
                      style->GetSetFlag(piece.GetLayerNumber(), piece.GetSizeNumber(), piece.GetSetNumber()) > 0;
  return std::string(stylePiece != nullptr ? stylePiece->GetName().GetString() : "") + "-" +
         std::to_string(piece.GetSetNumber()) + "-" + (piece.GetSide() == 1 ? "L" : "R") + "-" + (paired ? "O" : "X");
}

// Reserves a unique block name, collects the piece's geometry and writes it in a fixed order of
// layers. `names` must be the same set for the whole marker, or the uniqueness is lost.
void CMarkerDxfExporter::WritePieceBlock(const PlotContentOptions& options, const CMarkerLayer& layer,
                                         const CPlacedPiece& piece, const CMarkerFile& file, CDxfOutput& out,
                                         std::set<std::string>& names) {
  const CMarkerStyle* style = file.FindStyle(piece.GetStyleNumber());
  CString size;
  if (style != nullptr) style->GetSizeName(piece.GetSizeNumber(), size);
  const std::string label = PieceLabel(piece, file);
  std::string name = label + "_" + size.GetString();
  // The same piece, set, side and size on two layers would share a name, and a reader
  // keeps one block per name.
  for (int k = 2; names.count(name) != 0; ++k) name = label + "_" + size.GetString() + "#" + std::to_string(k);
  names.insert(name);
  // Kept in writing order; WriteMarker makes one insert from each entry.
  m_blocks.push_back(name);
  m_anyPiece = true;
  // Overwritten by each piece, so the style text in the entities section names the style of the
  // last piece written.
  m_lastStyle = style != nullptr ? style->GetStyleName() : "";

  const PieceLists l = Collect(piece, options);
  const float s = m_scale;
  auto at = [s](const FPoint& p) { return FPoint{p.x * s, p.y * s}; };
  CDxfEntityWriter w(out);
  m_layer = 0;
  w.BlockStart(m_layer, name);

  m_layer = kLayerLabel;
  const DxfTextFormat labelFormat{1, 4};
  CString fabric;
  layer.GetName(fabric);
  const float cx = l.centre.x * s;
  // The label lines stand one marker unit apart around the centre, at +0.5, -0.5, -1.5 and -2.5.
  // The offsets are added before scaling, so the spacing grows with the text height `s`.
  w.Text(m_layer, {cx, (l.centre.y + 0.5f) * s}, s, 0, "PIECE NAME: " + label, labelFormat);
  w.Text(m_layer, {cx, (l.centre.y - 0.5f) * s}, s, 0, std::string("SIZE: ") + size.GetString(), labelFormat);
  w.Text(m_layer, {cx, (l.centre.y - 1.5f) * s}, s, 0, std::string("CATEGORY: ") + fabric.GetString(), labelFormat);
  if (!l.other.empty()) w.Text(m_layer, {cx, (l.centre.y - 2.5f) * s}, s, 0, "Other: " + l.other, labelFormat);

  m_layer = kLayerText;
  for (const CShape* text : l.texts) {
    const auto* r = static_cast<const uint8_t*>(text->GetGeomDataPtr());
    float p[2] = {};
    if (r == nullptr || text->GetPoints(p) < 1) continue;
    const char* value = reinterpret_cast<const char*>(r + TextRec::kText);
    // Position and height are scaled, the angle is not. The text is cut at kMaxText, where a full
    // field need not have a terminator.
    w.Text(m_layer, at({p[0], p[1]}), RecF32(r, TextRec::kHeight) * s, RecF32(r, TextRec::kAngle),
           std::string(value, strnlen(value, TextRec::kMaxText)));
  }

  // Reads m_layer when it is called, so the layer must be set before each group of calls.
  auto polyline = [&](const Points& points, bool closed) {
    w.PolylineStart(m_layer, closed);
    for (const FPoint& p : points) w.Vertex(m_layer, at(p));
    w.PolylineEnd(m_layer);
  };
  m_layer = kLayerOutline;
  const CPointArray& outline = piece.Outline();
  // The piece's own outline is the one polyline written closed; the collected lines below stay
  // open.
  polyline(Points(outline.GetData(), outline.GetData() + outline.GetSize()), true);
  m_layer = kLayerCut;
  for (const Points& p : l.cut) polyline(p, false);
  m_layer = kLayerGrain;
  w.Line(m_layer, at(l.grain[0]), at(l.grain[1]));
  m_layer = kLayerNet;
  for (const Points& p : l.net) polyline(p, false);
  m_layer = kLayerPoints;
  for (const FPoint& p : l.points) w.Point(m_layer, at(p));
  m_layer = kLayerInternalCut;
  for (const Points& p : l.internalCut) polyline(p, false);
  m_layer = kLayerDrawing;
  for (const Points& p : l.drawing) polyline(p, false);
  m_layer = kLayerNotch;
  for (const NotchLine& n : l.notches) w.Line(m_layer, at(n.a), at(n.b));
  w.BlockEnd();
}

// Starts with the state of an earlier run cleared, so one exporter can write several markers. The
// blocks come before the entities because the inserts and the style text use what the block pass
// has gathered.
void CMarkerDxfExporter::WriteMarker(const CMarkerFile& file, const PlotContentOptions& options, CDxfOutput& out) {
  PlotContentOptions o;
  CopyPlotContentOptions(options, o);
  m_blocks.clear();
  m_lastStyle.clear();
  m_anyPiece = false;
  CDxfEntityWriter w(out);
  w.SectionStart("HEADER");
  w.SectionEnd();
  w.SectionStart("BLOCKS");
  // Shared by all layers, since block names must be unique across the file.
  std::set<std::string> names;
  for (int i = 0; i < file.GetLayerCount(); ++i) {
    const CMarkerLayer* layer = file.GetLayer(i);
    if (layer == nullptr) continue;
    CPlacedPieceList pieces;
    // Layers are indexed from 0 here but numbered from 1 in the pieces, hence i + 1.
    layer->GetPieces().Select(CPlacedPiece::kCritLayer, i + 1, pieces, 1);
    for (int k = 0; k < pieces.GetCount(); ++k)
      if (const CPlacedPiece* piece = pieces.GetAt(k)) WritePieceBlock(o, *layer, *piece, file, out, names);
  }
  w.SectionEnd();
  // The texts and one insert per block are entities, so that a reader keeps them.
  w.SectionStart("ENTITIES");
  m_layer = 1;
  w.Text(m_layer, {0, 0}, 5.0, 0, "STYLE NAME: " + m_lastStyle);
  w.Text(m_layer, {0, 0}, 5.0, 0, "UNITS: METRIC");
  // Inserted without an offset: the block's points are already the scaled marker positions.
  for (const std::string& name : m_blocks) w.Insert(name, {0, 0});
  w.SectionEnd();
  out.Name(0, "EOF");
}

// The whole drawing is built in `out` before the path is touched. `error` is set only when saving
// fails, and may be null.
bool CMarkerDxfExporter::Export(const char* path, const CMarkerFile& file, const PlotContentOptions& options,
                                std::string* error) {
  CDxfOutput out;
  WriteMarker(file, options, out);
  if (out.Save(path)) return true;
  if (error != nullptr) *error = kCutFileError;
  return false;
}

}  // namespace markerfiles
