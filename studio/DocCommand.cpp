/*
 * Draws layout pieces for commands and keeps the finished commands in one deque, where m_current
 * is the border between done and undone. Execute runs a command before storing it, Undo and Redo
 * move the border one command at a time, and dropping an entry deletes the command. A command's
 * drawing goes through DrawLayoutPiece, which sets the painter's pattern and the shared current
 * size before DrawLayoutShapes picks a pen for each shape.
 */
#include "studio/DocCommand.h"

#include <algorithm>

#include "base/ElementKinds.h"
#include "base/SysAttr.h"
#include "pattern/PatternData.h"
#include "pattern/PieceTable.h"
#include "pattern/Shape.h"
#include "platform/core/Collections.h"
#include "studio/VekView.h"

IMPLEMENT_DYNAMIC(CDocCommand, CObject)
IMPLEMENT_DYNAMIC(CDocCommandHistory, CObject)

CDocCommand::CDocCommand(const char* name, void* target) : m_target(target), m_name(name != nullptr ? name : "") {}

namespace {

// Texts, piece information and the marks and blocks from 38 on stay out of an outline.
bool OutlineShape(int16_t type) { return type != kGeomText && type != kGeomPieceInfo && type < 38; }

}  // namespace

int DrawLayoutShapes(CElementPainter& painter, bool darkBackground, const CShapeGroup& group, int16_t mode,
                     CPatternData* pattern) {
  int drawn = 0;
  for (int i = 0; i < group.GetShapeCount(); ++i) {
    CShape* shape = group.GetShape(i);
    if (shape == nullptr) continue;
    int16_t pen = 0;
    if (mode == 1) {
      pen = darkBackground ? 1 : 2;
    } else {
      if ((mode == 2 || mode == 3) && !OutlineShape(shape->GetType())) continue;
      if (mode == 2) {
        pen = darkBackground ? 2 : 5;
      } else if (!darkBackground && shape->m_colour == 2) {
        // On a light background colours 1 and 2 trade pens: colour 2 takes pen 1, colour 1 pen 2.
        // Other shapes keep pen 0.
        pen = 1;
      } else if (!darkBackground && shape->m_colour == 1) {
        pen = 2;
      }
    }
    painter.DrawShape(shape, pen, pattern);
    ++drawn;
  }
  return drawn;
}

void DrawLayoutPiece(CVekView* view, CShapeGroup* group, int16_t mode) {
  if (group == nullptr || view == nullptr) return;
  CDevicePainter& painter = view->GetPainter();
  const auto* piece = dynamic_cast<const CLayoutPiece*>(group);
  CPatternData* pattern = piece != nullptr ? piece->m_style : nullptr;
  painter.SetPattern(pattern, nullptr);
  if (pattern != nullptr) {
    const CPieceTable& pieces = pattern->GetPieceTable();
    int32_t size = pieces.GetCurrentPiece();
    for (int i = 1; i <= pieces.GetPieceCount(); ++i) {
      CString name;
      // A nonzero return skips the entry. The first matching name wins; piece cannot be null here,
      // since pattern came from it.
      if (pieces.GetPieceNameAt(i, name) == 0 && name == piece->m_name) {
        size = pieces.GetPieceIdAt(i);
        painter.SetCurrentSize(static_cast<int16_t>(size));
        break;
      }
    }
    g_drawState.SetCurrentSize(static_cast<int16_t>(size));
  }
  // Drawn at once into the view unless the caller gave the painter a context.
  const bool attach = painter.GetDC() == nullptr && view->GetSafeHwnd() != nullptr;
  // Detached below only if attached here, so a caller's context stays in place.
  if (attach) painter.AttachWindow(view);
  DrawLayoutShapes(painter, view->m_darkBackground != 0, *group, mode, pattern);
  if (attach) painter.DetachWindow(view);
}

void CDocCommand::DrawGroup(CShapeGroup* group, int16_t mode) {
  DrawLayoutPiece(static_cast<CVekView*>(m_target), group, mode);
}

int CDocCommand::DrawGroups(const CObArray* groups, int16_t mode) {
  if (groups == nullptr) return 0;
  // An entry that is no CShapeGroup casts to null and draws nothing, yet still counts in the
  // result.
  for (int i = 0; i < groups->GetSize(); ++i) DrawGroup(dynamic_cast<CShapeGroup*>(groups->GetAt(i)), mode);
  return groups->GetSize();
}

CDocCommandHistory::CDocCommandHistory(int32_t maxDepth) : m_maxDepth(maxDepth) {}

CDocCommandHistory::~CDocCommandHistory() { ClearAll(); }

int CDocCommandHistory::Execute(CDocCommand* command, int record) {
  // Owned before anything runs, so each early return deletes the command.
  std::unique_ptr<CDocCommand> owned(command);
  if (!owned) return 0;
  const int result = owned->Execute();
  if (result == 0 || record == 0) return result;  // carried out once, not kept
  // With depth 3, commands A B C and C undone, adding D drops A (m_current 2 to 1), then erases C,
  // leaving B D with m_current 2.
  if (GetCount() == m_maxDepth && !m_commands.empty()) {
    // The oldest goes first, done or not; when it was the only done one, nothing is.
    m_commands.pop_front();
    if (m_current > 0) --m_current;
  }
  if (m_current == 0) {
    ClearAll();
  } else {
    m_commands.erase(m_commands.begin() + m_current, m_commands.end());
  }
  m_commands.push_back(std::move(owned));
  m_current = GetCount();
  return result;
}

int CDocCommandHistory::Undo(int n) {
  // A zero or negative n runs no step and returns 1.
  const int k = std::min(n, GetUndoCount());
  for (int i = 0; i < k; ++i) {
    // The border moves only after success, so commands taken back before a failure stay undone.
    if (m_commands[static_cast<size_t>(m_current - 1)]->Unexecute() == 0) return 0;
    --m_current;
  }
  return 1;
}

int CDocCommandHistory::Redo(int n) {
  const int k = std::min(n, GetRedoCount());
  for (int i = 0; i < k; ++i) {
    // m_current is the index of the oldest undone command; a failing one stays there and can be
    // tried again.
    if (m_commands[static_cast<size_t>(m_current)]->Reexecute() == 0) break;
    ++m_current;
  }
  return 0;
}

int CDocCommandHistory::GetUndoCount(int) const { return m_current; }

int CDocCommandHistory::GetRedoCount(int) const { return GetCount() - m_current; }

void CDocCommandHistory::ClearAll() {
  m_commands.clear();
  m_current = 0;
}

CDocCommand* CDocCommandHistory::GetAt(int index) const {
  return index >= 0 && index < GetCount() ? m_commands[static_cast<size_t>(index)].get() : nullptr;
}
