// CStepList: the recorded construction steps of a pattern with their undo levels,
// the drawing state in force when the history began, and the shape block files
// (".pbu") the steps used, which travel inside the pattern file.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/SysAttr.h"
#include "formula/HistoryStep.h"
#include "pattern/LabeledTable.h"
#include "platform/core/Object.h"

class CFileStream;
class CPatternData;

constexpr int kUndoLevels = 11;  // level 1 and ten levels above it
constexpr int kDashNameOffset = 96;   // a user line type's file name in the dash block
constexpr int kDashNameRoom = 255;    // bytes of that name, terminator not counted
constexpr int kDashComponents = 21;   // components of a custom dash block

// The drawing values a replay runs under.
struct DrawingSnapshot {
  int16_t unit = 0;
  int16_t resolution = 0;
  int16_t lineStyle = 0;
  int16_t penWidth = 0;
  int16_t pointMark = 0;
  uint32_t shapeFlags = 0;
  uint8_t dash[kDashPatternBytes] = {};
};

class CStepList : public CObject {
  DECLARE_DYNAMIC(CStepList)

 public:
  // Limits of the stream, checked before anything is allocated.
  static constexpr int32_t kMaxSteps = 1 << 20;
  static constexpr int32_t kMaxPbuBytes = 64 << 20;

  CStepList();
  CStepList(const CStepList&) = delete;
  CStepList& operator=(const CStepList&) = delete;
  ~CStepList() override;

  // ---- committed steps and undo levels
  CHistoryStep* GetStep(int index) const;  // 0-based; null outside the committed steps
  int GetStepCount() const { return m_levels[m_currentLevel]; }  // visible at this level
  int GetTotalCount() const { return static_cast<int>(m_committed.size()); }
  int GetCurrentLevel() const { return m_currentLevel; }
  int GetTopLevel() const { return m_levels[0]; }
  bool CanUndo() const { return m_currentLevel >= 2; }
  bool CanRedo() const { return m_currentLevel < m_levels[0]; }
  int16_t Undo();
  int16_t Redo();
  // The pending steps become a new level; the steps of undone levels give way.
  // Past the eleventh level the oldest level boundary is forgotten.
  void Commit();
  void DiscardPending();
  int GetPendingCount() const { return static_cast<int>(m_pending.size()); }
  void AddPendingCopy(const CHistoryStep& step);
  // Straight into the committed steps (a new pattern's first step); on a list of one
  // level the step counts in it, other levels are untouched.
  void AddCommittedCopy(const CHistoryStep& step);
  // Deletes committed step `index` and lowers the levels from the current one up.
  void DeleteStep(int index);
  void ResetLevels();

  // ---- embedded shape block files, by bare name (no folder, no extension)
  void AddPbuName(const char* name);
  int GetPbuCount() const { return static_cast<int>(m_pbuNames.size()); }
  const char* GetPbuName(int index) const;  // null outside or for an empty slot

  // ---- the drawing state of the history
  void CaptureDrawingState();
  // Around a replay: the current drawing values go into `save` and the snapshot's
  // are applied, and the pattern's size table is kept; Restore puts both back.
  void SaveAndApplyDrawingState(CPatternData* pattern, DrawingSnapshot* save);
  void RestoreDrawingState(CPatternData* pattern, const DrawingSnapshot& save);
  DrawingSnapshot& Snapshot() { return m_snapshot; }
  const DrawingSnapshot& Snapshot() const { return m_snapshot; }

  // ---- the step list section: 0, or 1 at the first failure (the stream's read
  // error names it). Read starts from Clear and leaves one level of all steps read.
  int16_t Read(CFileStream& stream);
  int16_t Write(CFileStream& stream) const;
  int16_t WriteWithoutSteps(CFileStream& stream) const;

  void Clear();

  int32_t m_version = 200;  // what the reader found

 private:
  int16_t WriteSection(CFileStream& stream, bool withSteps) const;
  int16_t ReadSnapshot(CFileStream& stream);
  bool WriteSnapshot(CFileStream& stream) const;
  int16_t ReadEmbeddedFiles(CFileStream& stream);
  bool WriteEmbeddedFiles(CFileStream& stream) const;

  int m_currentLevel = 1;
  int32_t m_levels[kUndoLevels + 1] = {};  // [0] the top level, [k] steps of level k
  DrawingSnapshot m_snapshot;
  std::vector<std::string> m_pbuNames;  // an empty name: a slot the file left empty
  CLabeledTable m_sizeTableCopy;
  std::vector<std::unique_ptr<CHistoryStep>> m_pending;
  std::vector<std::unique_ptr<CHistoryStep>> m_committed;
};

// The bare file name a stored ".pbu" name stands for: the part after the last
// separator; empty when that is empty, "." or "..", holds a control character or
// does not fit 255 bytes. Such a name reads and writes no file.
std::string BarePbuName(const char* name);
