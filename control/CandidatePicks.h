// Where a tool's question inside a command is answered by a pick (which of several
// elements it means): the view's modal pick loop. The program hands in the source at
// start-up (the active pattern view's loop), a test its own queue of clicks; with none
// there is no view to pick in and the tool decides by itself.
#pragma once
#include <cstdint>

#include "control/CommandTool.h"

class CCommandContext;

class CCandidatePickSource {
 public:
  virtual ~CCandidatePickSource() = default;
  // The loop to pick in now; null when there is no view.
  virtual CPickPort* CandidatePicks() = 0;
};
void SetCandidatePickSource(CCandidatePickSource* source);
CCandidatePickSource* GetCandidatePickSource();

// The hit tests of a pick loop answered from the pattern through the context: the
// elements of a piece drawn within `tolerance` (centimetres) of the point. The view
// that runs the loop gives the messages.
class CContextPickPort : public CPickPort {
 public:
  CContextPickPort(CCommandContext& context, float tolerance) : m_context(context), m_tolerance(tolerance) {}
  CGeoRef SnapCandidates(const FPoint& at, int32_t pieceId, CIntArray& numbers) override;
  CGeoRef HitElement(int32_t number, int32_t pieceId, const FPoint& at) override;

 private:
  CCommandContext& m_context;
  float m_tolerance;
};
