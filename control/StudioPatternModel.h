// CStudioPatternModel (g_patternModel): the studio's pattern editing model, the
// parametric model with the link records of the parametric pattern, the removal of
// the links that name a deleted element, and a replay of the history against a
// temporary base size whose size-table row holds given values.
#pragma once
#include <cstdint>
#include <vector>

#include "formula/ParamPatternModel.h"

class CCommandContext;
class CParamLink;

class CStudioPatternModel : public CParamPatternModel {
  DECLARE_DYNAMIC(CStudioPatternModel)

 public:
  CStudioPatternModel() = default;

  // ---- link records of the parametric pattern; without one (no pattern attached,
  // or a plain container) there are none and none can be added.
  // The new record's index (the count before it was appended), or -1.
  int16_t AddLinkRecord(const ParamLinkData& data);
  int GetLinkRecordCount() const;
  CParamLink* GetLinkRecord(int index) const;  // null outside the list

  // Removes every link record that names the element number in either of its
  // groups. 0.
  int32_t RemoveLinksTo(int32_t number);
  // The deleting cascade removes the links of the element it deletes.
  int32_t RemoveElementReferences(int32_t number) override { return RemoveLinksTo(number); }

  // Places the marks standing on the chain's elements (numbers, signs ignored) walked
  // from `start` in the current size, at most `count` of them: the k-th placed gets
  // distances[k] less the lengths of the chain elements before its host, stored as
  // 0 within 0.001 of the host's start and as -1 (the far end) within 0.001 of its
  // end or beyond it, measured from the end the walk enters the host at; it is moved
  // to that place on the host and its tip and stroke are recomputed. The number placed.
  int32_t PlaceMarksAlongChain(CCommandContext* context, const CIntArray& chain, int count, const float* distances,
                               const FPoint& start) override;

  // The shapes standing on the listed elements set again at the places
  // MeasureAttachedPositions gave (their order): as PlaceMarksAlongChain, every one of
  // them. The number placed.
  int32_t RestoreAttachedPositions(CCommandContext* context, const CIntArray& numbers, const FPoint& start,
                                   const std::vector<float>& positions) {
    return PlaceMarksAlongChain(context, numbers, static_cast<int>(positions.size()), positions.data(), start);
  }

  // Replays the whole history over a temporary base size named "TMP" whose size-table
  // row holds `values` (one per size-table column), then the sizes of `pieces` other
  // than pieceId, then pieceId itself (the context's size list while it replays; its
  // target piece is pieceId). Afterwards pieceId is the current and master piece
  // again and shown, and the temporary piece, its data and its size-table row are
  // gone, whatever the replay did. 0; 1 without attached pattern data or when the
  // temporary piece cannot be made.
  int16_t ReplayWithSizeValues(CCommandContext* controller, int32_t pieceId, const CIntArray& pieces,
                               const float* values);
};

extern CStudioPatternModel g_patternModel;
