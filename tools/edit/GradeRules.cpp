// Grading rules of transformed points: copies of the old points' rules for the new
// points, and the rules' frames turned and mirrored with the elements. Every change
// goes through the pattern's journal, so undo gives the rules back with the elements.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/ElementId.h"
#include "base/Memory.h"
#include "pattern/GradeRuleTable.h"
#include "pattern/PatternData.h"
#include "pattern/PatternGrading.h"
#include "pattern/PatternPoints.h"
#include "pattern/RuleTransfer.h"
#include "tools/edit/EditTool.h"

namespace {

// The grading keys of an element's instance: its point links, then its attached points.
std::vector<int32_t> LinkKeys(const CPatternData& data, int32_t pieceId, int32_t number) {
  int32_t links[2] = {0, 0};
  const int n = data.GetElementLinks(pieceId, number, &links[0], &links[1]);
  // The count is held to the range 0 to 2, so a negative answer gives no keys and a larger one
  // cannot read past the array.
  return std::vector<int32_t>(links, links + (n > 0 ? (n > 2 ? 2 : n) : 0));
}

std::vector<int32_t> AttachedKeys(CPatternData& data, int32_t pieceId, int32_t number) {
  std::vector<int32_t> keys;
  if (!data.GetPoints().IsAttachedPointAlt(number)) return keys;
  HeapBlock<int32_t> ids;
  HeapBlock<float> coords;
  const int n = data.GetPoints().GetElementAttachedPoints(pieceId, number, ids.out(), coords.out());
  for (int k = 0; k < n && ids; ++k) keys.push_back(ids.get()[k]);
  return keys;
}

// Old and new keys, pair by pair, of the element pairs: the old ones read in the
// source, the new ones in the destination.
void PointPairs(CPatternData& source, CPatternData& data, const CIntArray& oldIds, const CIntArray& newIds,
                std::vector<int32_t>& oldKeys, std::vector<int32_t>& newKeys) {
  // The two lists are parallel, old id against new id; what the longer one has beyond the shorter
  // is ignored.
  for (int i = 0; i < oldIds.GetSize() && i < newIds.GetSize(); ++i) {
    const int32_t piece = GetElementIdPiece(oldIds.GetAt(i)), newPiece = GetElementIdPiece(newIds.GetAt(i));
    const int32_t a = GetElementIdNumber(oldIds.GetAt(i)), b = GetElementIdNumber(newIds.GetAt(i));
    const std::vector<int32_t> la = LinkKeys(source, piece, a), lb = LinkKeys(data, newPiece, b);
    // Keys are paired by position, which means something only when both elements have equally
    // many. Links and attached points are judged separately, so a mismatch in one does not lose
    // the other.
    if (la.size() == lb.size()) oldKeys.insert(oldKeys.end(), la.begin(), la.end()), newKeys.insert(newKeys.end(), lb.begin(), lb.end());
    const std::vector<int32_t> pa = AttachedKeys(source, piece, a), pb = AttachedKeys(data, &source == &data ? piece : newPiece, b);
    if (!pa.empty() && pa.size() == pb.size())
      oldKeys.insert(oldKeys.end(), pa.begin(), pa.end()), newKeys.insert(newKeys.end(), pb.begin(), pb.end());
  }
}

}  // namespace

// Only the point names change; the arguments after the first comma are kept as text. With h = 12,
// "P7=mov(P7,1.5,2)" becomes "P12=mov(P12,1.5,2)". `out` is filled even when the result is too
// long, so it may be used only after a true answer.
bool CEditTool::RewriteRuleText(int16_t kind, const char* text, int32_t h, std::string& out) {
  // The text may fill its field without a terminator, so the length is bounded by the field size.
  const std::string t(text, strnlen(text, kGradeRuleTextSize));
  char buffer[512];
  // The last closing bracket ends the arguments, so brackets inside the last argument survive, as
  // in "mov(P7,1,(2+3))".
  const size_t close = t.rfind(')');
  const size_t c1 = t.find(',');
  switch (kind) {
    case 1: std::snprintf(buffer, sizeof buffer, "P%d=0,0", h); break;
    case 2:
    case 3: {
      // A missing first comma is passed on as npos, so the test on c2 below covers both commas.
      const size_t c2 = c1 == std::string::npos ? c1 : t.find(',', c1 + 1);
      if (c2 == std::string::npos || close == std::string::npos || close < c2) return false;
      const std::string b = t.substr(c1 + 1, c2 - c1 - 1);
      if (kind == 2) {
        std::snprintf(buffer, sizeof buffer, "P%d=mov(P%d,%s,%s)", h, h, b.c_str(), t.substr(c2 + 1, close - c2 - 1).c_str());
        break;
      }
      const size_t c3 = t.find(',', c2 + 1);
      if (c3 == std::string::npos || close < c3) return false;
      std::snprintf(buffer, sizeof buffer, "P%d=nwr(P%d,%s,%s,%s)", h, h, b.c_str(), t.substr(c2 + 1, c3 - c2 - 1).c_str(),
                    t.substr(c3 + 1, close - c3 - 1).c_str());
      break;
    }
    case 24:
      if (c1 == std::string::npos || close == std::string::npos || close < c1) return false;
      std::snprintf(buffer, sizeof buffer, "P%d=ref(P%d,%s)", h, h, t.substr(c1 + 1, close - c1 - 1).c_str());
      break;
    default: return false;
  }
  out = buffer;
  // The rule's field holds 79 characters and its terminator: a longer text would be
  // cut into a different rule.
  return out.size() < static_cast<size_t>(kGradeRuleTextSize);
}

int16_t CEditTool::TransferGradeRules(CPatternData& data, const CIntArray& oldIds, const CIntArray& newIds,
                                      CIntArray& entries) {
  entries.RemoveAll();
  // The first id stands for the list: outside the current piece nothing is transferred and
  // `entries` stays empty.
  if (oldIds.GetSize() == 0 || GetElementIdPiece(oldIds.GetAt(0)) != data.GetPieceTable().GetCurrentPiece()) return 0;
  std::vector<int32_t> oldKeys, newKeys;
  PointPairs(data, data, oldIds, newIds, oldKeys, newKeys);
  CPatternGrading& grading = data.GetGrading();
  int32_t counter = grading.GetGradeChangeCounter();
  for (size_t k = 0; k < oldKeys.size(); ++k) {
    const int32_t g = grading.FindGradePoint(oldKeys[k]);
    // A new point that already has a grade point keeps its rules. This also covers a point shared
    // by two elements, which comes up in two pairs but is filled only the first time.
    if (g < 1 || grading.FindGradePoint(newKeys[k]) >= 1) continue;
    const int32_t h = grading.AddGradePoint(newKeys[k]);
    if (h < 1) continue;
    // Reported before the rules are read, so a grade point left empty is listed as well.
    entries.Add(h);
    // Both rule kinds are gathered here before anything is written, so a failure part-way never
    // leaves a point with half its rules.
    std::vector<GradeRule> lists[2];
    bool copied = true;
    for (int16_t kind = 0; kind < 2 && copied; ++kind) {
      for (int n = 1; n <= grading.GetGradeRuleCount(g, kind) && copied; ++n) {
        GradeRule rule;
        char text[kGradeRuleTextSize + 1] = {};
        std::string rewritten;
        // A rule with stamp -1 counts as one that cannot be copied, just like a failed read or a
        // text RewriteRuleText refuses.
        copied = grading.GetGradeRule(g, kind, n, &rule.pieceId, &rule.code, text, &rule.stamp) == 0 &&
                 rule.stamp != -1 && grading.GetGradeRuleAmount(g, kind, n, &rule.amount, &rule.mode) == 0 &&
                 RewriteRuleText(rule.code, text, h, rewritten);
        if (!copied) break;
        // The field is cleared first, so the shorter text copied in is terminated and no bytes of
        // an earlier text remain behind it.
        std::memset(rule.text, 0, sizeof rule.text);
        std::memcpy(rule.text, rewritten.data(), rewritten.size());
        lists[kind].push_back(rule);
      }
    }
    // A point whose rules cannot all be copied keeps an empty entry.
    if (!copied) continue;
    // Stamps are drawn only once all rules were copied, kind 0 first: from a counter of 10, two
    // rules and one rule get 11, 12 and 13. A refused point uses up none.
    for (auto& list : lists)
      for (GradeRule& rule : list) rule.stamp = ++counter;
    for (int16_t kind = 0; kind < 2; ++kind)
      grading.ReplaceGradeRules(h, kind, lists[kind].data(), static_cast<int>(lists[kind].size()));
  }
  // The counter is kept locally and written back once, and only if a stamp was drawn.
  if (counter != grading.GetGradeChangeCounter()) grading.SetGradeChangeCounter(counter);
  return 0;
}

int16_t CEditTool::TransferGradeRules(CPatternData& source, CPatternData& destination, const CIntArray& oldIds,
                                      const CIntArray& newIds) {
  if (oldIds.GetSize() == 0 || newIds.GetSize() == 0) return 0;
  std::vector<int32_t> oldKeys, newKeys;
  PointPairs(source, destination, oldIds, newIds, oldKeys, newKeys);
  // The keys come from two patterns, so an old key is only looked up in the source and a new key
  // only in the destination.
  for (size_t k = 0; k < oldKeys.size(); ++k) TransferPointRule(destination, newKeys[k], source, oldKeys[k]);
  return 0;
}

int16_t CEditTool::CollectGradePoints(CPatternData& data, const CIntArray& ids, CIntArray& entries) {
  entries.RemoveAll();
  if (ids.GetSize() == 0) return 0;
  // Ids may come with a negative sign, which is taken off before piece and number are unpacked.
  const int32_t piece = GetElementIdPiece(ids.GetAt(0) < 0 ? -ids.GetAt(0) : ids.GetAt(0));
  if (piece != data.GetPieceTable().GetCurrentPiece()) return 0;
  for (int i = 0; i < ids.GetSize(); ++i) {
    const int32_t number = GetElementIdNumber(ids.GetAt(i) < 0 ? -ids.GetAt(i) : ids.GetAt(i));
    // Elements that meet share a point, so entries are added once only. TransformGradeRules works
    // entry by entry, and a doubled entry would be turned by 60 degrees for a turn of 30.
    for (int32_t key : LinkKeys(data, piece, number))
      if (const int32_t e = data.GetGrading().FindGradePoint(key); e >= 1) entries.AddUnique(e);
    for (int32_t key : AttachedKeys(data, piece, number))
      if (const int32_t e = data.GetGrading().FindGradePoint(key); e >= 1) entries.AddUnique(e);
  }
  return 0;
}

// Takes the grade point numbers that CollectGradePoints or the first TransferGradeRules puts in
// `entries`. The change is relative to the rules' present state, so a second call turns them
// again.
int16_t CEditTool::TransformGradeRules(CPatternData& data, const CIntArray& entries, float angle, int16_t mirror) {
  // Nothing to journal for a plain move.
  if (angle == 0 && mirror == 0) return 0;
  for (int i = 0; i < entries.GetSize(); ++i)
    data.GetGrading().ApplyGradeRuleAmount(entries.GetAt(i), 0, angle, static_cast<uint16_t>(mirror));
  return 0;
}
