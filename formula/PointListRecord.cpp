/*
 * Keeps the vertices of an edited shape as two parallel lists, points and texts, so that they can
 * be placed again in another size. Capture fills the lists from a feedback shape. Evaluate calls
 * Rebuild, which tags the stored points into a chain, has Encode rewrite the texts from it, finds
 * each vertex through RebuildVertex and then turns the fractions into points. Encode must come
 * before the vertices are rebuilt, because it leaves the texts they are rebuilt from. A second,
 * smaller record holds just the number of the selected vertex.
 */
#include "formula/PointListRecord.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/ByteSpan.h"
#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/GeomKernel.h"
#include "base/Memory.h"
#include "base/SegmentFrame.h"
#include "base/SysAttr.h"
#include "formula/CommandContext.h"
#include "formula/CommandScript.h"
#include "formula/PatternModel.h"
#include "formula/RecordSupport.h"
#include "pattern/PatternData.h"
#include "pattern/Shape.h"

IMPLEMENT_DYNAMIC(CPointListRecord, CConstructionRecord)
IMPLEMENT_DYNAMIC(CPointIndexRecord, CConstructionRecord)

using record::HasPrefix;

namespace {

constexpr float kSameVertex = 0.001f;  // a vertex that stayed, a closed chain, a vertex of an element
constexpr float kThrough = 0.005f;     // an element passing through a vertex

// Compares each axis on its own, so the tolerance is a square around b, and a difference of
// exactly kSameVertex already counts as apart.
bool SamePlace(const FPoint& a, const FPoint& b) {
  return std::fabs(a.x - b.x) < kSameVertex && std::fabs(a.y - b.y) < kSameVertex;
}

// Null when the context, its model or the model's data is missing, so callers need a single test.
CPatternData* DataOf(CCommandContext* context) {
  CPatternModel* model = context != nullptr ? context->GetModel() : nullptr;
  return model != nullptr ? model->GetPatternData() : nullptr;
}

// The middle of the smooth curve through the points.
FPoint CurveMiddle(const std::vector<FPoint>& points) {
  // The list must not be empty, since its first point is the starting value of the result.
  // Coordinates go in as x, y pairs; the extra pair at the end is not part of the count handed to
  // MakeCurve.
  std::vector<float> xy;
  for (const FPoint& p : points) {
    xy.push_back(p.x);
    xy.push_back(p.y);
  }
  xy.push_back(0);  // the trim cell: no trim
  xy.push_back(0);
  const CGeoRef curve = g_geometry.MakeCurve(xy.data(), static_cast<int16_t>(points.size()));
  FPoint m = points.front();
  record::PointOf(g_geometry.MidPoint(curve), &m);
  return m;
}

// The vertices of an element: a line's two points, an arc's ends, a curve's or a
// polyline's points.
std::vector<FPoint> ShapeVertices(const CShape& shape) {
  // An element that can't be copied, or is of another kind, gives an empty list. RebuildVertex
  // pairs the lists of two sizes by index, so the order of the vertices pushed here matters.
  int16_t type = 0;
  HeapBlock<float> points;
  HeapBlock<void> second;
  std::vector<FPoint> out;
  if (shape.CopyPoints(&type, points.out(), second.out()) != 0 || !points) return out;
  const float* p = points.get();
  if (type == kGeomLine) {
    out = {{p[0], p[1]}, {p[2], p[3]}};
  } else if (type == kGeomArc) {
    // An arc is stored as centre x, centre y, radius and two angles in degrees. Centre (0, 0),
    // radius 2 and angles 0 and 90 give the ends (2, 0) and (0, 2).
    constexpr float kDegree = 0.017453292f;
    for (float angle : {p[3], p[4]})
      out.push_back({p[0] + p[2] * std::cos(angle * kDegree), p[1] + p[2] * std::sin(angle * kDegree)});
  } else if ((type == kGeomSmoothCurve || type == kGeomPolyline) && second) {
    // For curves and polylines the second block starts with the number of points, without which
    // the length of p is unknown.
    const int n = *static_cast<const int16_t*>(second.get());
    for (int i = 0; i < n; ++i) out.push_back({p[2 * i], p[2 * i + 1]});
  }
  return out;
}

// The first shape record of a script, or null.
FeedbackShape* SourceShape(CCommandScript* script) {
  return script != nullptr && script->GetShapeCount() > 0 ? script->GetShape(0) : nullptr;
}

}  // namespace

// ---- type 10

void CPointListRecord::Clear() {
  m_points.clear();
  m_texts.clear();
  CConstructionRecord::Clear();
}

void CPointListRecord::SetPoints(const std::vector<FPoint>& points, const std::vector<CRecordText>& texts) {
  // Both lists are cut to one length, because the other methods index m_texts with positions of
  // m_points. Five points with three texts leave three vertices.
  const size_t n = std::min({points.size(), texts.size(), static_cast<size_t>(kMaxPoints)});
  m_points.assign(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(n));
  m_texts.clear();
  for (size_t i = 0; i < n; ++i) {
    CRecordText t = texts[i];
    // The cut is made on a copy, so the caller's text keeps its length; a null text stays null.
    if (t && t->size() > static_cast<size_t>(kMaxTextLength)) t->resize(static_cast<size_t>(kMaxTextLength));
    m_texts.push_back(t);
  }
}

int16_t CPointListRecord::Read(CByteReader& reader, int32_t /*stepVersion*/) {
  Clear();
  CReadContext named(reader, "point list record");
  int16_t n = 0;
  if (!ReadBase(reader) || !reader.ReadI16(n, "point count")) return 1;
  // A record without vertices ends after its count and is valid, which matches what Write produces
  // for empty lists.
  if (n < 1) return 0;
  // Each vertex takes its point and at least a text length.
  if (!reader.CheckCount(n, kMaxPoints, 12, "point count")) {
    Clear();
    return 1;
  }
  // The stream holds the coordinates of all vertices first and the texts after them, so the two
  // lists are filled in separate passes.
  std::vector<float> xy(2 * static_cast<size_t>(n));
  if (!reader.ReadF32s(xy.data(), xy.size(), "points")) {
    Clear();
    return 1;
  }
  m_points.resize(static_cast<size_t>(n));
  for (size_t i = 0; i < m_points.size(); ++i) m_points[i] = {xy[2 * i], xy[2 * i + 1]};
  m_texts.resize(static_cast<size_t>(n));
  for (CRecordText& text : m_texts)
    if (!ReadRecordText(reader, text, "point text")) {
      // A text that fails drops the vertices already read too, so no half-filled lists remain.
      Clear();
      return 1;
    }
  return 0;
}

int16_t CPointListRecord::Write(CByteWriter& writer) const {
  WriteBase(writer);
  // The count fits 16 bits because the lists are held to kMaxPoints wherever they are filled. One
  // count serves both lists, which therefore must have equal length.
  writer.WriteI16(static_cast<int16_t>(m_points.size()));
  for (const FPoint& p : m_points) {
    writer.WriteF32(p.x);
    writer.WriteF32(p.y);
  }
  for (const CRecordText& text : m_texts) WriteRecordText(writer, text);
  return 0;
}

void CPointListRecord::Copy(const CConstructionRecord& other) {
  // Without this test Clear would wipe the source before it is copied. A record of another class
  // leaves the lists empty, but its base part is still taken over.
  if (&other == this) return;
  Clear();
  if (const auto* o = dynamic_cast<const CPointListRecord*>(&other)) {
    m_points = o->m_points;
    // A null text is copied as an empty one, which the stream writes alike.
    for (const CRecordText& t : o->m_texts) m_texts.push_back(t ? t : CRecordText(std::string()));
  }
  CopyFrom(other);
}

// Works in two stages: first the lists are brought in line with the feedback shape, then modes 4
// and 6 write the input's point over one vertex. A missing shape skips the first stage and leaves
// the stored vertices for the second.
int16_t CPointListRecord::Capture(CCommandContext* context, int16_t pointIndex, int16_t mode, CGeoRef input) {
  CCommandScript* current = context != nullptr ? context->GetCurrentScript() : nullptr;
  const int16_t step = ResolveArgumentIndex(context, -1);
  SetFlags(input);
  m_argumentIndex = step;
  m_typeCode = kRecordPointList;
  const FeedbackShape* shape = SourceShape(mode == 5 && context != nullptr ? context->GetParentScript() : current);
  if (shape != nullptr) {
    // The count from the shape is clamped before it is used as a range over the present array.
    const int count = std::clamp<int>(shape->presentCount, 0, kMaxPoints);
    const std::vector<FPoint> present(shape->present, shape->present + count);
    const int n = static_cast<int>(m_points.size());
    if (mode == 5) {
      m_points = present;
      m_texts.clear();
      for (const FPoint& p : present) m_texts.push_back(record::PointText("FIX", p));
    } else if (n == 0) {
      m_points = present;
      m_texts.assign(present.size(), std::nullopt);
      CPatternData* data = DataOf(context);
      const int32_t size = g_drawState.GetCurrentSize();
      const int initialCount = std::clamp<int>(shape->initialCount, 0, FeedbackShape::kRoom);
      for (int i = 0; i < count; ++i) {
        const FPoint& p = present[static_cast<size_t>(i)];
        if (i == 0) {
          m_texts[0] = record::PointText("FST", p);
          continue;
        }
        if (i == count - 1) {
          m_texts[static_cast<size_t>(i)] = record::PointText("LST", p);
          continue;
        }
        // A vertex where elements meet, on the one element that carries the whole
        // shape, is kept as that element's vertex.
        CIntArray atVertex, alongShape;
        // Two conditions must hold: at least two elements pass through this vertex, and exactly
        // one passes through all the initial points. If that one is element 12, the text is
        // "PNT(12)", which RebuildVertex parses again. The second search runs only for vertices
        // that pass the first.
        if (data != nullptr && data->FindElementsThroughPoints(size, 1, &p, atVertex, kThrough) >= 2 &&
            data->FindElementsThroughPoints(size, initialCount, shape->initial, alongShape, kThrough) == 1)
          m_texts[static_cast<size_t>(i)] = record::Format("PNT(%d)", alongShape.GetAt(0));
        else
          m_texts[static_cast<size_t>(i)] = record::PointText("FIX", p);
      }
    } else if (n != count) {
      // Vertices were added or removed: those that stayed keep their texts.
      std::vector<CRecordText> texts;
      for (const FPoint& p : present) {
        CRecordText text = record::PointText("FIX", p);
        // The first old vertex within the tolerance gives its text, so of several at the same
        // place the lowest index wins. A vertex without a match keeps the fixed text.
        for (int k = 0; k < n; ++k)
          if (record::Distance(m_points[static_cast<size_t>(k)], p) < kSameVertex) {
            text = m_texts[static_cast<size_t>(k)];
            break;
          }
        texts.push_back(text);
      }
      Clear();
      m_points = present;
      m_texts = std::move(texts);
      // Clear resets the base part as well, so the argument index and type code are set again.
      m_argumentIndex = step;
      m_typeCode = kRecordPointList;
    }
  }
  if (mode > 0 && mode != 5) {
    const CGeoRef first = record::Component(input, 1);
    FPoint q{};
    record::PointOf(first, &q);
    const int n = static_cast<int>(m_points.size());
    // pointIndex counts from 1; a number outside the list changes nothing.
    if ((mode == 4 || mode == 6) && pointIndex >= 1 && pointIndex <= n) {
      CRecordText tag = record::TagText(first);
      // A missing or empty tag, and one that begins with "FIX" or "FRM", is replaced by a fixed
      // text made from the input's own point, so text and point agree.
      if (!tag || tag->empty() || HasPrefix(tag, "FIX") || HasPrefix(tag, "FRM")) tag = record::PointText("FIX", q);
      m_points[static_cast<size_t>(pointIndex - 1)] = q;
      m_texts[static_cast<size_t>(pointIndex - 1)] = tag;
      const FeedbackShape* moved = SourceShape(current);
      if (mode == 6 && moved != nullptr) {
        // The loop stops at the shorter of the list and the shape. Vertex pointIndex is passed
        // over because it has just received the input's point. The others lose their earlier
        // texts: with n = 4 and pointIndex = 2, vertex 0 becomes "FST", 2 becomes "FIX" and 3
        // becomes "LST".
        for (int i = 0; i < n && i < moved->presentCount; ++i) {
          if (i == pointIndex - 1) continue;
          const FPoint& p = moved->present[i];
          m_points[static_cast<size_t>(i)] = p;
          m_texts[static_cast<size_t>(i)] = record::PointText(i == 0 ? "FST" : i == n - 1 ? "LST" : "FIX", p);
        }
      }
    }
  }
  return 0;
}

// Walks the chain with a as the last anchor. The first vertex is an anchor, and so is an inner one
// whose tag is neither "FIX" nor "CRV". For the tags FST, FIX, PNT(7), FIX, LST, vertex 1 becomes
// a fraction of the segment 0 to 2, and vertex 3 one of the segment 2 to 4.
int16_t CPointListRecord::Encode(CGeoRef chain) {
  const int n = std::min<int>(CGeometryEngine::GetComponentCount(chain), static_cast<int>(m_texts.size()));
  if (n < 2) return 1;
  std::vector<FPoint> p(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) record::PointOf(record::Component(chain, k + 1), &p[static_cast<size_t>(k)]);
  m_texts[0] = record::TagText(record::Component(chain, 1));
  // Rewrites just the vertices strictly between anchor a and k; neighbouring anchors leave nothing
  // to do.
  auto fractions = [&](int a, int k, const FPoint& end) {
    for (int j = a + 1; j < k; ++j) m_texts[static_cast<size_t>(j)] = record::CurveText(p[j], p[a], end);
  };
  int a = 0;
  for (int k = 1; k < n; ++k) {
    const CRecordText tag = record::TagText(record::Component(chain, k + 1));
    if (k == n - 1) {
      FPoint end = p[k];
      if (HasPrefix(tag, "FIX")) {
        m_texts[k] = record::PointText("FIX", record::Sub(p[k], p[a]));
      } else if (HasPrefix(tag, "LST")) {
        // When the last vertex lies on the last anchor, the segment between them has no length and
        // can't carry fractions, so another far end is needed.
        if (SamePlace(p[k], p[a])) {
          // A closed chain: the free vertices hang on the segment to its middle.
          end = CurveMiddle(p);
          m_texts[k] = record::PointText("LST", record::Sub(end, p[a]));
        } else {
          m_texts[k] = record::PointText("LST", record::Sub(p[k], p[a]));
        }
      } else {
        m_texts[k] = tag;
      }
      fractions(a, k, end);
    } else if (!HasPrefix(tag, "FIX") && !HasPrefix(tag, "CRV")) {
      m_texts[k] = tag;
      fractions(a, k, p[k]);
      a = k;
    }
  }
  return 0;
}

// The tests run from special to general: fixed ends, ends found through the master piece, inner
// element vertices, and last the point functions. The first three fall back to the stored point
// when a lookup fails.
FPoint CPointListRecord::RebuildVertex(CCommandContext* context, int i) {
  const int n = static_cast<int>(m_points.size());
  const CRecordText& text = m_texts[static_cast<size_t>(i)];
  const FPoint& stored = m_points[static_cast<size_t>(i)];
  const bool end = i == 0 || i == n - 1;
  CPatternData* data = DataOf(context);
  if (end && HasPrefix(text, "FIX")) return stored;
  if ((i == 0 && HasPrefix(text, "FST")) || (i == n - 1 && HasPrefix(text, "LST"))) {
    // The numbered point of the master piece there, where it lies in this size.
    CPatternModel* model = context != nullptr ? context->GetModel() : nullptr;
    if (data == nullptr || model == nullptr) return stored;
    // The stored point is looked up on the master piece to get its number, and that number is then
    // mapped to the current size. A negative number means that no point lies there.
    const int32_t number = model->FindPointAt(data->GetMasterPiece(), stored);
    int32_t mapped = 0;
    float x = 0, y = 0;
    if (number < 0 || data->GetPoints().MapPointToPiece(data->GetMasterPiece(), number, g_drawState.GetCurrentSize(), &mapped,
                                            &x, &y) != 0)
      return stored;
    return {x, y};
  }
  if (!end && HasPrefix(text, "PNT")) {
    // The same vertex of the same element in this size.
    CPatternModel* model = context != nullptr ? context->GetModel() : nullptr;
    // Skips the four characters of "PNT(", so "PNT(12)" gives 12. A text without digits there
    // gives 0, which the test below turns into the stored point.
    const int32_t number = std::atoi(text->c_str() + 4);
    CShape master, here;
    if (data == nullptr || model == nullptr || number < 1 ||
        model->GetElement(PackElementId(number, data->GetMasterPiece(), 0), master) == 0 ||
        model->GetElement(PackElementId(number, g_drawState.GetCurrentSize(), 0), here) == 0)
      return stored;
    // The nearest master vertex within kSameVertex gives an index, and the same index is taken in
    // the current size: a match at from[2] returns to[2]. If that list is shorter, the stored
    // point is returned.
    const std::vector<FPoint> from = ShapeVertices(master), to = ShapeVertices(here);
    int best = -1;
    float nearest = kSameVertex;
    for (size_t k = 0; k < from.size(); ++k)
      if (record::Distance(from[k], stored) < nearest) {
        nearest = record::Distance(from[k], stored);
        best = static_cast<int>(k);
      }
    return best >= 0 && static_cast<size_t>(best) < to.size() ? to[static_cast<size_t>(best)] : stored;
  }
  // For a "CRV" text this is still a fraction and not a place; Rebuild converts it once the next
  // anchor is known.
  return record::EvaluatePoint(context, record::TextOrNull(text), &m_lostReference);
}

int16_t CPointListRecord::Rebuild(CCommandContext* context, CGeoRef* result) {
  const int n = static_cast<int>(m_points.size());
  if (n < 2) return 1;
  // The chain of the stored vertices, whose texts Encode rewrites.
  CGeoRef chain{};
  for (int i = 0; i < n; ++i) {
    const FPoint& p = m_points[static_cast<size_t>(i)];
    std::string tag = m_texts[static_cast<size_t>(i)].value_or(std::string());
    // An earlier Encode may have left an offset in these texts, so they are made afresh from the
    // stored point. That way repeated evaluations start from the same values.
    for (const char* f : {"FST", "LST", "FIX"})
      if (HasPrefix(tag.c_str(), f)) tag = record::PointText(f, p);
    chain = g_geometry.AppendElement(chain, record::FreeTaggedPoint(context, p, tag.c_str()));
  }
  Encode(chain);

  std::vector<FPoint> np(static_cast<size_t>(n));
  int a = 0;
  for (int i = 0; i < n; ++i) {
    np[i] = RebuildVertex(context, i);
    const CRecordText& text = m_texts[static_cast<size_t>(i)];
    // An anchor resolves the fractions collected since the previous one. The last vertex does so
    // whatever its text is, or the vertices before it would remain fractions.
    if (i > 0 && ((!HasPrefix(text, "CRV") && !HasPrefix(text, "FST")) || i == n - 1)) {
      FPoint end = np[i];
      // Encode measured the fractions of a closed chain against the middle of the curve, so they
      // need such a far end here too. The stored points serve for it, as the inner entries of np
      // are still fractions.
      if (i == n - 1 && SamePlace(np[i], np[a])) end = CurveMiddle(m_points);
      for (int j = a + 1; j < i; ++j) FromSegmentFrame(&np[j], np[a], end, np[j].x, np[j].y);
      a = i;
    }
    record::SetBasePoint(context, np[i]);  // an inner fraction hands on its raw (u, v)
  }
  // Appending waits for a second pass, because an inner point is final only after the anchor
  // behind it has been found.
  for (int i = 0; i < n; ++i)
    *result = g_geometry.AppendElement(*result, record::FreeTaggedPoint(context, np[i], record::TextOrNull(m_texts[i])));
  return 0;
}

CGeoRef CPointListRecord::Evaluate(CCommandContext* context) {
  // Rebuild passes this flag on to EvaluatePoint, so it is reset first and afterwards speaks for
  // the present evaluation alone.
  m_lostReference = false;
  Rebuild(context, &m_result);
  return CConstructionRecord::Evaluate(context);
}

// ---- type 9

void CPointIndexRecord::Clear() {
  CConstructionRecord::Clear();
  m_pointIndex = -1;
}

int16_t CPointIndexRecord::Read(CByteReader& reader, int32_t /*stepVersion*/) {
  Clear();
  CReadContext named(reader, "point index record");
  // A failed read puts the index back to -1, so a partly read record looks unset.
  if (!ReadBase(reader) || !reader.ReadI16(m_pointIndex, "point index")) {
    Clear();
    return 1;
  }
  return 0;
}

int16_t CPointIndexRecord::Write(CByteWriter& writer) const {
  WriteBase(writer);
  writer.WriteI16(m_pointIndex);
  return 0;
}

void CPointIndexRecord::Copy(const CConstructionRecord& other) {
  if (&other == this) return;
  Clear();
  // A source of another class leaves the index at -1, as set by Clear.
  if (const auto* o = dynamic_cast<const CPointIndexRecord*>(&other)) m_pointIndex = o->m_pointIndex;
  CopyFrom(other);
}

int16_t CPointIndexRecord::Capture(CCommandContext* context, CGeoRef input) {
  Clear();
  SetFlags(input);
  m_typeCode = kRecordPointIndex;
  m_argumentIndex = ResolveArgumentIndex(context, -1);
  const FeedbackShape* shape = SourceShape(context != nullptr ? context->GetCurrentScript() : nullptr);
  // Without a shape the index becomes 0, none selected, and not -1, which marks a record that
  // holds no captured value.
  m_pointIndex = shape != nullptr ? shape->selectedVertex : 0;
  return 0;
}
