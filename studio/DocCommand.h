// CDocCommand and CDocCommandHistory: the undo and redo list of a module document's
// view and layout commands (zoom, pan, scroll, moving layout pieces). Pattern edits
// are not kept here: the pattern data's journal undoes them.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>

#include "pattern/ShapeGroup.h"
#include "studio/LayoutPiece.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"

class CElementPainter;
class CObArray;
class CPatternData;
class CVekView;

// The shapes of a group in the pen modes of a layout drawing mode (1 the pieces
// themselves, 2 and 3 their outlines without texts, piece information or marks, in
// the view's highlight or plain pens); the number of shapes drawn.
int DrawLayoutShapes(CElementPainter& painter, bool darkBackground, const CShapeGroup& group, int16_t mode,
                     CPatternData* pattern);
// A group (a layout piece, or a plain group) drawn with the view's painter in a mode
// of DrawLayoutShapes, the current size being the piece's entry in its source
// pattern (the pattern's current piece when its name is not there). Into the
// painter's context when it has one, else at once into the view's window.
void DrawLayoutPiece(CVekView* view, CShapeGroup* group, int16_t mode);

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

  // The layout commands show the pieces they change on their target, which is then
  // the view: a group (a layout piece, or a plain group) drawn with the view's
  // painter, the current size being its piece in its source pattern.
  void DrawGroup(CShapeGroup* group, int16_t mode);
  // Every group of the list in order; the list's count (0 for none).
  int DrawGroups(const CObArray* groups, int16_t mode);

 protected:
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
  // Carries out up to n undone commands again, oldest first; stops at one that
  // fails. Always 0.
  int Redo(int n);
  int GetUndoCount(int ignored = 0) const;
  int GetRedoCount(int ignored = 0) const;
  void ClearAll();

  int GetCount() const { return static_cast<int>(m_commands.size()); }
  // The command at a 0-based position from the oldest; null outside.
  CDocCommand* GetAt(int index) const;

 private:
  int32_t m_maxDepth;
  // The commands from the oldest up to m_current are done, those after it undone;
  // m_current counts the done ones (0: none is, as after undoing everything).
  int m_current = 0;
  std::deque<std::unique_ptr<CDocCommand>> m_commands;
};
