// CParametricPattern: the pattern data container with the construction history
// that belongs to it (the step list, the parametric links, the named formulas and
// the sleeve relations), which its undo and redo move with the journal and its file
// carries after the container's sections.
#pragma once
#include <cstdint>

#include "base/ByteSpan.h"
#include "formula/NamedFormulaList.h"
#include "formula/ParamLinkList.h"
#include "formula/SleeveRelations.h"
#include "formula/StepList.h"
#include "pattern/JournalCodes.h"
#include "pattern/JournalRecord.h"
#include "pattern/PatternData.h"

class CParametricPattern : public CPatternData {
  DECLARE_DYNAMIC(CParametricPattern)

 public:
  CParametricPattern() = default;

  // ---- the journal, with the history's undo levels moving along
  int16_t Redo() override;
  int16_t Undo() override;
  bool CanRedo() const override;
  bool CanUndo() const override;
  // Its own records (kSleeveRelationsReplaced, kNamedFormulasReplaced) here, the
  // container's to the base.
  int16_t ApplyForward(CJournalRecord& record) override;
  int16_t ApplyBackward(CJournalRecord& record) override;

  // ---- the pattern file: the container's stream, then the step list, the named
  // formulas, the links and the sleeve relations (a file that ends before the
  // relations has none). Read fails (1) only when the container's stream does;
  // a history section that fails leaves what was read before it and marks the
  // history as damaged (see HasDamagedHistory). A stream that ends where the
  // history would begin is a pattern without history, not a damaged one.
  int16_t Read(CFileStream& stream) override;
  // The single-piece form: the embedded files, no steps, formulas, links or relations.
  int16_t WriteVariant(CFileStream& stream, int32_t pieceId) override;
  // Refused (1) while the history is marked damaged: a save would put the part
  // that could be read over the file that still holds the whole.
  int16_t Write(CFileStream& stream) override;

  // ---- a history that could not be read whole
  bool HasDamagedHistory() const { return m_historyDamaged; }
  // Where the history section failed (kind none when it was read whole).
  const CReadError& GetHistoryReadError() const { return m_historyError; }
  // The user chose to keep the history as read: saves write it from now on.
  void AcceptDamagedHistory() { m_historyDamaged = false; }

  CStepList& GetStepList() { return m_steps; }
  const CStepList& GetStepList() const { return m_steps; }
  CParamLinkList& GetLinkList() { return m_links; }
  const CParamLinkList& GetLinkList() const { return m_links; }
  CSleeveRelationList& GetSleeveRelations() { return m_sleeveRelations; }
  const CSleeveRelationList& GetSleeveRelations() const { return m_sleeveRelations; }
  // The relation list changed as a journalled step, so that undo and redo move it
  // with the elements: a copy appended (false, nothing changed or journalled, when
  // the list refuses it), every relation naming the element number removed (how
  // many went; none journals nothing).
  bool AddSleeveRelation(const CSleeveRelation& relation);
  int RemoveSleeveRelations(int32_t number);
  CNamedFormulaList& GetNamedFormulaList() { return m_namedFormulas; }
  const CNamedFormulaList& GetNamedFormulaList() const { return m_namedFormulas; }
  // The named formulas changed as a journalled step, as the relations are: a pair
  // appended (its index; -1, nothing changed or journalled, when the list refuses
  // it), the first pair of the name removed (false when there is none).
  int AddNamedFormula(const char* name, const char* text);
  bool RemoveNamedFormula(const char* name);

  // The history and the whole container; the history and the elements (the
  // header, pieces and size table stay).
  void Clear();
  void ClearHistoryAndElements();

 protected:
  // A journal step that closes commits the pending steps as a new level; the pending
  // steps are dropped with the pending journal records.
  void CommitOwnPending() override { m_steps.Commit(); }
  void DropOwnPending() override { m_steps.DiscardPending(); }

 private:
  void ClearHistory();

  CStepList m_steps;
  CParamLinkList m_links;
  CNamedFormulaList m_namedFormulas;
  CSleeveRelationList m_sleeveRelations;
  bool m_historyDamaged = false;
  CReadError m_historyError;
};

// The journal codes of the records the parametric pattern applies itself, outside the
// container's list (pattern/JournalCodes.h): the sleeve relation list, or the named
// formula list, was replaced; undo and redo both exchange the list with the record's
// copy.
inline constexpr int32_t kSleeveRelationsReplaced = 1001;
inline constexpr int32_t kNamedFormulasReplaced = 1002;
static_assert(journal::IndexOf(kSleeveRelationsReplaced) < 0, "a code of the container's list");
static_assert(journal::IndexOf(kNamedFormulasReplaced) < 0, "a code of the container's list");

class CSleeveRelationsRecord final : public CJournalRecord {
 public:
  CSleeveRelationsRecord() : CJournalRecord(kSleeveRelationsReplaced) {}
  CSleeveRelationList m_list;  // the list the pattern does not hold now
};

class CNamedFormulasRecord final : public CJournalRecord {
 public:
  CNamedFormulasRecord() : CJournalRecord(kNamedFormulasReplaced) {}
  CNamedFormulaList m_list;  // the list the pattern does not hold now
};

// The parametric pattern behind a container; null for a plain one.
CParametricPattern* AsParametricPattern(CPatternData* data);
// The sleeve relations of a pattern that keeps them; null for a plain container.
const CSleeveRelationList* GetSleeveRelations(const CPatternData* data);

// Whether a command's journal step would hold nothing: the journal is kept, no record
// is pending, no change was noted and no construction step waits to be kept. Such a
// step is not committed, so that it adds no undo level and no step to the stored
// change history.
bool HasNothingToCommit(CPatternData& data);
