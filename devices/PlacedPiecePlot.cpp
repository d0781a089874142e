/*
 * Builds the plot groups piece by piece, with a fresh builder that owns the group and cuts shapes
 * to the region box on their way in. The simplified outline, grain line and label are made first
 * but held back. The shape pass then takes the piece's own shapes and only notes whether stitch
 * marks or other marks are wanted, since those are made afterwards, mostly through a scratch piece
 * shared by the whole run. Id lists hold positions in the group, so they are collected while
 * shapes are added and set at the end.
 */
#include "devices/PlacedPiecePlot.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "base/BoundBox.h"
#include "base/Containers.h"
#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "devices/PieceLabels.h"
#include "devices/PieceScratch.h"
#include "draw/FlattenShape.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "marker/PlotGeometry.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"
#include "pattern/PieceOutline.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"
#include "pattern/ShapeList.h"

namespace {

using plotscratch::CMarksPassScope;
using plotscratch::kStitchFlags;

// Only the value 1 counts as on. The simplified parts and the cut seam line are tested against 0
// instead, so a 2 would switch those on but not the seam line.
bool On(int16_t word) { return word == 1; }

// One placed piece's group as it is built.
class CPieceGroupBuilder {
 public:
  // The region pointer is kept, not its four values, so the box must outlive the builder.
  CPieceGroupBuilder(const CPlacedPiece& piece, const float* region)
      : m_group(std::make_unique<CShapeGroup>()), m_region(region) {
    m_group->m_id = piece.GetStyleNumber();
    m_group->m_name = piece.m_name;
    m_group->m_secondName = piece.m_secondName;
  }

  CShapeGroup& Group() { return *m_group; }
  std::unique_ptr<CShapeGroup> Release() { return std::move(m_group); }

  // Copies of the shape as they go into the group: the parts inside the region box,
  // or one whole copy without a region.
  std::vector<std::unique_ptr<CShape>> Copies(const CShape& shape) const {
    // The list stays empty when the cut leaves nothing, and a part that cannot be copied is left
    // out without stopping the others.
    std::vector<std::unique_ptr<CShape>> copies;
    if (m_region != nullptr) {
      CShapeList cut;
      ClipShapeToBox(shape, m_region, cut);
      for (int i = 0; i < cut.GetSize(); ++i) {
        auto copy = std::make_unique<CShape>();
        if (cut.GetAt(i) != nullptr && copy->CopyFrom(*cut.GetAt(i)) == 0) copies.push_back(std::move(copy));
      }
    } else {
      auto copy = std::make_unique<CShape>();
      if (copy->CopyFrom(shape) == 0) copies.push_back(std::move(copy));
    }
    return copies;
  }

  // Takes the shape into the group; the group's count after each copy goes to
  // `positions` when given.
  void Take(const CShape& shape, CIntArray* positions = nullptr) {
    for (std::unique_ptr<CShape>& copy : Copies(shape)) Add(std::move(copy), positions);
  }
  void Add(std::unique_ptr<CShape> shape, CIntArray* positions = nullptr) {
    m_group->AddShape(std::move(shape));
    // The count after adding is the new shape's position counted from 1: a seam line cut into two
    // parts in a group of 4 shapes records 5 and 6.
    if (positions != nullptr) positions->Add(m_group->GetShapeCount());
  }

  // A simplified shape (outline or grain line): the first polyline left after the cut,
  // or the shape itself without a region; null when nothing is left.
  std::unique_ptr<CShape> Simplified(std::unique_ptr<CShape> shape) const {
    if (shape == nullptr || m_region == nullptr) return shape;
    std::vector<std::unique_ptr<CShape>> parts = Copies(*shape);
    if (parts.empty()) return nullptr;
    return std::move(parts.front());
  }

  // True when the shape's box lies inside the region box (or there is none).
  bool InsideRegion(const CShape& shape) const {
    if (m_region == nullptr) return true;
    float b[4];
    // With a region, a shape that has no box counts as outside.
    if (!shape.GetBoundingBox(b)) return false;
    const CBoundBox region(m_region[0], m_region[1], m_region[2], m_region[3]);
    return region.ContainsPoint(FPoint{b[0], b[1]}, 0.001f) && region.ContainsPoint(FPoint{b[2], b[3]}, 0.001f);
  }

  // Shapes of the flattener's primitives from `first` on, each taken.
  void TakePrimitives(const CShapeFlattener& flattener, int first) {
    const CPrimitiveArray& primitives = flattener.GetPrimitives();
    for (int32_t i = first; i < primitives.GetCount(); ++i) {
      const COutputPrimitive& p = primitives[i];
      // A styled kind (100 and above) carries the plain geometry of its remainder.
      const int16_t kind = PrimitiveGeometryKind(p.kind);
      CShape shape;
      const int16_t two = 2;
      // A line takes its point count as second data, as a polyline does; the other kinds take the
      // primitive's own block.
      const void* second = kind == kGeomLine ? static_cast<const void*>(&two) : static_cast<const void*>(p.block);
      if (shape.SetGeometry(kind, p.values, second) != 0) continue;
      Take(shape);
    }
  }

 private:
  std::unique_ptr<CShapeGroup> m_group;
  const float* m_region;
};

std::unique_ptr<CShape> PolylineOf(const CPointArray& points) {
  // The count is handed over as a 16-bit value, so more than 32767 points give no shape rather
  // than a wrapped count.
  if (points.GetSize() < 2 || points.GetSize() > INT16_MAX) return nullptr;
  std::vector<float> xy;
  for (int i = 0; i < points.GetSize(); ++i) {
    xy.push_back(points[i].x);
    xy.push_back(points[i].y);
  }
  auto shape = std::make_unique<CShape>();
  const auto count = static_cast<int16_t>(points.GetSize());
  if (shape->SetGeometry(kGeomPolyline, xy.data(), &count) != 0) return nullptr;
  return shape;
}

// The notch copy's two flags cut down to the outlines it is plotted with; false when
// neither is left.
bool KeepNotch(CShape& copy, bool seamSide, bool netSide) {
  // The flags are changed in the shape's own data, so this must be given a copy, never the piece's
  // shape. With only netSide set, a mark with both arms keeps kArm1 and loses kArm2, and a mark
  // with kArm2 alone is dropped.
  auto* rec = static_cast<uint8_t*>(copy.GetGeomDataPtr());
  if (rec == nullptr) return false;
  if (!seamSide) RecSetI16(rec, Mark37Rec::kArm2, 0);
  if (!netSide) RecSetI16(rec, Mark37Rec::kArm1, 0);
  return RecI16(rec, Mark37Rec::kArm1) != 0 || RecI16(rec, Mark37Rec::kArm2) != 0;
}

}  // namespace

void CopyPlotContentOptions(const PlotContentOptions& source, PlotContentOptions& target) {
  int16_t in[31], out[31] = {};
  // The struct is handled as 31 words, so the indexes below depend on its field order. The target
  // is written only at the end, which lets source and target be the same object.
  std::memcpy(in, &source, sizeof in);
  for (int i = 0; i <= 6; ++i) out[i] = in[i];
  if (in[6] == 1)
    for (int i = 7; i <= 12; ++i) out[i] = in[i];
  for (int i = 13; i <= 17; ++i) out[i] = in[i];
  if (in[17] == 1)
    for (int i = 18; i <= 22; ++i) out[i] = in[i];
  out[23] = in[23];
  if (in[23] == 1) out[30] = in[30];
  std::memcpy(&target, out, sizeof out);
}

bool GetPlotRegionBox(const CPlacedPiece& piece, float fabricWidth, float box[4]) {
  const int16_t kind = piece.GetRegionKind();
  if (kind != 2 && kind != 3) return false;
  float b[4];
  piece.GetBoundingBox(b);
  // Half a centimetre of margin is left around the piece, but not past the fabric's start. On
  // fabric 150 wide, a kind 2 piece from y 100 to 160 gets 99.5 to 150; a kind 3 piece from -10 to
  // 40 gets 0 to 40.5.
  box[0] = std::max(b[0] - 0.5f, 0.0f);
  box[2] = b[2] + 0.5f;
  if (kind == 2) {
    box[1] = std::max(b[1] - 0.5f, 0.0f);
    box[3] = fabricWidth;
  } else {
    box[1] = 0;
    box[3] = std::min(b[3] + 0.5f, fabricWidth);
  }
  return true;
}

void BuildPlacedPieceGroups(const CMarkerFile& file, const PlotContentOptions& o, const CMarkerLayer* layer,
                            int32_t bed, float labelHeight, float extent[4], CShapeGroupList& out) {
  extent[0] = extent[1] = extent[2] = extent[3] = 0;
  if (layer == nullptr) return;
  CPlacedPieceList inside, outside;
  CLayerQueries(*layer).SplitPiecesByWidth(inside, outside, bed);
  plotscratch::CPieceScratch scratch;
  CShapeFlattener flattener;

  for (int index = 0; index < inside.GetCount(); ++index) {
    CPlacedPiece* piece = inside.GetAt(index);
    if (piece == nullptr) continue;
    float regionBox[4];
    const bool hasRegion = GetPlotRegionBox(*piece, layer->GetWidth(), regionBox);
    CPieceGroupBuilder g(*piece, hasRegion ? regionBox : nullptr);

    // Simplified outline, grain line and label.
    std::unique_ptr<CShape> outline, grain, label;
    if (o.simpleOutline != 0) outline = g.Simplified(PolylineOf(piece->Outline()));
    if (o.simpleGrainLine != 0) {
      std::vector<FPoint> buffer(static_cast<size_t>(std::max(piece->GetGrainLineCount(), 0)));
      piece->GetGrainLine(buffer.data());
      CPointArray points;
      points.SetData(static_cast<int>(buffer.size()), buffer.data());
      grain = g.Simplified(PolylineOf(points));
    }
    uint8_t record[TextRec::kSize] = {};
    if (o.simpleLabel != 0 && BuildPieceLabel(file, *piece, record) == 0) {
      // Height and angle must be in the record before the anchor is computed, because the anchor
      // depends on the size and turn of the text's box.
      RecSetF32(record, TextRec::kHeight, labelHeight);
      RecSetF32(record, TextRec::kAngle, PieceLabelAngle(*piece));
      FPoint centre;
      PieceLabelAnchor(*piece, record, &centre);
      const float anchor[2] = {centre.x, centre.y};
      label = std::make_unique<CShape>();
      if (label->SetGeometry(kGeomText, anchor, record) != 0) {
        label.reset();
      } else {
        label->m_colour = -1;
        // A label is not cut at the region's edge: it is plotted whole or left out.
        if (!g.InsideRegion(*label)) label.reset();
      }
    }

    // Which outlines the piece has.
    CPointArray seamPoints, netPoints;
    bool hasSeam = false, hasNet = false;
    // If the outlines cannot be built, both flags stay false: seam lines are then left out and net
    // lines can enter only as internal lines.
    if (BuildPieceOutlines(*piece, &seamPoints, &netPoints, -1, 0, nullptr) == 0) {
      hasSeam = seamPoints.GetSize() > 0;
      hasNet = netPoints.GetSize() > 0;
    }

    // The shape pass.
    CIntArray seamIds, netIds;
    bool stitch = false, marks = false;
    const CShape* attribute = nullptr;
    const bool seamWanted = On(o.seamLine) || o.cutSeamLine != 0;
    // The seam arm needs a seam outline. On a piece without one the net line stands in for the
    // seam line, so notchB keeps the net arm although only the seam line was asked for; notchC
    // covers the net line asked for itself.
    const bool notchA = On(o.seamLine) && hasSeam && (On(o.seamNotches) || On(o.cutSeamNotches));
    const bool notchB = On(o.seamLine) && !hasSeam && hasNet && (On(o.netNotches) || On(o.cutNetNotches));
    const bool notchC = On(o.netLine) && hasNet && (On(o.netNotches) || On(o.cutNetNotches));
    for (int i = 0; i < piece->GetShapeCount(); ++i) {
      const CShape* shape = piece->GetShape(i);
      if (shape == nullptr) continue;
      const int16_t link = shape->GetLinkKind();
      if (link == kLinkOutline) {
        if (seamWanted && hasSeam) g.Take(*shape, &seamIds);
        // A seam line ends here even when it is not wanted, so it never turns up among the
        // internal lines.
        continue;
      }
      if (link == kLinkAttach) {
        bool taken = true;
        // The net line replaces a missing seam line, yet its positions still go to the net list.
        // Taken as an internal line it goes into neither list.
        if (On(o.seamLine) && !hasSeam && hasNet) {
          g.Take(*shape, &netIds);
        } else if ((On(o.netLine) || On(o.cutNetLine)) && hasNet) {
          g.Take(*shape, &netIds);
        } else if (On(o.internalLines)) {
          g.Take(*shape);
        } else {
          taken = false;
        }
        if (taken && On(o.stitchLines) && (shape->GetFlags() & kStitchFlags) != 0) stitch = true;
        continue;
      }
      switch (shape->GetType()) {
        case kGeomText:
          if (On(o.texts)) g.Take(*shape);
          break;
        case kGeomPieceInfo:
          // Kept even when its text is not plotted, because the stitch flattening copies it too.
          attribute = shape;
          if (On(o.attributeText)) g.Take(*shape);
          break;
        case kGeomTwoArmMark:
          if (notchA || notchB || notchC) {
            for (std::unique_ptr<CShape>& copy : g.Copies(*shape))
              if (KeepNotch(*copy, notchA, notchB || notchC)) g.Add(std::move(copy));
          }
          break;
        case kGeomPoint:
        case kGeomSymbol:
        case kGeomFill:
        case kGeomDrawBlock:
          if (On(o.internalLines)) marks = true;
          break;
        default:
          if (On(o.internalLines)) g.Take(*shape);
          break;
      }
    }
    // Ordered before the simplified outline is added, so only the piece's own lines are chained.
    OrderOutlineIds(g.Group(), seamIds);
    OrderOutlineIds(g.Group(), netIds);
    if (outline) {
      g.Add(std::move(outline));
      // The simplified outline serves as the seam line only when no real one was taken: added as
      // the 7th shape, it makes the list {7}.
      if (seamIds.GetSize() == 0) seamIds.Add(g.Group().GetShapeCount());
    }

    // One Begin serves both steps below, so the marks are added beside the copies of the net
    // outline.
    if (stitch || marks) scratch.Begin();

    // Stitch marks along the net lines that carry them.
    if (stitch) {
      // When the net outline cannot be copied nothing is taken, and the piece is plotted without
      // stitch marks.
      scratch.FlattenStitchMarks(*piece, attribute, flattener, [&g](const CShapeFlattener& f) {
        g.TakePrimitives(f, 1);  // the first primitive is the net line itself
      });
    }

    // Point marks, symbols, drawing blocks and fills.
    if (marks) {
      CMarksPassScope scope;
      for (int i = 0; i < piece->GetShapeCount(); ++i) {
        const CShape* shape = piece->GetShape(i);
        if (shape == nullptr) continue;
        const int16_t type = shape->GetType();
        if (type == kGeomFill) {
          // Each fill line becomes a shape of its own and is cut to the region separately, without
          // the scratch piece.
          plotscratch::ForEachFillLine(*shape, [&g](const float line[4]) {
            CShape item;
            const int16_t two = 2;
            if (item.SetGeometry(kGeomLine, line, &two) == 0) g.Take(item);
          });
          continue;
        }
        if (scratch.FlattenMark(*shape, flattener)) g.TakePrimitives(flattener, 0);
      }
    }

    // Grain line and label were already cut or tested against the region, so they are added
    // directly. Coming last, they do not shift the recorded positions.
    if (grain) g.Add(std::move(grain));
    if (label) g.Add(std::move(label));

    CShapeGroup& group = g.Group();
    if (group.GetShapeCount() == 0) continue;
    group.m_autoUpdate = 1;
    // The box must be current before the extent reads it. As the extent starts at 0, it always
    // includes the origin: a single group from x 20 to 80 gives 0 to 80.
    group.RecalcBoundingBox();
    extent[0] = std::min(extent[0], group.m_box.xmin);
    extent[1] = std::min(extent[1], group.m_box.ymin);
    extent[2] = std::max(extent[2], group.m_box.xmax);
    extent[3] = std::max(extent[3], group.m_box.ymax);
    group.SetIdList(1, netIds);
    group.SetIdList(2, seamIds);
    // Release empties the builder, so the id lists have to be set before it.
    out.Add(g.Release());
  }
}
