// What the construction records share when they capture and rebuild inputs: tag
// texts of components, point texts evaluated by the formula evaluator, the base point
// of its context, the record text formats and tagged points of the context's pattern.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/FPoint.h"
#include "formula/ConstructionRecord.h"

class CCommandContext;
class CFormula;

namespace record {

// The count (int16) and texts of types 1, 3, 11: no texts for a count below 1.
// A count (at most `limit`) and the texts, each of at most `textLimit` characters.
bool ReadTexts(CByteReader& reader, int32_t limit, std::vector<CRecordText>& texts,
               int32_t textLimit = CConstructionRecord::kMaxTextLength);
void WriteTexts(CByteWriter& writer, const std::vector<CRecordText>& texts,
                int32_t textLimit = CConstructionRecord::kMaxTextLength);

// A text as a setter keeps it: an empty one absent, a longer one cut to `limit`.
CRecordText Bounded(const CRecordText& text, int32_t limit = CConstructionRecord::kMaxTextLength);

// The first three characters of a text decide how a point text is rebuilt.
bool HasPrefix(const CRecordText& text, const char* prefix);
bool HasPrefix(const char* text, const char* prefix);

FPoint Sub(const FPoint& a, const FPoint& b);
FPoint Add(const FPoint& a, const FPoint& b);
float Distance(const FPoint& a, const FPoint& b);
// The text's characters, or null for an absent text.
const char* TextOrNull(const CRecordText& text);

// Component i (1-based) of a reference.
CGeoRef Component(CGeoRef r, int i);
// The tag text of a tagged point (kinds 54 and 55); absent when it has none.
CRecordText TagText(CGeoRef component);
// The point of a component: a tagged point's own coordinates, a point's, an
// element's start; false for none.
bool PointOf(CGeoRef component, FPoint* out);
// The element number a tagged point (kind 54) names, 0 for other components.
int32_t TagElementNumber(CGeoRef component);

// printf into a record text, cut to kMaxTextLength characters so that what is
// written reads back.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// "FST(%.4f,%.4f)" and the like, of a point.
std::string PointText(const char* function, const FPoint& p);
// "CRV(%.8f,%.8f)" of (u, v) in the frame of the segment a to b ((0, 0) when a and b
// coincide).
std::string CurveText(const FPoint& p, const FPoint& a, const FPoint& b);

// The point of a point text: the result point the evaluator leaves (its last result
// point when the text is empty or does not evaluate; (0, 0) without an evaluator).
// `lost` (when given) is set when the text named an element that does not exist.
FPoint EvaluatePoint(CCommandContext* context, const char* text, bool* lost = nullptr);
// Makes p the base point of the evaluator's context; the frame stays.
void SetBasePoint(CCommandContext* context, const FPoint& p);
// The evaluator of the context, or null.
CFormula* FormulaOf(CCommandContext* context);

// The handle of the context's pattern data (0 without one): the owner of the tagged
// points a record makes.
int32_t PatternOwner(CCommandContext* context);
// A tagged point without element (kind 55) at p with the text as its tag.
CGeoRef FreeTaggedPoint(CCommandContext* context, const FPoint& p, const char* tag);
// A tagged point without coordinates (kind 54) of element `number` in the current
// size, with an empty tag.
CGeoRef ElementTaggedPoint(CCommandContext* context, int32_t number);

// Widens a flat box as the two-point record does: a width below 0.01 grows by 0.1
// times the height on each side (10 when that is not above 0.001); then the same for
// the height with the width.
void WidenFlatBox(float* xmin, float* ymin, float* xmax, float* ymax);

}  // namespace record
