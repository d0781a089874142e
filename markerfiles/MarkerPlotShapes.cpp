/*
 * Turns the placed pieces of one marker layer into groups of shapes for plotting and for printing.
 * Both builders copy the options, hand the copy to a BedDrawing and let it draw either one bed in
 * place or the beds with pieces end to end. That drawing leaves behind the measures the table is
 * placed by (extent, last and offset), so the table has to come after the beds. When no bed is
 * drawn, a builder returns before any table, rulers or grid. Prints then add the rulers and the
 * placement grid, which CGridFamily walks repeat by repeat and cuts to the fabric outline.
 */
#include "markerfiles/MarkerPlotShapes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "devices/MarkerInfo.h"
#include "devices/PlacedPiecePlot.h"
#include "devices/WholeMarker.h"
#include "marker/LayerParts.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "markerfiles/PlotRulers.h"
#include "nesting/MarkerGeometry.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"

namespace markerfiles {

namespace {

void AddLine(CShapeGroup& group, float x1, float y1, float x2, float y2) {
  // A null result adds nothing, so a group's shape count counts real shapes only; AddText keeps
  // the same rule, and AppendIfFilled relies on it.
  if (auto shape = MakePlotLine(x1, y1, x2, y2)) group.AddShape(std::move(shape));
}

void AddText(CShapeGroup& group, const CString& text, float x, float y, float angle, float height) {
  if (auto shape = MakePlotText(text.GetString(), x, y, angle, height)) group.AddShape(std::move(shape));
}

// Groups with no shape are dropped at once: the commands count on every group drawing.
void AppendIfFilled(CShapeGroupList& out, std::unique_ptr<CShapeGroup> group) {
  if (group->GetShapeCount() > 0) out.Add(std::move(group));
}

// Grows the box to cover e and never shrinks it. A box that starts as four zeros therefore keeps
// the origin inside: widened by (10, 5, 40, 30) it becomes (0, 0, 40, 30).
void Widen(float box[4], const float e[4]) {
  box[0] = std::min(box[0], e[0]);
  box[1] = std::min(box[1], e[1]);
  box[2] = std::max(box[2], e[2]);
  box[3] = std::max(box[3], e[3]);
}

enum class Layout { kOneBed, kAllBeds, kSingleBed };

// What both builders share: the pieces, frames and length marks of the layer's beds,
// and what the table and rulers are placed by.
struct BedDrawing {
  // The file, options and layer are held by reference, so each builder declares its options copy
  // before this object and keeps it for the whole call.
  const CMarkerFile& file;
  const PlotContentOptions& options;  // already copied through CopyPlotContentOptions
  CMarkerLayer& layer;
  float height;
  int32_t groupId;

  float width = 0, skew = 0, angle = 0;
  bool parallelogram = false;
  float extent[4] = {0, 0, 0, 0};  // of everything drawn
  // Set by DrawOne and DrawAll; the builders read last[3] so that a piece reaching above the
  // fabric width pushes the table up with it.
  float last[4] = {0, 0, 0, 0};    // of the last bed's pieces, before any move
  float offset = 0;                // where a next bed would start

  BedDrawing(const CMarkerFile& f, const PlotContentOptions& o, CMarkerLayer& l, float h, int32_t id)
      : file(f), options(o), layer(l), height(h), groupId(id) {
    width = layer.GetWidth();
    parallelogram = layer.GetFabricShape() == 1;
    skew = layer.Beds().GetSkewOffset();
    angle = layer.GetSkewAngle();
  }

  // Zero on a rectangular fabric even when the layer holds a skew offset, so callers can add it
  // without asking for the shape first.
  float Skew() const { return parallelogram ? skew : 0.0f; }
  float BedLength(int32_t bed) const { return layer.Beds().GetBedsLength(1, &bed); }

  std::unique_ptr<CShapeGroup> NewGroup() const {
    auto group = std::make_unique<CShapeGroup>();
    group->m_id = groupId;
    return group;
  }

  std::unique_ptr<CShapeGroup> Frame(float length) const {
    auto group = NewGroup();
    BuildFabricOutlineGroup(length, width, parallelogram, skew, *group);
    return group;
  }

  // The marks of `bed` (any bed when `bed` is 0) that lie before the bed's end.
  std::unique_ptr<CShapeGroup> LengthMarks(int32_t bed, float length) const {
    auto group = NewGroup();
    if (options.lengthMarks != 1) return group;
    const float textAngle = parallelogram ? angle + 180.0f : -90.0f;
    const float h = Skew();
    for (int i = 1; i <= layer.GetLengthMarkCount(); ++i) {
      int32_t markBed = 0;
      float p = 0;
      CString first, second;
      if (layer.GetLengthMark(i, &markBed, &p, &first, &second) != 0) continue;
      // A mark must lie at least 0.01 before the end: on a bed of length 100, one at 99.9 is drawn
      // and one at 100 is not. The negated comparison also drops a position that is not a number.
      if ((bed != 0 && markBed != bed) || !(length >= p + 0.01f)) continue;
      AddLine(*group, p, 0, p + h, width);
      // The middle of the slanted line: with p = 50 and a skew of 20 the line runs from x = 50 to
      // x = 70 and the texts are centred about x = 60, one text height to either side.
      const float x = h / 2 + p;
      if (!first.IsEmpty()) AddText(*group, first, x - height, width / 2, textAngle, height);
      if (!second.IsEmpty()) AddText(*group, second, x + height, width / 2, textAngle, height);
    }
    return group;
  }

  // One bed at its own place: bed 1 of a layer of one bed with every length mark, or
  // bed n of several with its own.
  bool DrawOne(int32_t bed, bool everyMark, CShapeGroupList& out) {
    CPlacedPieceList inside, outside, onBed;
    CLayerQueries(layer).SplitPiecesByWidth(inside, outside, bed);
    // Both tests come before anything is added, so a bed without pieces leaves the output list as
    // it was and the caller stops there.
    if (inside.GetCount() == 0 || inside.Select(CPlacedPiece::kCritBed, bed, onBed, 1) == 0) return false;
    BuildPlacedPieceGroups(file, options, &layer, bed, height, last, out);
    Widen(extent, last);
    const float length = BedLength(bed);
    out.Add(Frame(length));
    AppendIfFilled(out, LengthMarks(everyMark ? 0 : bed, length));
    offset = length;
    return true;
  }

  // Every bed with pieces, one after the other along x; a bed without pieces takes no
  // room, and a piece reaching below x = 0 pushes the next bed on by its overhang.
  bool DrawAll(CShapeGroupList& out) {
    CPlacedPieceList inside, outside;
    CLayerQueries(layer).SplitPiecesByWidth(inside, outside, 0);
    if (inside.GetCount() == 0) return false;
    float s = 0;
    // Each bed's piece groups are built here first, because MoveAll shifts a whole list: built
    // straight into the output, the beds already placed would move again.
    CShapeGroupList scratch;
    for (int32_t bed = 1; bed <= layer.GetBedCount(); ++bed) {
      CPlacedPieceList onBed;
      if (inside.Select(CPlacedPiece::kCritBed, bed, onBed, 1) == 0) continue;
      // Filled by BuildPlacedPieceGroups in the bed's own coordinates and not shifted along with
      // the groups, so the sums below add s themselves.
      float e[4];
      BuildPlacedPieceGroups(file, options, &layer, bed, height, e, scratch);
      const float length = BedLength(bed);
      const bool moved = s >= 0.01f;
      // For a shifted bed the right edge of the extent comes from the bed's length and not from
      // its pieces, and the left edge stays as it was. A bed drawn at the start widens the extent
      // by its pieces' box alone.
      if (moved) {
        scratch.MoveAll(FPoint{0, 0}, FPoint{s, 0});
        extent[1] = std::min(extent[1], e[1]);
        extent[2] = std::max(extent[2], s + length);
        extent[3] = std::max(extent[3], e[3]);
      } else {
        Widen(extent, e);
      }
      for (int i = 0; i < scratch.GetSize(); ++i) {
        if (scratch.GetAt(i)->GetShapeCount() == 0) continue;
        // The output list gets its own copies, since scratch is emptied for the next bed.
        auto copy = std::make_unique<CShapeGroup>();
        copy->CopyFrom(*scratch.GetAt(i));
        out.Add(std::move(copy));
      }
      scratch.DeleteAll();
      auto frame = Frame(length);
      auto marks = LengthMarks(bed, length);
      if (moved) {
        frame->Move(FPoint{0, 0}, FPoint{s, 0});
        marks->Move(FPoint{0, 0}, FPoint{s, 0});
      }
      out.Add(std::move(frame));
      AppendIfFilled(out, std::move(marks));
      std::copy(e, e + 4, last);
      // With a first bed of length 300, the second starts at 300; if that one is 200 long and its
      // pieces reach to x = -5, the next starts at 300 + 5 + 200 = 505. The first bed's own
      // overhang is not added.
      s = moved ? s - e[0] + length : length;
    }
    offset = s;
    return true;
  }

  void AppendTable(const char* path, int16_t layout, int32_t bed, float rowHeight, int16_t rowLimit,
                   const float box[4], CShapeGroupList& out) const {
    CStringArray lines;
    BuildMarkerInfoLines(&file, path, &layer, bed, lines);
    auto group = NewGroup();
    BuildInfoTable(lines, layout, rowHeight, rowLimit, box, *group);
    AppendIfFilled(out, std::move(group));
  }
};

// The positions of one family's lines within a repeat: 0, then the running sums.
std::vector<float> RepeatOffsets(const float* spacings, int32_t count) {
  // Needs a count of at least 1. Spacings 3, 4, 5 give the positions 0, 3, 7: the last spacing is
  // not read, as the next repeat's start comes from the repeat length.
  std::vector<float> c(static_cast<size_t>(count), 0.0f);
  for (int32_t i = 1; i < count; ++i) c[static_cast<size_t>(i)] = c[static_cast<size_t>(i) - 1] + spacings[i - 1];
  return c;
}

// Draws one family of grid lines into a group. It keeps only pointers to the outline and the
// offsets, so both must outlive the Draw call. Points 1 and 2 of the outline are taken as the left
// side, 0 and 3 as the right, with 2 and 3 on the upper edge.
class CGridFamily {
 public:
  CGridFamily(const FPoint fabric[5], float width, CShapeGroup& group) : m_fabric(fabric), m_group(group) {
    m_left = std::min(fabric[1].x, fabric[2].x);
    m_right = std::max(fabric[0].x, fabric[3].x);
    m_top = std::max(fabric[2].y, fabric[3].y);
    m_width = width;
  }

  void Draw(int16_t mode, float angle, float origin, float repeat, const std::vector<float>& c) {
    m_origin = origin;
    m_repeat = repeat;
    m_c = &c;
    // Handled before the repeat is tested, because DrawAlong copes with a zero repeat by drawing
    // its offsets once.
    if (mode == 1) {
      DrawAlong();
      return;
    }
    // How far a line moves along x between the lower and upper edge. Mode 2 goes straight across;
    // otherwise a width of 150 at 45 degrees gives a shift of about 150.
    m_slant = mode == 2 ? 0.0f : m_width / std::tan(angle * 0.017453292f);
    // Without a positive repeat the walks would never leave their first line.
    if (!(repeat > 0)) return;
    WalkLeft();
    WalkRight();
  }

 private:
  float Base(int64_t j) const { return m_origin + static_cast<float>(j) * m_repeat; }
  float Line(int64_t j, size_t i) const { return Base(j) + (*m_c)[i]; }
  bool WhollyLeft(float x) const { return std::max(x, x + m_slant) <= m_left; }
  bool StrictlyLeft(float x) const { return std::max(x, x + m_slant) < m_left; }
  bool WhollyRight(float x) const { return std::min(x, x + m_slant) >= m_right; }
  // Compares each end with its own right corner, so on a skewed fabric a line parallel to the end
  // edge counts as reaching it; 0.001 absorbs rounding.
  bool AtRightEdge(float x) const {
    return x - m_fabric[0].x >= -0.001f && (x + m_slant) - m_fabric[3].x >= -0.001f;
  }
  // One end at or past its left corner is enough, since a slanted line may start left of the
  // fabric and still cross it.
  bool Reaches(float x) const { return m_fabric[1].x <= x || m_fabric[2].x <= x + m_slant; }

  void Cut(FPoint a, FPoint b) {
    FPoint segment[2] = {a, b};
    // The segment is cut in place, so its ends are read only after the call, and a result other
    // than 1 draws nothing.
    if (nesting::ClipSegmentToFabric(m_fabric, 5, segment) == 1)
      AddLine(m_group, segment[0].x, segment[0].y, segment[1].x, segment[1].y);
  }
  void Across(float x) { Cut(FPoint{x, m_fabric[1].y}, FPoint{x + m_slant, m_fabric[2].y}); }

  void SubLines(int64_t j, bool toRightEdge) {
    // Starts at 1 because offset 0 is the repeat's base line, which the walks draw themselves
    // through Across. The early return stops at the first line on the right edge, as the later
    // offsets lie further on when the spacings are positive.
    for (size_t i = 1; i < m_c->size(); ++i) {
      const float x = Line(j, i);
      if (toRightEdge && AtRightEdge(x)) return;
      Across(x);
    }
  }

  // Lines along the length, from the repeat that holds the lower selvedge: stripes
  // below the origin are on the fabric as well.
  void DrawAlong() {
    // With origin 10 and repeat 4, ceil(2.5) = 3 makes the first repeat -3, whose base is 10 - 12
    // = -2, at or below y = 0. Starting at 0 would leave the fabric under y = 10 without stripes.
    const int64_t first = m_repeat > 0 ? -static_cast<int64_t>(std::ceil(m_origin / m_repeat)) : 0;
    for (int64_t j = first; static_cast<float>(j) * m_repeat < m_top; ++j) {
      for (size_t i = 0; i < m_c->size(); ++i) {
        const float y = Line(j, i);
        Cut(FPoint{m_left, y}, FPoint{m_right, y});
      }
      // Without a positive repeat the loop condition would hold for every j, so one pass over the
      // offsets is all there is.
      if (!(m_repeat > 0)) return;
    }
  }

  // The repeats before the origin, from repeat -1 leftward, until one lies left of the
  // fabric: that one's sub-lines may still fall on it.
  void WalkLeft() {
    // Repeat 0 belongs to WalkRight, so no repeat is drawn by both walks.
    int64_t j = -1;
    if (WhollyLeft(Base(j))) {
      SubLines(j, false);
      return;
    }
    for (;;) {
      const float x = Base(j);
      if (WhollyLeft(x) || AtRightEdge(x)) return;
      if (!Reaches(x)) {
        --j;
        continue;
      }
      Across(x);
      SubLines(j, true);
      --j;
      if (StrictlyLeft(Base(j))) {
        SubLines(j, false);
        return;
      }
    }
  }

  void WalkRight() {
    for (int64_t j = 0;; ++j) {
      const float x = Base(j);
      // The loop has no bound of its own: it ends here because Draw lets only a positive repeat
      // through, so the base keeps moving right.
      if (WhollyRight(x) || AtRightEdge(x)) return;
      if (!Reaches(x)) continue;
      Across(x);
      SubLines(j, true);
    }
  }

  const FPoint* m_fabric;
  CShapeGroup& m_group;
  float m_left = 0, m_right = 0, m_top = 0, m_width = 0;
  float m_origin = 0, m_repeat = 0, m_slant = 0;
  const std::vector<float>* m_c = nullptr;
};

}  // namespace

void BuildMarkerPlotShapes(const CMarkerFile& file, const char* path, int16_t layout,
                           const PlotContentOptions& options, CMarkerLayer* layer, int16_t rowLimit,
                           CShapeGroupList& out, float extent[4]) {
  // Tested before the list is emptied, which is what keeps the caller's list and extent untouched
  // for a null layer.
  if (layer == nullptr) return;
  out.DeleteAll();
  std::fill(extent, extent + 4, 0.0f);
  PlotContentOptions copy;
  CopyPlotContentOptions(options, copy);
  BedDrawing d(file, copy, *layer, 1.0f, -1);
  const bool allBeds = layer->GetBedCount() > 1;
  if (!(allBeds ? d.DrawAll(out) : d.DrawOne(1, true, out))) return;
  std::copy(d.extent, d.extent + 4, extent);
  if (layout != 1 && layout != 2) return;

  const float limit = static_cast<float>(rowLimit);
  const float length = allBeds ? layer->Beds().GetUsedLength() : d.BedLength(1);
  float box[4];
  if (layout == 1) {
    box[0] = 0;
    box[1] = box[3] = allBeds ? d.width : std::max(d.width, d.last[3]);
    // The character limit serves as centimetres here: with a limit of 200, a length of 300 and a
    // skew of 20 the table gets 200 of the 320.
    box[2] = std::min(limit, length + d.Skew());
  } else {
    // Several beds use the running offset, since overhanging pieces may have pushed the last bed
    // further than the sum of the lengths.
    box[0] = box[2] = (allBeds ? d.offset : length) + d.Skew();
    box[1] = std::min(limit, std::max(d.width, d.last[3]));
    box[3] = 0;
  }
  d.AppendTable(path, layout, 0, 1.0f, rowLimit, box, out);
}

void BuildMarkerPrintShapes(const CMarkerFile& file, const char* path, int16_t layout,
                            const PlotContentOptions& options, float height, int32_t bed, CMarkerLayer* layer,
                            int16_t rowLimit, CShapeGroupList& out) {
  if (layer == nullptr) return;
  out.DeleteAll();
  PlotContentOptions copy;
  CopyPlotContentOptions(options, copy);
  BedDrawing d(file, copy, *layer, height, 0);
  const bool several = layer->GetBedCount() > 1;
  // A layer of one bed ignores the bed number asked for and is drawn with all its length marks.
  const Layout kind = !several ? Layout::kOneBed : bed != 0 ? Layout::kSingleBed : Layout::kAllBeds;
  bool drawn = false;
  float length = 0;
  switch (kind) {
    case Layout::kOneBed:
      drawn = d.DrawOne(1, true, out);
      length = d.BedLength(1);
      break;
    case Layout::kSingleBed:
      drawn = d.DrawOne(bed, false, out);
      length = d.BedLength(bed);
      break;
    case Layout::kAllBeds:
      drawn = d.DrawAll(out);
      length = layer->Beds().GetUsedLength();
      break;
  }
  if (!drawn) return;

  if (layout == 1) {
    const float top = std::max(d.width, d.last[3]);
    // Unlike the plot's box, this one is not capped by the row limit: it spans the full length
    // plus the skew.
    const float box[4] = {0, top, length + d.Skew(), top};
    d.AppendTable(path, 1, kind == Layout::kSingleBed ? bed : 0, height, rowLimit, box, out);
  }
  auto rulers = d.NewGroup();
  AddRulerShapes(length, d.width, height, *rulers);
  AppendIfFilled(out, std::move(rulers));
  AppendPlacementGridLines(*layer, out);
}

void AppendPlacementGridLines(const CMarkerLayer& layer, CShapeGroupList& out) {
  FPoint fabric[5];
  int16_t count = 0;
  layer.Beds().GetFabricOutline(fabric, &count);
  // CGridFamily reads the corners by fixed index and clips against five points, so any other
  // outline gets no grid.
  if (count != 5) return;
  const CPlacementRules& rules = layer.GetRules();
  for (int family = 1; family <= 2; ++family) {
    float repeat = 0;
    const int32_t n = family == 1 ? rules.GetListValue(&repeat) : rules.GetListValue2(&repeat);
    if (n < 1) continue;
    HeapBlock<float> spacings;
    const int32_t copied = family == 1 ? rules.CopyList(spacings.out()) : rules.CopyList2(spacings.out());
    if (copied < 1 || !spacings) continue;
    int16_t mode = 0, referenceMode = 0;
    float angle = 0, origin = 0;
    if (family == 1) {
      rules.GetRotation(&mode, &angle);
      rules.GetOption(&referenceMode, &origin);
    } else {
      rules.GetRotation2(&mode, &angle);
      rules.GetOption2(&referenceMode, &origin);
    }
    auto group = std::make_unique<CShapeGroup>();
    // The smaller of the two counts keeps RepeatOffsets within the copied spacings; both are at
    // least 1 here, as it requires.
    const std::vector<float> c = RepeatOffsets(spacings.get(), std::min(n, copied));
    CGridFamily(fabric, layer.GetWidth(), *group).Draw(mode, angle, origin, repeat, c);
    out.Add(std::move(group));
  }
}

int CountInfoTableRows(const CStringArray& lines, int16_t limit) {
  if (lines.GetSize() == 0) return 0;
  int rows = 0;
  // The length of the row being filled. With limit 20 and lines of 8, 10 and 5, the first two join
  // as 8 + 10 + 1 = 19; adding 5 would make 25, so a second row starts and the result is 2.
  int k = lines.GetAt(0).GetLength();
  for (int i = 1; i < lines.GetSize(); ++i) {
    const int q = lines.GetAt(i).GetLength();
    // An empty running row takes the next line whatever its length, so a leading empty line never
    // makes a row by itself.
    if (k <= 0 || (k + q + 1 < 255 && k + q + 1 <= limit)) {
      k += q + 1;
    } else {
      ++rows;
      k = q;
    }
  }
  // Counts the row still open at the end; if it is empty it adds none, so a single empty line
  // gives 0.
  if (k > 0) ++rows;
  return rows;
}

void GetPlacedPiecesExtent(int32_t bed, const CMarkerLayer* layer, float box[4]) {
  // Zeroed before the null test, so a null layer still yields a defined, empty box.
  std::fill(box, box + 4, 0.0f);
  if (layer == nullptr) return;
  CPlacedPieceList inside, outside;
  CLayerQueries(*layer).SplitPiecesByWidth(inside, outside, layer->GetBedCount() <= 1 ? 1 : bed);
  for (int i = 0; i < inside.GetCount(); ++i) {
    float b[4];
    inside.GetAt(i)->GetBoundingBox(b);
    Widen(box, b);
  }
}

}  // namespace markerfiles
