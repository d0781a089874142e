/*
 * Turns the current marker layer into shape groups and paints them. The beds are laid one after
 * another along x, the fabric's width running along y; each bed that is kept brings its placed
 * pieces, a fabric outline and, if asked for, its length marks, and an information table may close
 * the drawing. Piece-info shapes are painted against a pattern document, so the file's styles are
 * first copied into temporary documents, found again by style number and size name. The painter
 * borrows these documents only while the drawing runs and has to be given back its own before they
 * are freed.
 */
#include "devices/WholeMarker.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "base/Containers.h"
#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "devices/MarkerInfo.h"
#include "devices/PlacedPiecePlot.h"
#include "draw/DevicePainter.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "marker/StylePiece.h"
#include "pattern/PatternData.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"

namespace {

// Below this a bed's pieces reach nowhere along the fabric, and the bed is left out.
constexpr float kLeastBedReach = 1.0f;
constexpr float kLabelHeight = 1.0f;
constexpr float kRowHeight = 1.0f;

// The shape makers return null when SetGeometry refuses the data; the group then simply goes
// without that shape.
void AddShape(CShapeGroup& group, std::unique_ptr<CShape> shape) {
  if (shape != nullptr) group.AddShape(std::move(shape));
}

// The length marks of bed `bed` (kind equal to the bed number) that lie on its used
// length `length`.
void BuildLengthMarkGroup(const CMarkerLayer& layer, int32_t bed, float length, CShapeGroup& group) {
  const float width = layer.GetWidth();
  const bool parallelogram = layer.GetFabricShape() != 0;
  const float skew = layer.Beds().GetSkewOffset();
  const float angle = parallelogram ? layer.GetSkewAngle() + 180.0f : -90.0f;
  for (int i = 1; i <= layer.GetLengthMarkCount(); ++i) {
    int32_t kind = 0;
    float p = 0;
    CString first, second;
    // Marks are numbered from 1; a non-zero result means that this one could not be had, and it is
    // passed over.
    if (layer.GetLengthMark(i, &kind, &p, &first, &second) != 0) continue;
    // With a used length of 100, a mark at 99.5 is kept and one at 100 is not. The negated
    // comparison also drops a position that is not a number.
    if (kind != bed || !(length >= p + 0.01f)) continue;
    AddShape(group, MakePlotLine(p, 0, parallelogram ? p + skew : p, width));
    // The middle of the mark's line, which slants with the fabric: with p 10 and skew 4 it is 12,
    // and the two texts stand at 11 and 13, on either side of the line at half width.
    const float x = parallelogram ? skew / 2 + p : p;
    if (!first.IsEmpty()) AddShape(group, MakePlotText(first.GetString(), x - 1, width / 2, angle, 1.0f));
    if (!second.IsEmpty()) AddShape(group, MakePlotText(second.GetString(), x + 1, width / 2, angle, 1.0f));
  }
}

// Hands the painter a pattern document for the span of a drawing and gives it back
// the one it had, so that it never keeps a document that is freed after the drawing.
class CPainterPatternScope {
 public:
  explicit CPainterPatternScope(CDevicePainter& painter) : m_painter(painter), m_saved(painter.GetPatternData()) {}
  ~CPainterPatternScope() { m_painter.SetPatternData(m_saved); }
  CPainterPatternScope(const CPainterPatternScope&) = delete;
  CPainterPatternScope& operator=(const CPainterPatternScope&) = delete;

 private:
  CDevicePainter& m_painter;
  CPatternData* m_saved;
};

// Extents are least x, least y, greatest x, greatest y, in this order throughout.
void GrowExtent(float extent[4], const float e[4]) {
  extent[0] = std::min(extent[0], e[0]);
  extent[1] = std::min(extent[1], e[1]);
  extent[2] = std::max(extent[2], e[2]);
  extent[3] = std::max(extent[3], e[3]);
}

// Copies every group of `from` into `to` and empties `from`.
void TakeGroups(CShapeGroupList& from, CShapeGroupList& to) {
  for (int i = 0; i < from.GetSize(); ++i) {
    auto copy = std::make_unique<CShapeGroup>();
    copy->CopyFrom(*from.GetAt(i));
    to.Add(std::move(copy));
  }
  from.DeleteAll();
}

}  // namespace

// m_documents and m_numbers run in parallel: a null style is left out of both, so one index means
// the same style in each. The documents are held by pointer, so their addresses survive the growth
// of the vector.
CStyleDocuments::CStyleDocuments(const CMarkerFile& file) {
  for (int i = 0; i < file.GetStyleCount(); ++i) {
    const CMarkerStyle* style = file.GetStyle(i);
    if (style == nullptr) continue;
    m_documents.push_back(std::make_unique<CPatternData>());
    m_numbers.push_back(style->GetStyleNumber());
    Fill(*style, *m_documents.back());
  }
}

// Gives the entry's id, not its position in the table; 0 means not found, and of equal names the
// first one counts.
int32_t CStyleDocuments::FindEntry(const CPatternData& document, const CString& name) {
  for (int position = 1; position <= document.GetPieceTable().GetPieceCount(); ++position) {
    CString entry;
    if (document.GetPieceTable().GetPieceNameAt(position, entry) == 0 && entry == name) return document.GetPieceTable().GetPieceIdAt(position);
  }
  return 0;
}

// The document's table entries are the style's sizes. Each style piece goes into the entry whose
// name equals its m_name, on the layer of its piece number plus 1.
void CStyleDocuments::Fill(const CMarkerStyle& style, CPatternData& d) {
  char name[CMarkerStyle::kNameSize];
  style.GetStyleName(name);
  PatternDesignInfo& info = d.GetDesignInfo();
  std::memset(info.m_styleName, 0, sizeof info.m_styleName);
  // At most one byte less than the field is copied into the zeroed field, so a name that is too
  // long is cut but stays terminated.
  std::memcpy(info.m_styleName, name, std::min(sizeof info.m_styleName - 1, std::strlen(name)));
  d.EnableJournal(false);
  d.SetAutoAttach(0);  // no point-table bookkeeping for these copies
  // The sizes have to be in the table before the passes below, which look their entries up by
  // name.
  for (int j = 1; j <= style.GetSizeCount(); ++j) {
    CString sizeName;
    style.GetSizeName(j, sizeName);
    d.AddPiece(sizeName.GetString());
  }

  // The piece-info shapes go in first because they keep their own ids. The second pass numbers
  // everything else from the highest of these on: after infos 3 and 7 the next element asks for 8,
  // so no info's id is taken.
  int32_t highest = 0;
  for (int i = 0; i < style.GetPieceCount(); ++i) {
    const CStylePiece* piece = style.GetPiece(i);
    if (piece == nullptr) continue;
    const int32_t entry = FindEntry(d, piece->m_name);
    if (entry == 0) continue;
    for (int s = 0; s < piece->GetShapeCount(); ++s) {
      const CShape* shape = piece->GetShape(s);
      if (shape == nullptr || shape->GetType() != kGeomPieceInfo) continue;
      d.AddElement(entry, piece->GetKey().GetPieceNumber() + 1, shape->m_id, *shape);
      highest = std::max(highest, shape->m_id);
      // Only the first piece-info shape of a piece is taken.
      break;
    }
  }

  for (int i = 0; i < style.GetPieceCount(); ++i) {
    const CStylePiece* piece = style.GetPiece(i);
    if (piece == nullptr) continue;
    const int32_t entry = FindEntry(d, piece->m_name);
    if (entry == 0) continue;
    const int32_t layer = piece->GetKey().GetPieceNumber() + 1;
    for (int which = 1; which <= 2; ++which) {
      CIntArray ids, copied;
      piece->GetIdList(which, ids);
      for (int k = 0; k < ids.GetSize(); ++k) {
        // List entries are shape numbers from 1 whose sign carries meaning: -5 is the shape at
        // index 4, and if its copy gets number 12, the new list holds -12.
        const int32_t e = ids.GetAt(k);
        const CShape* shape = piece->GetShape(std::abs(e) - 1);
        if (shape == nullptr) continue;
        const int32_t id = d.AddElement(entry, layer, ++highest, *shape);
        const int32_t number = GetElementIdNumber(id);
        copied.Add(e < 1 ? -number : number);
      }
      // Set after all elements of the list are added, since it refers to their new numbers; shapes
      // that were null are missing from it.
      d.SetLayerPieceList(entry, layer, static_cast<int16_t>(which), copied);
    }
  }
}

CStyleDocuments::~CStyleDocuments() = default;

// The document stays owned by this object, so the pointer is good only as long as it lives; null
// when no style has the number.
CPatternData* CStyleDocuments::FindDocument(int32_t styleNumber) const {
  for (size_t k = 0; k < m_numbers.size(); ++k) {
    if (m_numbers[k] == styleNumber) return m_documents[k].get();
  }
  return nullptr;
}

std::unique_ptr<CShape> MakePlotLine(float x0, float y0, float x1, float y1) {
  auto shape = std::make_unique<CShape>();
  const float p[4] = {x0, y0, x1, y1};
  const int16_t two = 2;
  if (shape->SetGeometry(kGeomLine, p, &two) != 0) return nullptr;
  return shape;
}

std::unique_ptr<CShape> MakePlotText(std::string_view text, float x, float y, float angle, float height) {
  uint8_t record[TextRec::kSize] = {};
  RecSetI16(record, TextRec::kSetMarker, 1);
  RecSetI16(record, TextRec::kQuarterTurn, 0);
  RecSetI16(record, TextRec::kHAlign, 2);
  RecSetI16(record, TextRec::kVAlign, 2);
  RecSetF32(record, TextRec::kAngle, angle);
  RecSetF32(record, TextRec::kAngle2, 0);
  RecSetF32(record, TextRec::kHeight, height);
  // A text longer than kMaxText is cut; after a shorter one the zeroed record leaves zeros.
  std::memcpy(record + TextRec::kText, text.data(), std::min(text.size(), TextRec::kMaxText));
  auto shape = std::make_unique<CShape>();
  const float anchor[2] = {x, y};
  if (shape->SetGeometry(kGeomText, anchor, record) != 0) return nullptr;
  return shape;
}

// Four separate lines round the fabric, the edge at y = width shifted by the skew. Length 10,
// width 5 and skew 2 give the corners (0,0), (10,0), (12,5) and (2,5); without the parallelogram
// the skew is ignored.
void BuildFabricOutlineGroup(float length, float width, bool parallelogram, float skewOffset, CShapeGroup& group) {
  const float k = parallelogram ? skewOffset : 0.0f;
  AddShape(group, MakePlotLine(0, 0, length, 0));
  AddShape(group, MakePlotLine(length, 0, length + k, width));
  AddShape(group, MakePlotLine(length + k, width, k, width));
  AddShape(group, MakePlotLine(k, width, 0, 0));
}

// When there is no layer or no piece inside the width, it returns false before touching `extent`
// and `out`; the later false leaves `out` empty. The caller therefore has to look at the result
// before using either.
bool BuildWholeMarkerGroups(CMarkerFile& file, const char* fileText, int16_t layout,
                            const PlotContentOptions& options, int32_t bedSelection, float extent[4],
                            CShapeGroupList& out) {
  CMarkerLayer* layer = file.GetCurrentLayer();
  if (layer == nullptr) return false;
  CPlacedPieceList inside, outside;
  CLayerQueries(*layer).SplitPiecesByWidth(inside, outside, bedSelection);
  if (inside.GetCount() == 0) return false;

  const bool parallelogram = layer->GetFabricShape() != 0;
  const float skew = layer->Beds().GetSkewOffset();
  const float width = layer->GetWidth();

  out.DeleteAll();
  extent[0] = extent[1] = extent[2] = extent[3] = 0;
  PlotContentOptions o;
  CopyPlotContentOptions(options, o);

  // Where the next bed starts along the fabric; still 0 as long as no bed has been placed.
  float x = 0;
  CShapeGroupList bedGroups;
  for (int32_t bed = 1; bed <= layer->GetBedCount(); ++bed) {
    CPlacedPieceList onBed;
    // This only tests whether the bed has a piece inside the width; the groups are then built from
    // the layer and the bed number, not from onBed.
    if (inside.Select(CPlacedPiece::kCritBed, bed, onBed, 1) == 0) continue;
    float e[4];
    BuildPlacedPieceGroups(file, o, layer, bed, kLabelHeight, e, bedGroups);
    // A bed whose pieces all lie left of x = 1 takes no room; its groups are dropped
    // so that they are not drawn with the next bed.
    if (e[2] < kLeastBedReach) {
      bedGroups.DeleteAll();
      continue;
    }
    const float length = layer->Beds().GetBedsLength(1, &bed);
    auto frame = std::make_unique<CShapeGroup>();
    BuildFabricOutlineGroup(length, width, parallelogram, skew, *frame);
    std::unique_ptr<CShapeGroup> marks;
    if (o.lengthMarks == 1) {
      marks = std::make_unique<CShapeGroup>();
      BuildLengthMarkGroup(*layer, bed, length, *marks);
    }
    // The first bed kept stays at the origin, even when beds before it were left out; later ones
    // are shifted by x.
    if (x < 0.01f) {
      TakeGroups(bedGroups, out);
      GrowExtent(extent, e);
      x = length;
    } else {
      bedGroups.MoveAll(FPoint{0, 0}, FPoint{x, 0});
      TakeGroups(bedGroups, out);
      extent[1] = std::min(extent[1], e[1]);
      // The right side counts the bed's full length, not just the reach of its pieces: a bed of
      // length 50 placed at 100 reaches 150.
      extent[2] = std::max(extent[2], x + length);
      extent[3] = std::max(extent[3], e[3]);
      // Outline and marks were built from x = 0 like the pieces, so they need the same shift to
      // stay in line with them.
      frame->Move(FPoint{0, 0}, FPoint{x, 0});
      if (marks) marks->Move(FPoint{0, 0}, FPoint{x, 0});
      x = x - e[0] + length;
    }
    out.Add(std::move(frame));
    if (marks) out.Add(std::move(marks));
  }
  // A bed that is kept reaches at least kLeastBedReach, so a smaller value here means that every
  // bed was left out.
  if (extent[2] < kLeastBedReach) {
    out.DeleteAll();
    return false;
  }

  // Layout 1 gives the table the line y = width, from 0 to the right end; layout 2 the line at the
  // far end, from y = width to 0. Other layouts have no table.
  if (layout == 1 || layout == 2) {
    CStringArray lines;
    BuildMarkerInfoLines(&file, fileText, layer, 0, lines);
    auto table = std::make_unique<CShapeGroup>();
    // The table spans the whole drawing, every bed of it.
    const float used = layer->Beds().GetUsedLength();
    float box[4];
    float limit;
    if (layout == 1) {
      const float right = parallelogram ? used + skew : extent[2];
      box[0] = 0;
      box[1] = width;
      box[2] = right;
      box[3] = width;
      limit = std::max(used + skew, extent[2]);
    } else {
      const float left = parallelogram ? x + skew : x;
      box[0] = left;
      box[1] = width;
      box[2] = left;
      box[3] = 0;
      limit = std::max(width, extent[3]);
    }
    // Converting a float beyond the range of int16_t is undefined, hence the clamp first: 120.9
    // becomes 120 and 40000 becomes 32767.
    const auto rowLimit = static_cast<int16_t>(std::clamp(std::trunc(limit), 0.0f, 32767.0f));
    BuildInfoTable(lines, layout, kRowHeight, rowLimit, box, *table);
    out.Add(std::move(table));
  }
  return true;
}

void DrawWholeMarker(CDevicePainter& painter, CMarkerFile& file, const char* fileText, int16_t layout,
                     const PlotContentOptions& options, int32_t bedSelection, int16_t colorCode, float extent[4]) {
  CShapeGroupList groups;
  if (!BuildWholeMarkerGroups(file, fileText, layout, options, bedSelection, extent, groups)) return;
  const CStyleDocuments documents(file);

  // Declared after `documents` and so destroyed before it: the painter has its own document back
  // when these are freed.
  CPainterPatternScope scope(painter);
  for (int g = 0; g < groups.GetSize(); ++g) {
    CShapeGroup* group = groups.GetAt(g);
    for (int s = 0; s < group->GetShapeCount(); ++s) {
      CShape* shape = group->GetShape(s);
      if (shape == nullptr) continue;
      if (shape->GetType() != kGeomPieceInfo) {
        painter.DrawShape(shape, colorCode, nullptr);
        continue;
      }
      for (int k = 0; k < documents.GetCount(); ++k) {
        // A group's m_id is its style number here; a piece-info shape whose style has no document
        // is not drawn.
        if (documents.GetStyleNumber(k) != group->m_id) continue;
        CPatternData* document = documents.GetDocument(k);
        const int32_t entry = CStyleDocuments::FindEntry(*document, group->m_name);
        // The size comes from the group's name; when the document has no such entry, its current
        // piece stands in. Size and document are both set before the shape is drawn, as they
        // change from group to group.
        g_drawState.SetCurrentSize(static_cast<int16_t>(entry != 0 ? entry : document->GetPieceTable().GetCurrentPiece()));
        painter.SetPatternData(document);
        painter.DrawShape(shape, colorCode, nullptr);
      }
    }
  }
}
