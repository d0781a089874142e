// Text elements: the value of a typed text, shape texts at points and fitted between
// two points, and the text command that sets, replaces, refits and deletes the texts
// of the shown pieces through the editing model.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/DoubleByte.h"
#include "base/ElementId.h"
#include "base/RecordLayout.h"
#include "geometry/EngineModelPort.h"
#include "geometry/EngineCells.h"
#include "geometry/EngineExpansion.h"
#include "geometry/GeometryEngine.h"
#include "geometry/StarPattern.h"
#include "pattern/PieceElement.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"

using namespace EngineRun;

namespace {

// Builds text elements in the cell pool and edits the texts stored in the pattern. A pool text is
// one run of cells: a point reference, then a fixed-size record with the wording and layout.
// FitTextBetweenPoints works out such a record and passes it to MakeTextsAtPoints, which appends
// the run. EditPatternTexts fetches shapes from the model, picks them by tag, equality or
// MatchesStarPattern, and hands changed shapes back through UpdateElement; its refit mode takes
// the new geometry from FitTextBetweenPoints.
constexpr float kLeastFitSide = 0.1f;
constexpr int16_t kCentred = 2;
constexpr int16_t kEraseCode = -4;
constexpr size_t kMaxEditText = 256;  // longer search and replacement texts are refused

// Whether byte offset `at` of the text starts a character (or is its end).
bool StartsCharacter(const char* text, size_t n, size_t at) {
  // Both ends count as boundaries without a lookup, so only inner offsets reach MapTextPosition.
  if (at == 0 || at == n) return true;
  int16_t index = 0;
  MapTextPosition(2, text, static_cast<int16_t>(n), static_cast<int16_t>(at), &index);
  return index > 0;
}

}  // namespace

// The first star splits the pattern into a prefix and a suffix, and later stars are dropped:
// "a*b*c" asks for a text that starts with "a" and ends with "bc".
bool MatchesStarPattern(const char* text, const char* pattern) {
  if (text == nullptr || pattern == nullptr) return false;
  const std::string p(pattern);
  const size_t star = p.find('*');
  const std::string prefix = p.substr(0, star);
  std::string suffix;
  if (star != std::string::npos)
    for (size_t i = star + 1; i < p.size(); ++i)
      if (p[i] != '*') suffix += p[i];
  const size_t n = std::strlen(text);
  // Prefix and suffix may not share bytes: "AB*BC" needs four, so "ABC" fails. The test also keeps
  // the unsigned subtraction for the suffix start from wrapping.
  if (prefix.size() + suffix.size() > n) return false;
  // Equal bytes are not enough: a prefix that ends between the two bytes of a double-byte
  // character is no match.
  if (!prefix.empty() && (std::memcmp(text, prefix.data(), prefix.size()) != 0 ||
                          !StartsCharacter(text, n, prefix.size())))
    return false;
  const size_t from = n - suffix.size();
  // The second byte of a double-byte character can equal a single-byte character, so the suffix
  // must also begin on a character boundary.
  if (!suffix.empty() && (std::memcmp(text + from, suffix.data(), suffix.size()) != 0 ||
                          !StartsCharacter(text, n, from)))
    return false;
  return true;
}

// An empty text or a null context also gives 0, so the caller cannot tell these from a text whose
// value is zero.
float CGeometryEngine::EvalTextValue(CEngineModelPort* context, int16_t flag, CGeoRef text) {
  char buffer[kTextCells * 16] = {};
  int16_t length = 0;
  if (GetText(text, buffer, &length) != length + 1 || length <= 0) return 0;
  return context != nullptr ? context->EvaluateText(buffer, length, flag) : 0;
}

// Components that yield no point are skipped, so the result can have fewer components than E and
// their positions need not correspond. The record must have TextRec::kSize readable bytes.
CGeoRef CGeometryEngine::MakeTextsAtPoints(CGeoRef e, const void* record) {
  if (record == nullptr) return {};
  const auto* rec = static_cast<const uint8_t*>(record);
  const uint16_t textLength = static_cast<uint16_t>(RecTextLen(rec, TextRec::kText, TextRec::kMaxText));
  CGeoRef result;
  const int n = GetComponentCount(e);
  for (int i = 1; i <= n; ++i) {
    const CGeoRef c = GetComponents(e, static_cast<uint16_t>(i), static_cast<uint16_t>(i));
    CGeoRef at = c;
    if (c.kind != kGeomPoint) {
      ExpandedElement x(*this, c);
      if (x.kind != kGeomPoint || !x.Has()) continue;
      const FPoint p = x.First();
      // A component that is not a plain point gets a new point cell for its text. A plain point is
      // referenced directly, so its text follows when that cell is moved.
      at = MakePoint(&p.x, &p.y);
    }
    std::vector<GeoCell> run(1 + kTextCells);
    // The point reference has to fill the first cell of the run: RotateMoveElement reads it from
    // there to turn the text.
    std::memcpy(run[0].bytes, &at, sizeof at);
    std::memcpy(run[1].bytes, rec, TextRec::kSize);
    // The text field always ends inside the record.
    run[kTextCells].bytes[15] = 0;
    const int32_t cell = AppendCells(run.data(), static_cast<int32_t>(run.size()));
    // Cell 0 means the storage could not grow; this point gets no text and the loop goes on.
    if (cell == 0) continue;
    const CGeoRef text = MakeRef(kGeomText, 0, textLength, cell);
    result = MakeComposite(result, &text, 1);
  }
  return result;
}

CGeoRef CGeometryEngine::FitTextBetweenPoints(CGeoRef a, CGeoRef b, CGeoRef text) {
  FPoint p, q;
  {
    ExpandedElement x(*this, a), y(*this, b);
    if (!x.Has() || !y.Has()) return {};
    p = x.First();
    q = y.First();
  }
  const float w = std::fabs(p.x - q.x), h = std::fabs(p.y - q.y);
  char buffer[kTextCells * 16] = {};
  int16_t length = 0;
  // Both sides must reach the minimum, so two points on one horizontal or vertical line give no
  // text.
  if (w < kLeastFitSide || h < kLeastFitSide) return {};
  if (GetText(text, buffer, &length) != length + 1 || length <= 0) return {};
  // The text runs along the longer side; a square box counts as upright and gets the quarter turn.
  const bool alongX = w > h;
  const float longSide = alongX ? w : h, shortSide = alongX ? h : w;

  uint8_t rec[TextRec::kSize] = {};
  int16_t bytes = 0, chars = 0;
  const int16_t n = static_cast<int16_t>(length < static_cast<int16_t>(TextRec::kMaxText) ? length : TextRec::kMaxText);
  CountTextChars(buffer, n, nullptr, &bytes, &chars);
  std::memcpy(rec + TextRec::kText, buffer, static_cast<size_t>(n));
  float height = shortSide;
  // The height is the short side unless the characters would then overrun the long side, taking
  // each to be as wide as it is high. In a 10 by 2 box, 4 characters allow 2.5 and the height
  // stays 2; 8 characters reduce it to 1.25.
  if (chars > 0 && longSide / chars < height) height = longSide / chars;
  RecSetI16(rec, TextRec::kQuarterTurn, alongX ? 0 : 1);
  RecSetI16(rec, TextRec::kHAlign, kCentred);
  RecSetI16(rec, TextRec::kVAlign, kCentred);
  RecSetF32(rec, TextRec::kAngle, 0);
  RecSetF32(rec, TextRec::kAngle2, 0);
  RecSetF32(rec, TextRec::kHeight, height);
  // The anchor is the middle of the box, which goes with the centred alignment set in the record
  // both ways.
  const float mx = (p.x + q.x) / 2, my = (p.y + q.y) / 2;
  return MakeTextsAtPoints(MakePoint(&mx, &my), rec);
}

int16_t CGeometryEngine::EditPatternTexts(CEngineModelPort* context, int16_t mode, CGeoRef s, CGeoRef r,
                                          const uint8_t* records) {
  CEngineModelPort* model = context != nullptr && context->HasModel() ? context : nullptr;
  if (model == nullptr || mode < 1 || mode > 7) return 1;
  // The search and the replacement texts the mode reads.
  char search[kTextCells * 16] = {}, replacement[kTextCells * 16] = {};
  const auto usable = [&](CGeoRef t, char* into) {
    int16_t length = 0;
    return GetText(t, into, &length) == length + 1 && length > 0 && static_cast<size_t>(length) <= kMaxEditText;
  };
  // In these modes S is a search text. Modes 1 and 4 read S as tagged points instead, and mode 6
  // does not use it.
  const bool searches = mode == 2 || mode == 3 || mode == 5 || mode == 7;
  if (searches && !usable(s, search)) return 1;
  if ((mode == 2 || mode == 5) && !usable(r, replacement)) return 1;
  if (mode == 1 && records == nullptr) return 1;

  // The texts of the shown pieces, by packed id (collected first: deleting changes
  // the lists).
  std::vector<int32_t> texts;
  for (int k = 1; k <= model->GetShownPieceCount(); ++k) {
    CShapeRefList list;
    model->GetPieceElements(model->GetShownPieceId(k), list);
    for (int i = 0; i < list.GetSize(); ++i) {
      const auto* e = dynamic_cast<const CPieceElement*>(list.GetAt(i));
      if (e != nullptr && e->m_elementNumber >= 0 && e->GetType() == kGeomText)
        texts.push_back(PackElementId(e->m_elementNumber, e->m_pieceId, 0));
    }
  }
  CElementPainter* painter = context->IsCurrentPieceShown() ? context->GetPainter() : nullptr;
  const auto textOf = [](const CShape& shape) {
    const auto* rec = static_cast<const uint8_t*>(shape.GetGeomDataPtr());
    return rec != nullptr ? std::string(reinterpret_cast<const char*>(rec + TextRec::kText),
                                        RecTextLen(rec, TextRec::kText, TextRec::kMaxText))
                          : std::string();
  };
  const auto change = [&](int32_t id, CShape& shape, int16_t flags) {
    context->DrawShapeInView(shape, kEraseCode);
    model->UpdateElement(flags, id, shape);
    context->DrawShapeInView(shape, 0);
  };
  // The record is copied whole so that the text keeps its height, angles and alignment. The text
  // field is cleared first, or "XY" written over "ABCD" would read "XYCD". The shape must have
  // geometry data, which fetch has checked.
  const auto setText = [&](int32_t id, CShape& shape, const char* text) {
    uint8_t rec[TextRec::kSize] = {};
    std::memcpy(rec, shape.GetGeomDataPtr(), TextRec::kSize);
    std::memset(rec + TextRec::kText, 0, TextRec::kTextRoom);
    std::memcpy(rec + TextRec::kText, text, std::min(std::strlen(text), TextRec::kMaxText));
    if (shape.SetGeomData(kGeomText, rec) == 0) change(id, shape, kUpdateGeomData);
  };
  const auto selected = [&](const std::string& text) {
    return mode == 6 || ((mode == 2 || mode == 3) && text == search) ||
           ((mode == 5 || mode == 7) && MatchesStarPattern(text.c_str(), search));
  };
  // Elements are read again by id just before use, because a cascading delete earlier in the loop
  // may have removed one that was already collected.
  const auto fetch = [&](int32_t id, CShape& shape) {
    return model->GetElement(id, shape) != 0 && shape.GetType() == kGeomText && shape.GetGeomDataPtr() != nullptr;
  };

  if (mode == 1 || mode == 4) {
    // Mode 1 walks all components of S, mode 4 only the first.
    const int n = mode == 1 ? GetComponentCount(s) : 1;
    for (int i = 1; i <= n; ++i) {
      CPatternData* data = nullptr;
      int32_t id = 0;
      CShape shape;
      const CGeoRef c = GetComponents(s, static_cast<uint16_t>(i), static_cast<uint16_t>(i));
      if (GetTagPoint(c, &data, &id) == 0 || GetElementIdNumber(id) < 0 || !fetch(id, shape)) continue;
      if (mode == 1) {
        uint8_t rec[TextRec::kSize];
        // Records go by component position, so a skipped component still uses up its record:
        // component 3 reads from 2 * TextRec::kSize whether or not component 2 was a text.
        std::memcpy(rec, records + static_cast<size_t>(i - 1) * TextRec::kSize, TextRec::kSize);
        rec[TextRec::kSize - 1] = 0;
        RecSetI16(rec, TextRec::kSetMarker, 1);  // a stored text's record is always set
        if (shape.SetGeomData(kGeomText, rec) == 0) change(id, shape, kUpdateGeomData);
        continue;
      }
      if (GetComponentCount(r) != 2) return 1;
      const std::string text = textOf(shape);
      // The stored wording is wrapped in a plain text element because FitTextBetweenPoints reads
      // its text through GetText.
      const CGeoRef fitted = FitTextBetweenPoints(GetComponents(r, 1, 1), GetComponents(r, 2, 2),
                                                  MakeText(text.c_str(), static_cast<int16_t>(text.size())));
      ExpandedElement x(*this, GetComponents(fitted, 1, 1));
      // A failed fit gives an empty reference. Testing for it before the erasing draw leaves the
      // old text on screen and in the model.
      if (x.kind != kGeomText || !x.Has()) continue;
      context->DrawShapeInView(shape, kEraseCode);
      if (shape.SetGeometry(kGeomText, x.points, x.counts) != 0) continue;
      // Both flags are passed because a refit replaces the anchor point as well as the record.
      model->UpdateElement(kUpdateGeometry | kUpdateGeomData, id, shape);
      context->DrawShapeInView(shape, 0);
    }
    return 0;
  }

  // The remaining modes work on the collected ids: 2 and 5 replace the wording, 3, 6 and 7 delete.
  // Finding no matching text still answers 0.
  for (int32_t id : texts) {
    CShape shape;
    if (!fetch(id, shape) || !selected(textOf(shape))) continue;
    if (mode == 2 || mode == 5)
      setText(id, shape, replacement);
    else
      model->DeleteElementCascade(painter, id);
  }
  return 0;
}
