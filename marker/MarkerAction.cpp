/*
 * Replays recorded changes by passing each action back to its target, which does the actual work.
 * Styles receive Undo and Redo, the other targets UndoAction and DoAction.
 */
#include "marker/MarkerAction.h"

#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/PlacedPiece.h"
#include "marker/StylePiece.h"

void CPieceAction::Undo() {
  if (m_target) m_target->UndoAction(this);
}

void CPieceAction::Redo() {
  if (m_target) m_target->DoAction(this);
}

// Both actions then point at the same piece; a derived action must copy its own data itself.
void CPieceAction::CopyFrom(const CPieceAction& other) {
  m_type = other.m_type;
  m_target = other.m_target;
}

void CLayerAction::Undo() {
  if (m_target) m_target->UndoAction(this);
}

void CLayerAction::Redo() {
  if (m_target) m_target->DoAction(this);
}

void CStyleAction::Undo() {
  if (m_target) m_target->Undo(this);
}

void CStyleAction::Redo() {
  if (m_target) m_target->Redo(this);
}

void CStylePieceAction::Undo() {
  if (m_target) m_target->UndoAction(this);
}

void CStylePieceAction::Redo() {
  if (m_target) m_target->DoAction(this);
}

