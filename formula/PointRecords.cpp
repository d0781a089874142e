// The point records (types 1 and 11) and the two-point record (type 8): points kept
// as the texts of the point functions that find them again, or as fractions of the
// segment between two anchors, or of the box of picked elements.
#include <algorithm>
#include <cstring>

#include "base/ByteSpan.h"
#include "base/ElementKinds.h"
#include "base/SegmentFrame.h"
#include "formula/ConstructionRecords.h"
#include "formula/Formula.h"
#include "formula/RecordSupport.h"

// The runtime classes matter here: CPointRecord::Capture asks IsKindOf for the type code, and
// because the auxiliary record derives from CPointRecord, Copy can exchange texts between the two.
IMPLEMENT_DYNAMIC(CPointRecord, CConstructionRecord)
IMPLEMENT_DYNAMIC(CAuxPointRecord, CPointRecord)
IMPLEMENT_DYNAMIC(CTwoPointRecord, CConstructionRecord)

using record::HasPrefix;

namespace {

// Every "PRE" of the text becomes "FIX".
std::string PreToFix(std::string text) {
  // Replaces the word wherever it stands, not just at the start. Both words have three letters, so
  // the search goes on right behind the replacement: "PRE(1,2)" becomes "FIX(1,2)".
  for (size_t at = text.find("PRE"); at != std::string::npos; at = text.find("PRE", at + 3)) text.replace(at, 3, "FIX");
  return text;
}

}  // namespace

// ---- type 1 and 11

void CPointRecord::Clear() {
  m_texts.clear();
  CConstructionRecord::Clear();
}

void CPointRecord::SetTexts(const std::vector<CRecordText>& texts) {
  // The old texts go first, even if the new list is empty. Texts beyond kMaxTexts are dropped and
  // the others are bounded one by one.
  m_texts.clear();
  for (const CRecordText& text : texts) {
    if (m_texts.size() >= static_cast<size_t>(kMaxTexts)) break;
    m_texts.push_back(record::Bounded(text));
  }
}

int16_t CPointRecord::Read(CByteReader& reader, int32_t /*stepVersion*/) {
  Clear();
  CReadContext named(reader, "point record");
  if (!ReadBase(reader) || !record::ReadTexts(reader, kMaxTexts, m_texts)) {
    // Write puts the base part before the texts, and a failure in either leaves the record without
    // texts.
    m_texts.clear();
    return 1;
  }
  return 0;
}

int16_t CPointRecord::Write(CByteWriter& writer) const {
  WriteBase(writer);
  record::WriteTexts(writer, m_texts);
  return 0;
}

void CPointRecord::Copy(const CConstructionRecord& other) {
  // Copying a record onto itself must stop here, since Clear would empty the source.
  if (&other == this) return;
  Clear();
  if (const auto* o = dynamic_cast<const CPointRecord*>(&other)) m_texts = o->m_texts;
  CopyFrom(other);
}

// Two or more components are encoded relative to each other; a single one keeps its tag as it is.
// No component leaves an empty list and still returns 0.
int16_t CPointRecord::Capture(CCommandContext* context, CGeoRef input, int16_t argumentIndex) {
  // Taken from the runtime class, so the auxiliary record can share this method and still get its
  // own type code.
  const int16_t code = IsKindOf(RUNTIME_CLASS(CAuxPointRecord)) ? kRecordAuxPoint : kRecordPoint;
  Clear();
  SetFlags(input);
  m_argumentIndex = ResolveArgumentIndex(context, argumentIndex);
  m_typeCode = code;
  const int n = std::min<int>(CGeometryEngine::GetComponentCount(input), kMaxTexts);
  if (n >= 2) {
    EncodePointTexts(input);
    return 0;
  }
  for (int i = 1; i <= n; ++i) m_texts.push_back(record::TagText(record::Component(input, i)));
  return 0;
}

int16_t CAuxPointRecord::Capture(CCommandContext* context, CGeoRef input, int16_t argumentIndex) {
  return CPointRecord::Capture(context, input, argumentIndex);
}

// The counterpart of DecodePointTexts: a change to how texts are made relative here needs the
// matching change there. Points tagged "FIX" count as free, the others as anchors.
void CPointRecord::EncodePointTexts(CGeoRef input) {
  const int n = std::min<int>(CGeometryEngine::GetComponentCount(input), kMaxTexts);
  // The entries start as null, so those the loop doesn't reach stay null. If the first component
  // is of another kind than expected, that holds for the whole list.
  m_texts.assign(static_cast<size_t>(n), std::nullopt);
  if (n < 1) return;
  const CGeoRef first = record::Component(input, 1);
  if (first.GetKind() != kRefTaggedNoElement) return;
  m_texts[0] = record::TagText(first);
  std::vector<FPoint> p(static_cast<size_t>(n));
  // Points a < j < i take their fractions of the segment from anchor a to point i.
  auto fractions = [&](int a, int i) {
    for (int j = a + 1; j < i; ++j) m_texts[j] = record::CurveText(p[j], p[a], p[i]);
  };
  int a = 0;
  for (int i = 0; i < n; ++i) {
    const CGeoRef c = record::Component(input, i + 1);
    // A component of another kind ends the walk. Free points still waiting for an anchor then keep
    // their null texts.
    if (c.GetKind() != kRefTagged && c.GetKind() != kRefTaggedNoElement) break;
    record::PointOf(c, &p[i]);
    const CRecordText tag = record::TagText(c);
    const bool free = HasPrefix(tag, "FIX");
    if (i == 0) continue;
    if (i == n - 1) {
      // A free last point is kept as an offset from the last anchor: with the anchor at (2, 3) and
      // the point at (7, 5) the offset is (5, 2).
      m_texts[i] = free ? record::PointText("LST", record::Sub(p[i], p[a])) : tag;
      fractions(a, i);
      continue;
    }
    if (!free) {
      // The index i + 2 in the next test is the following point, as components count from 1. It
      // exists because the last point was handled above.
      m_texts[i] = tag;
    } else if (HasPrefix(record::TagText(record::Component(input, i + 2)), "DXY")) {
      // The offset that follows is relative to this point: keep it where it was.
      m_texts[i] = record::PointText("LST", record::Sub(p[i], p[a]));
    } else {
      continue;  // free for now: a fraction once the next anchor is known
    }
    // The waiting points are resolved against the old anchor, so this must come before a moves on
    // to i.
    fractions(a, i);
    a = i;
  }
}

// Returns 1 for fewer than two texts or for one that begins with "FRM" or "PRE", and then *result
// is untouched. The base point may already have been moved by the texts before it.
int16_t CPointRecord::DecodePointTexts(CCommandContext* context, CGeoRef* result) {
  const int n = static_cast<int>(m_texts.size());
  if (n < 2) return 1;
  std::vector<FPoint> p(static_cast<size_t>(n));
  int a = 0;
  for (int i = 0; i < n; ++i) {
    const CRecordText& text = m_texts[static_cast<size_t>(i)];
    if (HasPrefix(text, "FRM") || HasPrefix(text, "PRE")) return 1;
    p[i] = record::EvaluatePoint(context, record::TextOrNull(text), &m_lostReference);
    // A "CRV" text waits for the next anchor, except in last place, where nothing follows that
    // could resolve it.
    if (i > 0 && (!HasPrefix(text, "CRV") || i == n - 1)) {
      // The offset is added before the loop below, which uses p[i] as its far end. An offset of
      // (5, 2) with the anchor now at (4, 3) gives (9, 5).
      if (HasPrefix(text, "LST")) p[i] = record::Add(p[i], p[a]);
      for (int j = a + 1; j < i; ++j) FromSegmentFrame(&p[j], p[a], p[i], p[j].x, p[j].y);
      a = i;
    }
    record::SetBasePoint(context, p[i]);  // an inner fraction hands on its raw (u, v)
  }
  // The points are appended only when all are resolved, since an inner one holds a raw fraction
  // until its anchor is reached.
  for (int i = 0; i < n; ++i)
    *result = g_geometry.AppendElement(*result, record::FreeTaggedPoint(context, p[i], record::TextOrNull(m_texts[i])));
  return 0;
}

// Tries the relative decoding first. If that refuses, the texts are evaluated one by one, each on
// its own.
CGeoRef CPointRecord::Evaluate(CCommandContext* context) {
  CGeoRef result{};
  m_lostReference = false;
  if (DecodePointTexts(context, &result) != 0) {
    // The refused attempt may have set the flag on its way, so both result and flag start again.
    result = CGeoRef{};
    m_lostReference = false;
    FPoint p{};
    for (const CRecordText& stored : m_texts) {
      if (!stored || stored->empty()) continue;
      if (HasPrefix(stored, "FRM")) {
        // The formula needs this record's context before the text is evaluated, so it is set ahead
        // of EvaluatePoint.
        if (CFormula* formula = record::FormulaOf(context)) formula->SetContext(m_formulaContext);
      }
      // "PRE" stands for the point the previous input gave, which "FIX" now holds.
      const std::string text = HasPrefix(stored, "PRE") ? PreToFix(*stored) : *stored;
      p = record::EvaluatePoint(context, text.c_str(), &m_lostReference);
      const CGeoRef tagged = record::FreeTaggedPoint(context, p, text.c_str());
      result = g_geometry.MakeComposite(result, &tagged, 1);
      // Moves the base point after each text, so the next one is evaluated with this point as its
      // base.
      record::SetBasePoint(context, p);
    }
    // A single null or empty text is skipped by the loop, so here the base point is set to the
    // initial value of p.
    if (m_texts.size() == 1) record::SetBasePoint(context, p);
  }
  m_result = result;
  return CConstructionRecord::Evaluate(context);
}

// ---- type 8

void CTwoPointRecord::Clear() {
  m_text[0].reset();
  m_text[1].reset();
  m_point[0] = m_point[1] = FPoint{};
  m_elements.clear();
  CConstructionRecord::Clear();
}

int16_t CTwoPointRecord::Read(CByteReader& reader, int32_t /*stepVersion*/) {
  Clear();
  CReadContext named(reader, "two-point record");
  int32_t m = 0;
  // The chain stops at the first failure, so later fields are not read from a wrong position.
  bool ok = ReadBase(reader) && ReadRecordText(reader, m_text[0], "first text") &&
            ReadRecordText(reader, m_text[1], "second text") && reader.ReadI32(m, "element count");
  // A count below 1 means no element numbers; the two points follow in either case.
  if (ok && m >= 1) {
    // Each number takes four bytes, and the count is checked against that before the list is
    // sized.
    ok = reader.CheckCount(m, kMaxElements, 4, "element count");
    if (ok) {
      m_elements.resize(static_cast<size_t>(m));
      for (int32_t& number : m_elements)
        if (!reader.ReadI32(number, "element number")) {
          ok = false;
          break;
        }
    }
  }
  float xy[4] = {};
  ok = ok && reader.ReadF32s(xy, 4, "points");
  if (!ok) {
    Clear();
    return 1;
  }
  m_point[0] = {xy[0], xy[1]};
  m_point[1] = {xy[2], xy[3]};
  return 0;
}

// The points are written even when Evaluate would work from the texts, because Read expects them
// in each record.
int16_t CTwoPointRecord::Write(CByteWriter& writer) const {
  WriteBase(writer);
  WriteRecordText(writer, m_text[0]);
  WriteRecordText(writer, m_text[1]);
  writer.WriteI32(static_cast<int32_t>(m_elements.size()));
  for (int32_t number : m_elements) writer.WriteI32(number);
  const float xy[4] = {m_point[0].x, m_point[0].y, m_point[1].x, m_point[1].y};
  writer.WriteF32s(xy, 4);
  return 0;
}

void CTwoPointRecord::SetTexts(const CRecordText& first, const CRecordText& second) {
  const CRecordText texts[2] = {record::Bounded(first), record::Bounded(second)};
  // The comparison uses the bounded texts, so an overlong text that is cut to the stored one
  // changes nothing.
  if (texts[0] == m_text[0] && texts[1] == m_text[1]) return;
  m_text[0] = texts[0];
  m_text[1] = texts[1];
  // Evaluate prefers the elements whenever there are some, so leaving them would make it ignore
  // the new texts.
  m_elements.clear();
  m_point[0] = m_point[1] = FPoint{};
}

void CTwoPointRecord::Copy(const CConstructionRecord& other) {
  if (&other == this) return;
  Clear();
  if (const auto* o = dynamic_cast<const CTwoPointRecord*>(&other)) {
    m_text[0] = o->m_text[0];
    m_text[1] = o->m_text[1];
    m_point[0] = o->m_point[0];
    m_point[1] = o->m_point[1];
    m_elements = o->m_elements;
  }
  CopyFrom(other);
}

namespace {

// The box of the components, widened where it is flat; an empty box is taken at the
// origin, so that the fractions stay finite.
CBoundBox FlatSafeBox(CGeoRef elements) {
  CBoundBox box = g_geometry.GetBounds(elements);
  if (box.IsEmpty()) box = CBoundBox(0, 0, 0, 0);
  // Capture divides by the width and height, so neither may be zero.
  record::WidenFlatBox(&box.xmin, &box.ymin, &box.xmax, &box.ymax);
  return box;
}

}  // namespace

// The last two components are the points and those before them the picked elements: of five, 1 to
// 3 are elements, 4 and 5 points.
int16_t CTwoPointRecord::Capture(CCommandContext* context, CGeoRef input, int16_t argumentIndex) {
  Clear();
  SetFlags(input);
  m_argumentIndex = ResolveArgumentIndex(context, argumentIndex);
  m_typeCode = kRecordTwoPoint;
  const int n = CGeometryEngine::GetComponentCount(input);
  // The record has been cleared by now, so a failed capture leaves no texts, points or elements.
  if (n < 2) return 1;
  const CGeoRef before = record::Component(input, n - 1);
  const CGeoRef last = record::Component(input, n);
  m_text[0] = record::TagText(before);
  m_text[1] = record::TagText(last);
  FPoint pLast{}, pBefore{};
  record::PointOf(last, &pLast);
  record::PointOf(before, &pBefore);
  if (n == 2) {
    // m_point runs the other way from m_text: m_point[0] belongs to the last component, m_text[0]
    // to the one before it. Without elements Evaluate uses the texts and not these coordinates.
    m_point[0] = pLast;
    m_point[1] = pBefore;
    return 0;
  }
  const int elements = std::min<int>(n - 2, kMaxElements);
  for (int i = 1; i <= elements; ++i) m_elements.push_back(record::TagElementNumber(record::Component(input, i)));
  const CBoundBox box = FlatSafeBox(g_geometry.GetComponents(input, 1, static_cast<uint16_t>(n - 2)));
  const float w = box.xmax - box.xmin, h = box.ymax - box.ymin;
  // Positions become fractions of the box. In a box from (10, 0) to (30, 10) the point (15, 5)
  // gives (0.25, 0.5). A point outside the box gives values below 0 or above 1.
  m_point[0] = {(pLast.x - box.xmin) / w, (pLast.y - box.ymin) / h};
  m_point[1] = {(pBefore.x - box.xmin) / w, (pBefore.y - box.ymin) / h};
  return 0;
}

// With elements, the points follow the present box of those elements; without them, the texts are
// evaluated.
CGeoRef CTwoPointRecord::Evaluate(CCommandContext* context) {
  CGeoRef result{};
  m_lostReference = false;
  FPoint p[2];
  CRecordText tags[2];
  if (!m_elements.empty()) {
    for (int32_t number : m_elements) {
      if (number < 1) continue;  // no element to find again
      const CGeoRef tagged = record::ElementTaggedPoint(context, number);
      result = g_geometry.MakeComposite(result, &tagged, 1);
    }
    // The fractions are applied to the box as it is now: (0.25, 0.5) in a box from (10, 0) to (50,
    // 20) gives (20, 10). If no number was usable, the box around the origin stands in.
    const CBoundBox box = FlatSafeBox(result);
    for (int i = 0; i < 2; ++i)
      p[i] = {box.xmin + m_point[i].x * (box.xmax - box.xmin), box.ymin + m_point[i].y * (box.ymax - box.ymin)};
  } else {
    for (int i = 0; i < 2; ++i) {
      // The record keeps the "FIX" form from now on, and writes it so.
      if (HasPrefix(m_text[i], "PRE")) m_text[i] = PreToFix(*m_text[i]);
      p[i] = record::EvaluatePoint(context, record::TextOrNull(m_text[i]), &m_lostReference);
      // The first point becomes the base before the second text is evaluated, so the order of the
      // two matters.
      record::SetBasePoint(context, p[i]);
      tags[i] = m_text[i];
    }
  }
  // The points go behind the elements, the order in which Capture expects its input. In the
  // element branch the tags are still null.
  for (int i = 0; i < 2; ++i) {
    const CGeoRef tagged = record::FreeTaggedPoint(context, p[i], record::TextOrNull(tags[i]));
    result = g_geometry.MakeComposite(result, &tagged, 1);
  }
  m_result = result;
  return CConstructionRecord::Evaluate(context);
}
