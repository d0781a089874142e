// Test helper: the view's pick loop answered from a queue. While it lives it is the
// candidate pick source: a tool's question is answered with the queued clicks (a left
// click at a world point, or the right button), in order; a loop that finds the queue
// empty ends unanswered. Hit tests go to the pattern the context is bound to.
#pragma once
#include <deque>

#include "control/CandidatePicks.h"

class CQueuedPicks : public CContextPickPort, public CCandidatePickSource {
 public:
  // `tolerance` in centimetres: the pick box of a click.
  explicit CQueuedPicks(CCommandContext& context, float tolerance = 0.2f) : CContextPickPort(context, tolerance) {
    SetCandidatePickSource(this);
  }
  ~CQueuedPicks() override {
    if (GetCandidatePickSource() == this) SetCandidatePickSource(nullptr);
  }
  void Answer(float x, float y) { Push(PickMessage::kLeftDown, x, y); }
  void Refuse() { Push(PickMessage::kRightDown, 0, 0); }
  // How many questions a loop was run for.
  int Loops() const { return m_loops; }

  CPickPort* CandidatePicks() override {
    ++m_loops;
    return this;
  }
  bool WaitMessage(PickMessage& message) override {
    if (m_queue.empty()) return false;
    message = m_queue.front();
    m_queue.pop_front();
    return true;
  }

 private:
  void Push(PickMessage::Kind kind, float x, float y) {
    PickMessage m;
    m.kind = kind;
    m.world = FPoint{x, y};
    m_queue.push_back(m);
  }
  std::deque<PickMessage> m_queue;
  int m_loops = 0;
};
