// The undoable changes of the plot sheet: add, move, delete and delete all placed
// pieces, each a CDocCommand run through the layout document's history. Each keeps one
// placed-piece record per piece it touches, from which undo and redo rebuild or move
// the piece; the record's two reference lines hold the piece's line at two moments
// (which ones is fixed per command).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/BoundBox.h"
#include "layout/LayoutPiece.h"
#include "layout/PlacedPieceRecord.h"
#include "shell/DocCommand.h"

class CBrowView;
class CLayoutPieceList;
class CVintView;

class CLayoutRecordArray : public CObject {
 public:
  void Add(const PlacedPieceRecord& record) { m_records.push_back(record); }
  int GetSize() const { return static_cast<int>(m_records.size()); }
  PlacedPieceRecord& operator[](int index) { return m_records[static_cast<size_t>(index)]; }
  const PlacedPieceRecord& operator[](int index) const { return m_records[static_cast<size_t>(index)]; }
  void RemoveAt(int index) { m_records.erase(m_records.begin() + index); }
  void RemoveAll() { m_records.clear(); }

 private:
  std::vector<PlacedPieceRecord> m_records;
};

// Command kinds.
enum LayoutCommandKind : int32_t {
  kLayoutAdd = 8,
  kLayoutMove = 9,
  kLayoutDelete = 10,
  kLayoutDeleteAll = 13,
};

// A copy of the record's source piece, scaled, flipped, turned from line S to line T
// and put on the sheet; the source becomes unavailable. Null (nothing changes) when the
// record names no browse-list piece.
CLayoutPiece* RebuildPlacedPiece(CVintView* view, const PlacedPieceRecord& record, const LayoutRefLine& start,
                                 const LayoutRefLine& target);

// Base of the layout commands: the target is the layout view.
class CLayoutCommand : public CDocCommand {
 public:
  CLayoutCommand(int32_t kind, const char* name, CVintView* view);
  int32_t GetKind() const { return m_kind; }
  const CLayoutRecordArray& GetRecords() const { return m_records; }
  void AddRecord(const PlacedPieceRecord& record) { m_records.Add(record); }

 protected:
  CVintView* View() const;
  CBrowView* Browse() const;
  // The record's source piece; null when the browse lists no longer hold it.
  CLayoutPiece* SourceOf(const PlacedPieceRecord& record) const;
  void RedrawColumn(int32_t column) const;
  void Draw(CShapeGroup* piece) const;

  int32_t m_kind;
  CLayoutRecordArray m_records;
};

// Puts the add operation's pieces on the sheet ("Add"). The command owns the list
// until its first run, which deletes it.
class CAddPiecesCommand : public CLayoutCommand {
 public:
  CAddPiecesCommand(int32_t kind, const char* name, CVintView* view, CLayoutPieceList* pieces);
  ~CAddPiecesCommand() override;
  int Execute() override;
  int Unexecute() override;

 private:
  uint8_t m_firstRun = 1;
  CLayoutPieceList* m_pieces;
};

// Moves the selected pieces to where the selection's pieces (not owned) now lie.
class CMovePiecesCommand : public CLayoutCommand {
 public:
  CMovePiecesCommand(int32_t kind, const char* name, CVintView* view, CLayoutPieceList* selection,
                     const CBoundBox& box);
  int Execute() override;
  int Unexecute() override;

 private:
  uint8_t m_firstRun = 1;
  CBoundBox m_box;
  CLayoutPieceList* m_selection;
};

// Takes the selected pieces off the sheet.
class CDeletePiecesCommand : public CLayoutCommand {
 public:
  CDeletePiecesCommand(int32_t kind, const char* name, CVintView* view, CLayoutPieceList* selection,
                       const CBoundBox& box);
  int Execute() override;
  int Unexecute() override;

 private:
  uint8_t m_firstRun = 1;
  CBoundBox m_box;
  CLayoutPieceList* m_selection;
};

// Takes every piece off the sheet.
class CDeleteAllPiecesCommand : public CLayoutCommand {
 public:
  CDeleteAllPiecesCommand(int32_t kind, const char* name, CVintView* view);
  int Execute() override;
  int Unexecute() override;
};
