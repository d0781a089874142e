// CDocCommand and CDocCommandHistory: the undo and redo list of a module document's
// view and layout commands (zoom, pan, scroll, moving layout pieces). Pattern edits
// are not kept here: the pattern data's journal undoes them.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>

#include "platform/core/Object.h"
#include "platform/core/String.h"

class CDocCommand : public CObject {
  DECLARE_DYNAMIC(CDocCommand)

 public:
  // target: the view (or document) the command acts on; not owned.
  CDocCommand(const char* name, void* target);
  CDocCommand(const CDocCommand&) = delete;
  CDocCommand& operator=(const CDocCommand&) = delete;
  ~CDocCommand() override = default;

  // Nonzero when the command was carried out.
  virtual int Execute() = 0;
  // Nonzero when it was taken back.
  virtual int Unexecute() = 0;
  virtual int Reexecute() { return Execute(); }

  const CString& GetName() const { return m_name; }
  void* GetTarget() const { return m_target; }
  // How a redo carries the command out again: 1 (as made) by Reexecute, 0 by Execute.
  uint8_t UsesReexecute() const { return m_redoFlag; }
  void SetRedoFlag(uint8_t flag) { m_redoFlag = flag != 0 ? 1 : 0; }

 protected:
  uint8_t m_redoFlag = 1;
  void* m_target = nullptr;
  CString m_name;
};

class CDocCommandHistory : public CObject {
  DECLARE_DYNAMIC(CDocCommandHistory)

 public:
  // Every module document keeps this many, done and undone together.
  static constexpr int32_t kDocumentDepth = 200;

  explicit CDocCommandHistory(int32_t maxDepth);
  CDocCommandHistory(const CDocCommandHistory&) = delete;
  CDocCommandHistory& operator=(const CDocCommandHistory&) = delete;
  ~CDocCommandHistory() override;

  // Runs the command; the history owns it from here on. Kept for undo only when it
  // was carried out and `record` is nonzero (dropping the oldest at the depth and
  // every undone command); otherwise deleted at once. The command's Execute result.
  int Execute(CDocCommand* command, int record);
  // Takes back up to n done commands, newest first: 1, or 0 when one failed (that
  // one stays done).
  int Undo(int n);
  // Carries out up to n undone commands again, oldest first (by Reexecute or Execute
  // as each command's redo flag says); stops at one that fails. 0, unless the history
  // answers results (below): then what the last command tried answered (0 when
  // there was nothing to redo).
  int Redo(int n);
  // The digitizer's history answers Redo with the redone command's result; the
  // studio's answers 0 whatever happened.
  void SetRedoAnswersResult(bool on) { m_redoAnswers = on; }
  int GetUndoCount(int ignored = 0) const;
  int GetRedoCount(int ignored = 0) const;
  void ClearAll();

  int GetCount() const { return static_cast<int>(m_commands.size()); }
  // The command at a 0-based position from the oldest; null outside.
  CDocCommand* GetAt(int index) const;

 private:
  int32_t m_maxDepth;
  bool m_redoAnswers = false;
  // The commands from the oldest up to m_current are done, those after it undone;
  // m_current counts the done ones (0: none is, as after undoing everything).
  int m_current = 0;
  std::deque<std::unique_ptr<CDocCommand>> m_commands;
};
