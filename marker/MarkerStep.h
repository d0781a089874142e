// CMarkerStep: one undo step of a marker layer as a scope, in the shape of the
// pattern's journal step. The constructor opens the step, Commit() closes it as one
// undo step, and a step left without a commit (a refused action, an early return)
// is taken back when the scope ends, so no half-made change stays in the layer or
// waits to join the next step.
#pragma once

#include "marker/MarkerLayer.h"

class CMarkerStep {
 public:
  // Opens the step: actions still pending are taken back first (they belong to no
  // committed step). Steps do not nest.
  explicit CMarkerStep(CMarkerLayer& layer) : m_layer(layer) { m_layer.CancelPending(); }
  ~CMarkerStep() {
    if (!m_committed) m_layer.CancelPending();
  }
  CMarkerStep(const CMarkerStep&) = delete;
  CMarkerStep& operator=(const CMarkerStep&) = delete;

  // Closes the step as one undo step; the scope then takes nothing back.
  int Commit() {
    m_committed = true;
    return m_layer.CommitStep();
  }

 private:
  CMarkerLayer& m_layer;
  bool m_committed = false;
};
