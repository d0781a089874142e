// The command groups: a finished command's record names a group (1 to 10) and two
// parameters; the group routine chooses the tool and its operation. Every group but
// 7 runs inside a pool scope, so the cells it makes are released when it returns;
// group 7 leaves its result element in the interrupted command's script, which reads
// it afterwards.
#include "control/DesignController.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/ElementKinds.h"
#include "base/SysAttr.h"
#include "formula/CommandScript.h"
#include "formula/ConstructionRecords.h"
#include "formula/Formula.h"
#include "formula/RecordSupport.h"
#include "formula/StepStack.h"

namespace {

constexpr int16_t kGroupKeepsCells = 7;
constexpr int16_t kGroupDraw = 1;
constexpr int16_t kNothingDone = 2;
constexpr int16_t kStepGroupNone = 999;

// The group work that takes each pick as the picked point in every size of the
// working size list (component k: the point in the k-th size), the form in which a
// history step hands its picks over: the grading checks that stack every other size
// on the base by a point, a direction or the layer's box. These commands keep no
// history step of their own, so their picks are taken again here in every size.
struct PerSizePicks {
  int16_t group, first, secondLow, secondHigh;
};
constexpr PerSizePicks kPerSizePicks[] = {{8, 5, 1, 2}};

bool TakesPicksPerSize(int16_t group, int16_t first, int16_t second) {
  for (const PerSizePicks& p : kPerSizePicks)
    if (p.group == group && p.first == first && second >= p.secondLow && second <= p.secondHigh) return true;
  return false;
}

}  // namespace

bool CDesignController::PicksInEverySize(const CGeoRef* refs, CGeoRef* perSize) {
  const CCommandScript* script = GetCurrentScript();
  if (refs == nullptr || script == nullptr || script->GetCommand().words[kWordHistoryMode] > 0 ||
      g_recordManager.IsReplaying())
    return false;
  CIntArray sizes;
  GetApplySizes(sizes);
  const int16_t saved = g_drawState.GetCurrentSize();
  for (int16_t slot = 0; slot < CCommandScript::kPickedRoom; ++slot) {
    perSize[slot] = refs[slot];
    const uint16_t n = CGeometryEngine::GetComponentCount(refs[slot]);
    if (n == 0 || sizes.GetSize() == 0) continue;
    // Picked elements are found again by their numbers, picked points by the texts
    // that construct them, as the history's records do.
    std::unique_ptr<CConstructionRecord> again;
    if (g_geometry.GetComponents(refs[slot], 1, 1).GetKind() == kRefTagged) {
      auto elements = std::make_unique<CElementPickRecord>();
      elements->Capture(this, refs[slot], slot);
      again = std::move(elements);
    } else {
      auto points = std::make_unique<CPointRecord>();
      std::vector<CRecordText> texts;
      for (uint16_t j = 1; j <= n; ++j) texts.push_back(record::TagText(g_geometry.GetComponents(refs[slot], j, j)));
      points->SetTexts(texts);
      again = std::move(points);
    }
    std::vector<CGeoRef> each;
    for (int k = 0; k < sizes.GetSize(); ++k) {
      FollowSize(this, sizes.GetAt(k));
      each.push_back(again->Evaluate(this));
    }
    perSize[slot] = g_geometry.MakeCompositeFromArray(each.data(), static_cast<int16_t>(each.size()));
  }
  FollowSize(this, saved);
  return true;
}

bool CDesignController::PointsInEverySize(const CGeoRef* refs, CGeoRef* perSize) {
  CCommandScript* script = GetCurrentScript();
  if (refs == nullptr || script == nullptr || g_recordManager.IsReplaying()) return false;
  CIntArray sizes;
  GetApplySizes(sizes);
  if (sizes.GetSize() < 2) return false;
  const int16_t saved = g_drawState.GetCurrentSize();
  bool any = false;
  // The last point the command placed, in each size: a typed offset is taken from it
  // (this step's own points before the earlier steps'), as it was when typed.
  std::vector<FPoint> last(static_cast<size_t>(sizes.GetSize()));
  for (int16_t slot = 0; slot < CCommandScript::kPickedRoom; ++slot) {
    perSize[slot] = refs[slot];
    const uint16_t n = CGeometryEngine::GetComponentCount(refs[slot]);
    const ScriptStep* step = script->GetStep(slot);
    if (n == 0 || refs[slot].kind == kRefJoined || step == nullptr || step->code != kKindP) continue;
    FPoint placed{};
    const bool isPoint = record::PointOf(g_geometry.GetComponents(refs[slot], n, n), &placed);
    // Point steps only: picked elements are each size's own already (found again by
    // their numbers), values and texts are the same in every size.
    // Only points whose texts name a measure of the size table or an element (its
    // end, middle, a crossing) differ from size to size; the others stand for every
    // size as they are.
    std::vector<CRecordText> texts;
    bool points = true, measured = false;
    for (uint16_t j = 1; j <= n && points; ++j) {
      const CGeoRef c = g_geometry.GetComponents(refs[slot], j, j);
      points = c.GetKind() != kRefTagged;
      if (!points) break;
      texts.push_back(record::TagText(c));
      const char* text = record::TextOrNull(texts.back());
      measured = measured || (text != nullptr && (std::strchr(text, '[') != nullptr || std::strstr(text, "(E") != nullptr));
    }
    if (!points || !measured) {
      // The same in every size.
      if (isPoint) std::fill(last.begin(), last.end(), placed);
      continue;
    }
    CGeoRef joined;
    for (int k = 0; k < sizes.GetSize(); ++k) {
      FollowSize(this, sizes.GetAt(k));
      // Each point in turn, an offset from the one before as it lies in this size.
      std::vector<CGeoRef> chain;
      FPoint& base = last[static_cast<size_t>(k)];
      for (const CRecordText& text : texts) {
        int32_t context[6] = {};
        std::memcpy(context, &base, sizeof base);
        if (CFormula* formula = GetFormula()) formula->SetContext(context);
        CPointRecord one;
        one.SetTexts({text});
        const CGeoRef point = g_geometry.GetComponents(one.Evaluate(this), 1, 1);
        chain.push_back(point);
        record::PointOf(point, &base);
      }
      const CGeoRef each = g_geometry.MakeCompositeFromArray(chain.data(), static_cast<int16_t>(chain.size()));
      joined = g_geometry.JoinElements(joined, &each, 1);
    }
    joined.flags = refs[slot].flags;
    perSize[slot] = joined;
    any = true;
  }
  FollowSize(this, saved);
  return any;
}

void CDesignController::SetCommandGroup(int group, CCommandGroup* routine) {
  if (group >= 1 && group <= kGroupCount) m_groups[group] = routine;
}

CCommandGroup* CDesignController::GetCommandGroup(int group) const {
  return group >= 1 && group <= kGroupCount ? m_groups[group] : nullptr;
}

int16_t CDesignController::ExecuteGroup(int16_t group, int16_t first, int16_t second, CGeoRef* refs) {
  auto run = [&]() -> int16_t {
    if (group < 1 || group > kGroupCount) return kNothingDone;
    CCommandGroup* routine = m_groups[group];
    if (routine == nullptr) {
      Note("command group " + std::to_string(group) + " is not available");
      return kNothingDone;
    }
    CGeoRef perSize[CCommandScript::kPickedRoom];
    if (TakesPicksPerSize(group, first, second) && PicksInEverySize(refs, perSize))
      return routine->RunGroup(*this, first, second, perSize);
    // The drawing commands' points, typed with a size's measures, stand in every size
    // where that size's measures put them.
    if (group == kGroupDraw && PointsInEverySize(refs, perSize)) return routine->RunGroup(*this, first, second, perSize);
    return routine->RunGroup(*this, first, second, refs);
  };
  if (group == kGroupKeepsCells) return run();
  CPoolScope scope(g_geometry);
  return run();
}

int16_t CDesignController::ExecuteStepGroup(int16_t group, int16_t first, int16_t second, CGeoRef* refs) {
  if (group == kStepGroupNone && first == kStepGroupNone && second == kStepGroupNone) return kNothingDone;
  return ExecuteGroup(group, first, second, refs);
}
