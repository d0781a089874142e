/*
 * Carries construction inputs between geometry references and record texts. On capture, a
 * component's tag text, point or element number is read and a point is written as a function text;
 * on rebuild, the text goes through the context's formula evaluator and the resulting point
 * becomes a tagged point again. The evaluator's context is shared state, so SetBasePoint has to
 * run before EvaluatePoint for a text that starts from the base point. A missing context,
 * evaluator or pattern gives a null, a zero or no effect.
 */
#include "formula/RecordSupport.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "base/ByteSpan.h"
#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/SegmentFrame.h"
#include "base/SysAttr.h"
#include "formula/CommandContext.h"
#include "formula/ElementGeometry.h"
#include "formula/Formula.h"
#include "formula/PatternModel.h"
#include "pattern/PatternHandle.h"

namespace record {

namespace {
constexpr int kTextBuffer = 256;  // what the engine's text reads may write
}

bool ReadTexts(CByteReader& reader, int32_t limit, std::vector<CRecordText>& texts, int32_t textLimit) {
  int16_t n = 0;
  if (!reader.ReadI16(n, "text count")) return false;
  // A count below 1 is a valid empty list. It returns before the resize, so `texts` keeps whatever
  // the caller passed in.
  if (n < 1) return true;
  // Each text takes at least its 4-byte length.
  if (!reader.CheckCount(n, limit, 4, "text count")) return false;
  // Sized only after CheckCount has accepted the count, so a count over the limit allocates
  // nothing.
  texts.resize(static_cast<size_t>(n));
  for (CRecordText& text : texts)
    if (!ReadRecordText(reader, text, "record text", textLimit)) return false;
  return true;
}

void WriteTexts(CByteWriter& writer, const std::vector<CRecordText>& texts, int32_t textLimit) {
  writer.WriteI16(static_cast<int16_t>(texts.size()));
  for (const CRecordText& text : texts) WriteRecordText(writer, text, textLimit);
}

CRecordText Bounded(const CRecordText& text, int32_t limit) {
  if (!text || text->empty()) return std::nullopt;
  CRecordText out = text;
  if (out->size() > static_cast<size_t>(limit)) out->resize(static_cast<size_t>(limit));
  return out;
}

FPoint Sub(const FPoint& a, const FPoint& b) { return {a.x - b.x, a.y - b.y}; }
FPoint Add(const FPoint& a, const FPoint& b) { return {a.x + b.x, a.y + b.y}; }
float Distance(const FPoint& a, const FPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }
const char* TextOrNull(const CRecordText& text) { return text ? text->c_str() : nullptr; }

// A text shorter than the prefix does not match, because the comparison stops at its terminator:
// "DX" fails against "DXY". A null text matches nothing.
bool HasPrefix(const char* text, const char* prefix) {
  return text != nullptr && std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

bool HasPrefix(const CRecordText& text, const char* prefix) { return text && HasPrefix(text->c_str(), prefix); }

CGeoRef Component(CGeoRef r, int i) {
  return g_geometry.GetComponents(r, static_cast<uint16_t>(i), static_cast<uint16_t>(i));
}

CRecordText TagText(CGeoRef component) {
  char buffer[kTextBuffer] = {};
  const int16_t kind = component.GetKind();
  if (kind != kRefTagged && kind != kRefTaggedNoElement) return std::nullopt;
  g_geometry.GetTagText(component, buffer);
  // The last byte is forced to zero so that building the string below cannot run past the buffer,
  // however much the read filled.
  buffer[kTextBuffer - 1] = 0;
  if (buffer[0] == 0) return std::nullopt;
  std::string text(buffer);
  if (text.size() > static_cast<size_t>(CConstructionRecord::kMaxTextLength))
    text.resize(static_cast<size_t>(CConstructionRecord::kMaxTextLength));
  return text;
}

bool PointOf(CGeoRef component, FPoint* out) { return PointOfRef(component, out); }

int32_t TagElementNumber(CGeoRef component) {
  if (component.GetKind() != kRefTagged) return 0;
  CPatternData* pattern = nullptr;
  int32_t id = 0;
  g_geometry.GetTagPoint(component, &pattern, &id);
  return GetElementIdNumber(id);
}

std::string Format(const char* format, ...) {
  char buffer[CConstructionRecord::kMaxTextLength + 1];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  // vsnprintf returns the length the whole text would have had, but the buffer holds the cut,
  // terminated text, so that is what is returned. A formatting error gives an empty string.
  return n < 0 ? std::string() : std::string(buffer);
}

std::string PointText(const char* function, const FPoint& p) {
  return Format("%s(%.4f,%.4f)", function, static_cast<double>(p.x), static_cast<double>(p.y));
}

std::string CurveText(const FPoint& p, const FPoint& a, const FPoint& b) {
  float u = 0.0f, v = 0.0f;
  ToSegmentFrame(p, a, b, &u, &v);  // coinciding anchors leave (0, 0)
  return Format("CRV(%.8f,%.8f)", static_cast<double>(u), static_cast<double>(v));
}

CFormula* FormulaOf(CCommandContext* context) { return context != nullptr ? context->GetFormula() : nullptr; }

// An empty text skips the evaluation and reads the result point already there. `lost` is set but
// never cleared here, so one flag can collect over several calls and the caller must start it at
// false.
FPoint EvaluatePoint(CCommandContext* context, const char* text, bool* lost) {
  CFormula* formula = FormulaOf(context);
  if (formula == nullptr) return FPoint{};
  if (text != nullptr && text[0] != 0) {
    formula->EvaluateText(context, text, static_cast<int>(std::strlen(text)));
    if (lost != nullptr && formula->GetLastError() == FormulaError::kMissingElement) *lost = true;
  }
  return formula->GetResultPoint();
}

void SetBasePoint(CCommandContext* context, const FPoint& p) {
  CFormula* formula = FormulaOf(context);
  if (formula == nullptr) return;
  float block[6];
  // SetContext takes the base point and the frame together, so the present six values are copied
  // first and just the first two replaced; otherwise the frame would be overwritten with garbage.
  std::memcpy(block, formula->GetContextBlock() + CFormula::kCallerContextSize, sizeof block);
  block[0] = p.x;
  block[1] = p.y;
  formula->SetContext(block);
}

int32_t PatternOwner(CCommandContext* context) {
  CPatternModel* model = context != nullptr ? context->GetModel() : nullptr;
  CPatternData* data = model != nullptr ? model->GetPatternData() : nullptr;
  return data != nullptr ? GetPatternHandle(data) : 0;
}

CGeoRef FreeTaggedPoint(CCommandContext* context, const FPoint& p, const char* tag) {
  return g_geometry.MakeTaggedPoint(2, &p, &p, 0, PatternOwner(context), 0, tag);
}

CGeoRef ElementTaggedPoint(CCommandContext* context, int32_t number) {
  const FPoint none{};
  // The id is packed for the size current at the call, so the same element number gives another
  // reference after the size changes.
  const int32_t id = PackElementId(number, g_drawState.GetCurrentSize(), 0);
  return g_geometry.MakeTaggedPoint(-1, &none, &none, 0, PatternOwner(context), id, nullptr);
}

// The second test sees the width the first may have changed. A box from (0,0) to (0,50) becomes -5
// to 5 wide. A single point has no height to scale from, so it grows by 10 on each side in x, then
// by 0.1 * 20 = 2 in y: 20 by 4.
void WidenFlatBox(float* xmin, float* ymin, float* xmax, float* ymax) {
  if (*xmax - *xmin < 0.01f) {
    float d = 0.1f * (*ymax - *ymin);
    if (!(d > 0.001f)) d = 10.0f;
    *xmin -= d;
    *xmax += d;
  }
  if (*ymax - *ymin < 0.01f) {
    float d = 0.1f * (*xmax - *xmin);
    if (!(d > 0.001f)) d = 10.0f;
    *ymin -= d;
    *ymax += d;
  }
}

}  // namespace record
