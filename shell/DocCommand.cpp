/*
 * Runs commands and keeps them in one list split by m_current: done commands below it, undone ones
 * from it on. Execute adds at the split, Undo and Redo move it one command at a time.
 */
#include "shell/DocCommand.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDocCommand, CObject)
IMPLEMENT_DYNAMIC(CDocCommandHistory, CObject)

CDocCommand::CDocCommand(const char* name, void* target) : m_target(target), m_name(name != nullptr ? name : "") {}

CDocCommandHistory::CDocCommandHistory(int32_t maxDepth) : m_maxDepth(maxDepth) {}

CDocCommandHistory::~CDocCommandHistory() { ClearAll(); }

int CDocCommandHistory::Execute(CDocCommand* command, int record) {
  // Ownership is taken first, so a command that fails or is not recorded is deleted on return.
  std::unique_ptr<CDocCommand> owned(command);
  if (!owned) return 0;
  const int result = owned->Execute();
  if (result == 0 || record == 0) return result;  // carried out once, not kept
  if (GetCount() == m_maxDepth && !m_commands.empty()) {
    // The oldest goes first, done or not; when it was the only done one, nothing is.
    m_commands.pop_front();
    // With 200 kept and 150 done, the drop leaves 149 done, the erase below removes the 50 undone,
    // and the new command makes 150.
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
  const int k = std::min(n, GetUndoCount());
  for (int i = 0; i < k; ++i) {
    if (m_commands[static_cast<size_t>(m_current - 1)]->Unexecute() == 0) return 0;
    // The split moves only after success, so a failed command stays done and is the next one
    // tried.
    --m_current;
  }
  return 1;
}

int CDocCommandHistory::Redo(int n) {
  const int k = std::min(n, GetRedoCount());
  int answer = 0;
  for (int i = 0; i < k; ++i) {
    // The command at m_current is the oldest undone one.
    CDocCommand& command = *m_commands[static_cast<size_t>(m_current)];
    answer = command.UsesReexecute() != 0 ? command.Reexecute() : command.Execute();
    if (answer == 0) break;
    ++m_current;
  }
  return m_redoAnswers ? answer : 0;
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
