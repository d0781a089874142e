// The element-pick (type 2), text-input (type 3), click (5), step-end (6) and
// element-list (type 7) records: picked elements kept by number and side, typed
// texts, and element lists with their reference pair.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

#include "base/ByteSpan.h"
#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/GeomKernel.h"
#include "base/Memory.h"
#include "base/SysAttr.h"
#include "base/UnitSetting.h"
#include "draw/DevicePainter.h"
#include "formula/CommandContext.h"
#include "formula/ConstructionRecords.h"
#include "formula/Formula.h"
#include "formula/PatternModel.h"
#include "formula/RecordSupport.h"
#include "pattern/PatternData.h"
#include "pattern/PatternHandle.h"
#include "pattern/PatternPoints.h"
#include "pattern/Shape.h"

IMPLEMENT_DYNAMIC(CElementPickRecord, CConstructionRecord)
IMPLEMENT_DYNAMIC(CTextInputRecord, CConstructionRecord)
IMPLEMENT_DYNAMIC(CClickRecord, CConstructionRecord)
IMPLEMENT_DYNAMIC(CStepEndRecord, CConstructionRecord)
IMPLEMENT_DYNAMIC(CRefPairRecord, CConstructionRecord)
IMPLEMENT_DYNAMIC(CElementListRecord, CRefPairRecord)

namespace {

constexpr float kCoincide = 0.005f;
constexpr float kDegree = 0.017453292f;
// The half turn at which a full circle's end is taken: the value the stored records
// were made with, kept so that old picks land where they did.
constexpr float kHalfTurn = 3.14159256f;
// The result-flags field of an element-list record in the stream says which form its
// reference pair has: this value, the rebuildable form (the record keeps no flags of
// its own); anything else, the pool references of earlier files.
constexpr uint16_t kRebuildablePair = 0x5250;
// The side digit of a numbered point picked with the elements: it has no ends.
constexpr int kNumberedPointSide = 0;


// The ends of a line, arc, curve or polyline from the shape's own points (an arc's
// at its two angles, a full circle's at 0 and a half turn; a curve's those of its
// smoothed form); false for other types.
bool PickEnds(const CShape& shape, FPoint* start, FPoint* end) {
  int16_t type = 0;
  HeapBlock<float> points;
  HeapBlock<void> second;
  if (shape.CopyPoints(&type, points.out(), second.out()) != 0 || !points) return false;
  const float* p = points.get();
  switch (type) {
    case kGeomLine:
      *start = {p[0], p[1]};
      *end = {p[2], p[3]};
      return true;
    case kGeomArc: {
      const float r = p[2];
      const float a0 = p[3] * kDegree, a1 = p[4] * kDegree;
      *start = {p[0] + r * std::cos(a0), p[1] + r * std::sin(a0)};
      *end = {p[0] + r * std::cos(a1), p[1] + r * std::sin(a1)};
      if (record::Distance(*start, *end) <= kCoincide) {
        *start = {p[0] + r, p[1]};
        *end = {p[0] + r * std::cos(kHalfTurn), p[1] + r * std::sin(kHalfTurn)};
      }
      return true;
    }
    case kGeomSmoothCurve: {
      CGeoRef s, t;
      g_geometry.GetEndPoints(g_geometry.MakeElement(type, second.get(), p), &s, &t, start, end);
      return true;
    }
    case kGeomPolyline: {
      const int n = second ? *static_cast<const int16_t*>(second.get()) : 0;
      if (n < 1) return false;
      *start = {p[0], p[1]};
      *end = {p[2 * (n - 1)], p[2 * (n - 1) + 1]};
      return true;
    }
    default:
      return false;
  }
}

// Numbered point `number` of the master piece as it is in the piece: the point at the
// same end of the same element there, the point itself in the master piece, an
// attached point where it lies in the piece. False when the piece has none.
bool NumberedPointIn(const CPatternData& data, int32_t number, int32_t piece, int32_t* out, FPoint* p) {
  const int32_t master = data.GetMasterPiece();
  int32_t element = 0;
  switch (data.GetPoints().MapPointToPiece(master, number, piece, out, &p->x, &p->y)) {
    case 0:
      return true;
    case 2:
      return data.GetPoints().GetAttachedPoint(piece, number, &p->x, &p->y, &element) == 0;
    default:
      *out = number;
      return piece == master && data.GetPoints().GetPointCoords(piece, number, &p->x, &p->y) == 0;
  }
}

// The count and texts of a stream, n texts for a stored count of n or -n.
bool ReadCountedTexts(CByteReader& reader, int32_t limit, int16_t* count, std::vector<CRecordText>& texts) {
  if (!reader.ReadI16(*count, "text count")) return false;
  const int32_t n = std::abs(static_cast<int32_t>(*count));
  if (n == 0) return true;
  if (!reader.CheckCount(n, limit, 4, "text count")) return false;
  texts.resize(static_cast<size_t>(n));
  for (CRecordText& text : texts)
    if (!ReadRecordText(reader, text, "record text")) return false;
  return true;
}

}  // namespace

// ---- type 2

void CElementPickRecord::Clear() {
  m_count = 0;
  m_texts.clear();
  CConstructionRecord::Clear();
}

int16_t CElementPickRecord::Read(CByteReader& reader, int32_t /*stepVersion*/) {
  Clear();
  CReadContext named(reader, "element pick record");
  if (!ReadBase(reader) || !ReadCountedTexts(reader, kMaxTexts, &m_count, m_texts)) {
    m_count = 0;
    m_texts.clear();
    return 1;
  }
  return 0;
}

int16_t CElementPickRecord::Write(CByteWriter& writer) const {
  WriteBase(writer);
  writer.WriteI16(m_count);
  for (const CRecordText& text : m_texts) WriteRecordText(writer, text);
  return 0;
}

void CElementPickRecord::SetTexts(const std::vector<CRecordText>& texts) {
  const bool off = m_count < 0;
  m_texts.clear();
  for (const CRecordText& text : texts) {
    if (m_texts.size() >= static_cast<size_t>(kMaxTexts)) break;
    m_texts.push_back(record::Bounded(text));
  }
  const auto n = static_cast<int16_t>(m_texts.size());
  m_count = off ? static_cast<int16_t>(-n) : n;
}

void CElementPickRecord::Copy(const CConstructionRecord& other) {
  if (&other == this) return;
  Clear();
  if (const auto* o = dynamic_cast<const CElementPickRecord*>(&other)) {
    m_count = o->m_count;
    m_texts = o->m_texts;
  }
  CopyFrom(other);
}

int16_t CElementPickRecord::Capture(CCommandContext* context, CGeoRef input, int16_t argumentIndex) {
  Clear();
  SetFlags(input);
  m_argumentIndex = ResolveArgumentIndex(context, argumentIndex);
  m_typeCode = kRecordElementPick;
  const int n = std::min<int>(CGeometryEngine::GetComponentCount(input), kMaxTexts);
  bool afterFreePoint = false;
  for (int i = 1; i <= n; ++i) {
    const CGeoRef c = record::Component(input, i);
    CPatternData* pattern = nullptr;
    int32_t e = 0;
    g_geometry.GetTagPoint(c, &pattern, &e);
    FPoint p{};
    const bool hasPoint = record::PointOf(c, &p);
    const bool freePoint = hasPoint && e <= 0;
    if (e > 0 && GetElementIdPiece(e) != 0) {
      // The element by its number, with the end the pick lay nearer (the start for a
      // pick without a point).
      int side = 1;
      CShape shape;
      FPoint s{}, t{};
      if (hasPoint && pattern != nullptr && pattern->GetElementShape(e, shape) != 0 && PickEnds(shape, &s, &t) &&
          record::Distance(s, p) > record::Distance(t, p))
        side = 2;
      m_texts.push_back(record::Format("%d,%d", GetElementIdNumber(e), side));
    } else if (e > 0) {
      // A tag that names no piece: a numbered point, found again by its number; a
      // special element the pick adds beside the elements is not kept.
      if (e <= kSpecialElementBase) m_texts.push_back(record::Format("%d,%d", e, kNumberedPointSide));
    } else if (freePoint) {
      // A point given on the step (typed, or free) keeps its point text. An offset
      // from a picked element's click is kept where it lies: the click is not kept.
      CRecordText tag = record::TagText(c);
      if (!tag || tag->empty() || (record::HasPrefix(tag, "DXY") && !afterFreePoint)) tag = record::PointText("FIX", p);
      m_texts.push_back(tag);
    }
    afterFreePoint = freePoint;
  }
  m_count = static_cast<int16_t>(m_texts.size());
  return 0;
}

CGeoRef CElementPickRecord::Evaluate(CCommandContext* context) {
  m_result = CGeoRef{};
  m_lostReference = false;
  if (m_count <= 0) return CConstructionRecord::Evaluate(context);
  CPatternModel* model = context != nullptr ? context->GetModel() : nullptr;
  CPatternData* data = model != nullptr ? model->GetPatternData() : nullptr;
  const int32_t owner = data != nullptr ? GetPatternHandle(data) : 0;
  auto* device = context != nullptr ? dynamic_cast<CDevicePainter*>(context->GetPainter()) : nullptr;
  const uint16_t viewFlag = static_cast<uint16_t>(GetPainterViewFlag(context));
  std::vector<CGeoRef> made;
  for (const CRecordText& text : m_texts) {
    if (!text || text->empty()) continue;
    const char first = (*text)[0];
    if (first != '-' && (first < '0' || first > '9')) {
      // A point given on the step: its point text, in the current size.
      bool lost = false;
      const FPoint p = record::EvaluatePoint(context, text->c_str(), &lost);
      m_lostReference = m_lostReference || lost;
      made.push_back(record::FreeTaggedPoint(context, p, text->c_str()));
      record::SetBasePoint(context, p);
      continue;
    }
    const int32_t number = std::atoi(text->c_str());
    // A number of 0 or below names no element: nothing to pick again.
    if (number < 1 || model == nullptr) continue;
    const size_t comma = text->find(',');
    const char side = comma != std::string::npos && comma + 1 < text->size() ? (*text)[comma + 1] : '\0';
    if (side == '0' + kNumberedPointSide) {
      // As the pick gives it: the point's number as id and tag, no pattern as owner.
      int32_t point = 0;
      FPoint p{};
      if (data == nullptr || !NumberedPointIn(*data, number, g_drawState.GetCurrentSize(), &point, &p)) continue;
      const std::string tag = record::Format("%d", point);
      made.push_back(g_geometry.MakeTaggedPoint(1, &p, &p, 0, -1, point, tag.c_str()));
      record::SetBasePoint(context, p);
      continue;
    }
    const int32_t id = PackElementId(number, g_drawState.GetCurrentSize(), 0);
    CShape shape;
    if (model->GetElement(id, shape) == 0) continue;
    const bool start = side == '1';
    FPoint p{};
    const int16_t type = shape.GetType();
    if (!IsTextOrCompoundKind(type)) {
      FPoint s{}, t{};
      if (!PickEnds(shape, &s, &t)) {
        CGeoRef sr, tr;
        g_geometry.GetEndPoints(g_geometry.MakeElementFromShape(shape), &sr, &tr, &s, &t);
      }
      p = start ? s : t;
    }
    FPoint q{};
    if (device != nullptr) {
      float x = p.x, y = p.y;
      int32_t dx = 0, dy = 0;
      device->Convert(1, &x, &y, &dx, &dy);
      q = {static_cast<float>(dx), static_cast<float>(dy)};
    }
    const std::string tag = record::Format("ELE%d", number);
    made.push_back(g_geometry.MakeTaggedPoint(1, &q, &p, viewFlag, owner, id, tag.c_str()));
    record::SetBasePoint(context, p);
  }
  if (!made.empty()) m_result = g_geometry.MakeCompositeFromArray(made.data(), static_cast<int16_t>(made.size()));
  return CConstructionRecord::Evaluate(context);
}

// ---- type 3

void CTextInputRecord::Clear() {
  m_numeric = 0;
  m_texts.clear();
  CConstructionRecord::Clear();
}

int16_t CTextInputRecord::Read(CByteReader& reader, int32_t /*stepVersion*/) {
  Clear();
  CReadContext named(reader, "text input record");
  if (!ReadBase(reader) || !reader.ReadI16(m_numeric, "numeric flag") ||
      !record::ReadTexts(reader, kMaxTexts, m_texts, kMaxTypedTextLength)) {
    m_numeric = 0;
    m_texts.clear();
    return 1;
  }
  return 0;
}

int16_t CTextInputRecord::Write(CByteWriter& writer) const {
  WriteBase(writer);
  writer.WriteI16(m_numeric);
  record::WriteTexts(writer, m_texts, kMaxTypedTextLength);
  return 0;
}

void CTextInputRecord::SetTexts(const std::vector<CRecordText>& texts) {
  m_texts.clear();
  for (const CRecordText& text : texts) {
    if (m_texts.size() >= static_cast<size_t>(kMaxTexts)) break;
    m_texts.push_back(record::Bounded(text, kMaxTypedTextLength));
  }
}

void CTextInputRecord::Copy(const CConstructionRecord& other) {
  if (&other == this) return;
  Clear();
  if (const auto* o = dynamic_cast<const CTextInputRecord*>(&other)) {
    m_numeric = o->m_numeric;
    m_texts = o->m_texts;
  }
  CopyFrom(other);
}

int16_t CTextInputRecord::Capture(CCommandContext* context, CGeoRef input, int16_t argumentIndex) {
  Clear();
  SetFlags(input);
  m_argumentIndex = ResolveArgumentIndex(context, argumentIndex);
  m_typeCode = kRecordTextInput;
  const int n = std::min<int>(CGeometryEngine::GetComponentCount(input), kMaxTexts);
  for (int i = 1; i <= n; ++i) {
    char buffer[256] = {};
    int16_t length = 0;
    if (g_geometry.GetText(record::Component(input, i), buffer, &length) <= 0 || length <= 0) {
      m_texts.emplace_back();
      continue;
    }
    m_texts.emplace_back(std::string(buffer, std::min<int>(length, kMaxTypedTextLength)));
  }
  return 0;
}

namespace {

// Two values with a comma, or an offset "x..y.." (after "a" where it lies): a point
// typed where a step takes a point or a length.
bool IsTypedPoint(const std::string& text) {
  if (text.find(',') != std::string::npos) return true;
  size_t at = text.find_first_not_of(' ');
  if (at != std::string::npos && (text[at] == 'a' || text[at] == 'A')) ++at;
  if (at + 1 >= text.size() || std::strchr("xXyY", text[at]) == nullptr) return false;
  return std::strchr("0123456789.+-[", text[at + 1]) != nullptr;
}

}  // namespace

CGeoRef CTextInputRecord::Evaluate(CCommandContext* context) {
  CGeoRef result{};
  for (const CRecordText& stored : m_texts) {
    if (!stored) continue;
    std::string text = *stored;
    CFormula* formula = record::FormulaOf(context);
    if (m_numeric != 0 && text.find_first_of("[*/") == std::string::npos && !IsTypedPoint(text) &&
        formula != nullptr) {
      // A typed number or sum is worked out again; a text with a bracket, a star or
      // a slash is kept as typed, and so is a typed point, which would read as its
      // first value.
      float value = formula->EvaluateText(context, text.c_str(), static_cast<int>(text.size()));
      char formatted[kLengthTextSize] = {};
      g_unitSetting.FormatLengthAsIs(&value, formatted);
      text = formatted;
    }
    const CGeoRef element = g_geometry.MakeText(text.c_str(), static_cast<int16_t>(text.size()));
    result = g_geometry.MakeComposite(result, &element, 1);
  }
  m_result = result;
  return CConstructionRecord::Evaluate(context);
}

// ---- the reference pair and type 7

void CRefPairRecord::Clear() {
  m_pair[0] = m_pair[1] = Entry{};
  CConstructionRecord::Clear();
}

void CRefPairRecord::SetPair(const CGeoRef& first, const CGeoRef& second) {
  const CGeoRef refs[2] = {first, second};
  for (int i = 0; i < 2; ++i) {
    Entry e;
    if (!refs[i].IsEmpty()) {
      e.element = record::TagElementNumber(refs[i]);
      record::PointOf(refs[i], &e.point);
    }
    m_pair[i] = e;
  }
}

void CRefPairRecord::RebuildPair(CCommandContext* context, CGeoRef out[2]) const {
  for (int i = 0; i < 2; ++i) {
    const Entry& e = m_pair[i];
    out[i] = CGeoRef{};
    if (e.element > 0) {
      const FPoint none{};
      const int32_t id = PackElementId(e.element, g_drawState.GetCurrentSize(), 0);
      out[i] = g_geometry.MakeTaggedPoint(1, &none, &e.point, 0, record::PatternOwner(context), id, nullptr);
    } else if (e.element == 0) {
      float x = e.point.x, y = e.point.y;
      out[i] = g_geometry.MakePoint(&x, &y);
    }
  }
}

bool CRefPairRecord::ReadPair(CByteReader& reader, bool rebuildable) {
  m_pair[0] = m_pair[1] = Entry{};
  if (!rebuildable) return reader.Skip(24, "reference pair");
  float xy[4] = {};
  int32_t element[2] = {};
  if (!reader.ReadF32s(xy, 4, "reference pair points") || !reader.ReadI32(element[0], "reference pair element") ||
      !reader.ReadI32(element[1], "reference pair element"))
    return false;
  for (int i = 0; i < 2; ++i) {
    m_pair[i].point = {xy[2 * i], xy[2 * i + 1]};
    m_pair[i].element = element[i] < -1 ? -1 : element[i];
  }
  return true;
}

void CRefPairRecord::WritePair(CByteWriter& writer) const {
  const float xy[4] = {m_pair[0].point.x, m_pair[0].point.y, m_pair[1].point.x, m_pair[1].point.y};
  writer.WriteF32s(xy, 4);
  writer.WriteI32(m_pair[0].element);
  writer.WriteI32(m_pair[1].element);
}

void CElementListRecord::Clear() {
  m_elements.RemoveAll();
  CRefPairRecord::Clear();
}

int16_t CElementListRecord::Read(CByteReader& reader, int32_t /*stepVersion*/) {
  Clear();
  CReadContext named(reader, "element list record");
  if (!ReadBase(reader)) return 1;
  const bool rebuildable = m_resultFlags == kRebuildablePair;
  if (rebuildable) m_resultFlags = 0;
  int32_t m = 0;
  if (!ReadPair(reader, rebuildable) || !reader.ReadI32(m, "element count") ||
      (m != 0 && !reader.CheckCount(m, kMaxElements, 4, "element count"))) {
    Clear();
    return 1;
  }
  std::unordered_set<int32_t> seen;
  for (int32_t k = 0; k < m; ++k) {
    int32_t number = 0;
    if (!reader.ReadI32(number, "element number")) {
      Clear();
      return 1;
    }
    if (seen.insert(number).second) m_elements.Add(number);  // a repeated number is kept once
  }
  return 0;
}

int16_t CElementListRecord::Write(CByteWriter& writer) const {
  writer.WriteU16(kRebuildablePair);
  writer.WriteI16(m_argumentIndex);
  writer.WriteI16(m_typeCode);
  WritePair(writer);
  writer.WriteI32(m_elements.GetSize());
  for (int k = 0; k < m_elements.GetSize(); ++k) writer.WriteI32(m_elements.GetAt(k));
  return 0;
}

void CElementListRecord::Copy(const CConstructionRecord& other) {
  if (&other == this) return;
  Clear();
  if (const auto* o = dynamic_cast<const CElementListRecord*>(&other)) {
    m_elements.Copy(o->m_elements);
    m_pair[0] = o->m_pair[0];
    m_pair[1] = o->m_pair[1];
  }
  CopyFrom(other);
}

int16_t CElementListRecord::Capture(CCommandContext* context, CGeoRef input, int16_t argumentIndex) {
  Clear();
  m_argumentIndex = ResolveArgumentIndex(context, argumentIndex);
  m_typeCode = kRecordElementList;
  const int n = CGeometryEngine::GetComponentCount(input);
  for (int i = 3; i <= n && m_elements.GetSize() < kMaxElements; ++i) {
    const int32_t number = record::TagElementNumber(record::Component(input, i));
    if (number > 0) m_elements.AddUnique(number);
  }
  SetPair(n >= 1 ? record::Component(input, 1) : CGeoRef{}, n >= 2 ? record::Component(input, 2) : CGeoRef{});
  return 0;
}

CGeoRef CElementListRecord::Evaluate(CCommandContext* context) {
  std::vector<CGeoRef> cells(2);
  RebuildPair(context, cells.data());
  for (int k = 0; k < m_elements.GetSize(); ++k) {
    const int32_t number = m_elements.GetAt(k);
    if (number < 1) continue;  // names no element
    cells.push_back(record::ElementTaggedPoint(context, number));
  }
  m_result = g_geometry.MakeCompositeFromArray(cells.data(), static_cast<int16_t>(cells.size()));
  return CConstructionRecord::Evaluate(context);
}
