// CPatternData: one pattern document in memory (design information, sizes,
// pieces, elements, layers, points, rule tables and the undo journal), with its
// lookups, point and piece-table accessors and the pattern data stream.
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/ByteSpan.h"
#include "base/Containers.h"
#include "base/FPoint.h"
#include "pattern/AttachedPointTable.h"
#include "pattern/ChangeHistory.h"
#include "pattern/Element.h"
#include "pattern/ElementRuleTable.h"
#include "pattern/GradeRuleTable.h"
#include "pattern/IdBuffer.h"
#include "pattern/LabeledTable.h"
#include "pattern/NamedValues.h"
#include "pattern/PieceTable.h"
#include "pattern/PointTable.h"
#include "pattern/RenumberMap.h"
#include "pattern/SpecialElements.h"
#include "platform/core/Object.h"

class CBoundBox;
class CElement;
class CElementPainter;
class CFileStream;
class CJournalRecord;
class CLayer;
class CLayerPiece;
class CPieceElement;
class CRefList;
class CShape;
class CShapeGroup;
class CShapeRefList;
struct PatternStreamVersions;

// Versions of the pattern data stream; each line is what that version changed.
namespace PatternVersion {
constexpr int kNoGeometryVersion = 109;  // up to here the header has no geometry version
constexpr int kBlockRule = 120;          // from here the header block's length follows its kind word
constexpr int kOldElementRules = 129;    // up to here element rules lack their two values
constexpr int kBlockTwentyMore = 210;    // a header block of another kind carries 20 more bytes
constexpr int kOldGradeRules = 219;      // up to here grading rules carry no piece id
constexpr int kBlockKindWord = 230;      // header blocks of kind 1 and 2 carry 2 more bytes
constexpr int kLastPieceFlag = 240;      // the information block ends with the last-piece flag
constexpr int kGradingLabels = 280;      // the contents end with the grading label records
constexpr int kCurrent = 280;
}  // namespace PatternVersion

// Version numbers the header stores for the records that have no version
// function of their own.
constexpr int32_t kPointTableVersion = 200;
constexpr int32_t kPointRecordVersion = 200;

// Sizes of the design information members, terminator included.
constexpr int kStyleNameSize = 32;
constexpr int kAuthorSize = 32;
constexpr int kSortSize = 20;
constexpr int kNoteSize = 32;
constexpr int kFilePathSize = 256;
constexpr int kSizeNameSize = 20;
constexpr int kSizeSlots = 50;

constexpr int kGradingLabelSize = 174;  // one grading label record
constexpr int kJournalSteps = 10;        // committed steps kept for undo
constexpr int32_t kSpecialElementBase = 0xEFFFF;  // special element numbers lie above

// Bounds on counts a pattern stream may declare, checked before allocating.
constexpr int32_t kMaxStreamPieces = kMaxStoredPieces;
constexpr int32_t kMaxPieceNameWidth = 4096;
constexpr int32_t kMaxStreamElements = 1 << 20;  // element numbers are 20-bit
constexpr int32_t kMaxStreamLayers = 1 << 20;
constexpr int32_t kMaxGradingLabels = 1 << 20;

class CPatternData : public CObject {
  DECLARE_DYNAMIC(CPatternData)

 public:
  CPatternData();
  CPatternData(const CPatternData&) = delete;
  CPatternData& operator=(const CPatternData&) = delete;
  ~CPatternData() override;

  // ---- journal (undo and redo of committed steps)
  virtual void AddJournalRecord(std::unique_ptr<CJournalRecord> record);
  virtual void ClearJournal();
  virtual int16_t Redo();  // 0, or 2 when a record asked for a full refresh
  virtual int16_t Undo();
  virtual int16_t CommitJournalStep(int16_t flag);
  virtual int16_t RollbackPending(int32_t value, int16_t flag);
  virtual bool CanRedo() const;
  virtual bool CanUndo() const;

  // ---- the pattern data stream: 0 done, 1 failure
  virtual int16_t Read(CFileStream& stream);
  // Why the last Read or ReadHeader failed: kind, field and offset (kind none after
  // a read that succeeded).
  const CReadError& LastReadError() const { return m_lastReadError; }
  // The single-piece form holding only the piece `pieceId`.
  virtual int16_t WriteVariant(CFileStream& stream, int32_t pieceId);
  virtual int16_t Write(CFileStream& stream);

  virtual int16_t ApplyForward(CJournalRecord& record);   // 0, or 2
  virtual int16_t ApplyBackward(CJournalRecord& record);  // 0, or 2

  // Saves to `path` through a temporary file beside it that replaces the file
  // only when the whole stream was written: the whole pattern, or with a piece id
  // the single-piece form. 0 done; 1 failure, and `path` is as it was.
  int16_t SaveFile(const char* path, int32_t pieceId = 0);

  // ---- lifecycle
  void Clear();
  void ClearContents();  // keeps the pieces, the size table, named values and saved ids
  // Clear, then the version header and the information block only; 0, 1.
  int16_t ReadHeader(CFileStream& stream);
  int16_t EnableJournal(bool on);
  bool IsRecording() const { return m_recording != 0; }
  int GetPendingRecordCount() const { return static_cast<int>(m_pending.size()); }
  int GetCommittedRecordCount() const { return static_cast<int>(m_committed.size()); }
  int32_t GetStepCount() const { return m_stepCount; }
  int32_t GetCurrentStep() const { return m_currentStep; }

  // ---- elements and layers. Packed ids carry the element number and the piece.
  CElement* FindElement(int32_t number) const;  // null when missing
  CElement* FindElementById(int32_t id) const;
  CPieceElement* FindPieceElement(int32_t pieceId, int32_t id) const;
  // Copies the element's shape in the id's piece (a special element's shape for
  // its number) into `shape`; the id, or 0 when missing (shape untouched).
  int32_t GetElementShape(int32_t id, CShape& shape) const;
  int32_t GetElementLayer(int32_t pieceId, int32_t id) const;  // -1 when missing
  // After the painter drew `shape` in full: when its drawing is current, the
  // instance in that piece keeps a copy of it. 0, or 1 when the instance is missing.
  int16_t StoreElementDrawing(int32_t pieceId, int32_t id, const CShape& shape);
  int GetElementCount() const { return static_cast<int>(m_elements.size()); }
  CElement* GetElementAt(int index) const;  // 0-based; null outside
  int GetLayerObjectCount() const { return static_cast<int>(m_layers.size()); }
  CLayer* GetLayerAt(int index) const;
  CLayer* FindLayer(int32_t number) const;
  CLayerPiece* FindLayerPiece(int32_t pieceId, int32_t layer) const;
  // Layers with a shape of non-negative type in any of their layer pieces, in
  // layer order; the count.
  int GetUsedLayerNumbers(CIntArray& out);
  int GetPieceLayerNumbers(int32_t pieceId, CIntArray& out) const;  // the count
  int GetPieceLayerRecords(int32_t pieceId, CRefList& out) const;   // the count
  int GetPieceElements(int32_t pieceId, CShapeRefList& out) const;  // the count
  int GetLayerPieceElements(int32_t pieceId, int32_t layer, CShapeRefList& out) const;
  int GetLayerPieceShapeIds(int32_t pieceId, int32_t layer, CIntArray& out) const;
  int GetLayerPieceBounds(int32_t pieceId, int32_t layer, CBoundBox& out) const;  // 0, 1
  int GetPieceGroup(int32_t pieceId, int32_t layer, CShapeGroup& out) const;     // 0, 1
  // out: the piece attribute block (1194 bytes), zeroed first; 0, 1.
  int GetPieceAttributes(int32_t pieceId, int32_t layer, uint8_t* out) const;
  int GetLayerPieceIdList(int32_t pieceId, int32_t layer, int which, CIntArray& out) const;
  // Replaces outline list 1 or 2 of the layer piece and journals the old one (code
  // 47); 1 when the layer piece is missing or the list number is neither.
  int16_t SetLayerPieceList(int32_t pieceId, int32_t layer, int16_t which, const CIntArray& ids);
  int GetLayerPieceTotal() const;
  int CountPieceLayers(int32_t pieceId) const;
  int CountPieceElements(int32_t pieceId) const;

  // ---- element editing (PatternEdit.cpp). Every change is journalled in the
  // order made, so undo takes the records back in reverse. 0 done, 1 failure,
  // unless said otherwise.
  // The packed id (number, piece) of the new or changed instance; 0 on failure.
  int32_t AddElement(int32_t pieceId, int32_t layer, int32_t number, const CShape& shape);
  // 0 a new instance was added, 1 failure, 2 an existing instance was changed.
  int16_t PutElementInstance(int32_t pieceId, int32_t layer, int32_t number, const CShape& shape);
  // An empty instance (type -99) of an existing element; its packed id, or 0.
  int32_t AddEmptyInstance(int32_t pieceId, int32_t layer, int32_t number);
  int16_t ModifyElement(int32_t pieceId, int32_t id, const CShape& shape);
  int16_t FillEmptyInstance(int32_t pieceId, int32_t number, const CShape& shape);
  // The geometry change of a re-evaluation: new points, no moving of old ones.
  int16_t ReplaceElementGeometry(int32_t pieceId, int32_t id, const CShape& shape);
  int16_t MoveElementToLayer(int32_t pieceId, int32_t number, int32_t layer);
  int16_t RemoveFromLayerPiece(int32_t pieceId, int32_t number);
  int16_t DeleteElement(int32_t pieceId, int32_t number);
  // layer < 0: the highest layer; 0: a new layer above it. The layer number used.
  int32_t AddPieceToLayer(int32_t pieceId, int32_t layer);
  int16_t RemovePieceFromLayer(int32_t pieceId, int32_t layer);
  int32_t AddPiece(const char* name);  // the new piece id
  int16_t RemovePieceData(int32_t pieceId);
  // Single parts of an instance (PatternEditFields.cpp); the old value is journalled.
  int16_t SetElementGeomData(int32_t pieceId, int32_t id, const void* data, int16_t type);
  int16_t SetElementFlags(int32_t pieceId, int32_t id, uint32_t flags);
  int16_t SetElementLink(int32_t pieceId, int32_t id, int16_t kind, const void* record);
  int16_t SetElementAttributes(int32_t pieceId, int32_t id, const ShapeStyle& style,
                               const uint8_t* styleData, const char* name);
  // A special element's new chain (count points, 2 to 20); its cut points are
  // carried onto the new chain (code 117 each), then the old chain is journalled
  // (code 112). 1 when it is missing, unreadable or refuses the chain.
  int16_t SetSpecialElementGeometry(int32_t number, int16_t count, const float* points);
  // The last grade point, when it has no rule of either kind (journalled); 0 removed,
  // 1 when the table is empty or the last one still has rules.
  int16_t RemoveLastGradePoint();

  // ---- element search and bulk edits (PatternQuery.cpp)
  // Numbers of the elements whose instance in the piece every one of the n points
  // hits, in element order, each once; the count.
  int FindElementsThroughPoints(int32_t pieceId, int n, const FPoint* points, CIntArray& out,
                                float tolerance) const;
  // The elements that depend on a line, arc or curve: mode 0 all, 1 the kind-37
  // ones, 3 the kind-41 ones, 4 the layer piece's list alone. The count.
  int CollectDependents(int16_t mode, int32_t id, CIntArray& out) const;
  // Copies the listed elements (sorted and thinned in place) onto the layer. 0.
  int16_t CopyElements(int32_t pieceId, CIntArray& numbers, int32_t layer);
  int16_t SetChangeFlag(int16_t value) { return m_changeFlag = value; }
  bool HasChanges() const { return m_changeFlag != 0; }
  CIntArray& GetChangedElements() { return m_notedElements; }
  // Draws one instance in a colour code (-4 erases) and marks its points: mode 1
  // end points, 2 end points and curve control points, 3 control points only.
  // 0, or 1 when the element or its instance is missing or a curve's control points
  // cannot be read.
  int16_t HighlightElement(CElementPainter* painter, int32_t pieceId, int32_t number,
                           int16_t markMode, int16_t colourCode);

  // ---- element and layer numbers
  int32_t GetMaxElementNumber() const { return m_maxElementNumber; }
  // flag 0: the number only raises the highest; otherwise it is set.
  void SetMaxElementNumber(int32_t number, int flag);
  int32_t GetLayerCount() const { return m_maxLayerNumber; }
  void SetLayerCount(int32_t number, int flag);

  // ---- points of one piece
  int GetPointCoords(int32_t pieceId, int32_t number, float* x, float* y) const;  // 0, 1
  int32_t FindPointAt(int32_t pieceId, float x, float y) const;  // -1 when none
  int32_t GetPointKind(int32_t pieceId, int32_t number) const;   // its layer, -1
  // Journals the old position (code 3), then moves the point; 1 when missing.
  int MovePoint(int32_t pieceId, int32_t number, float x, float y);
  CPointTable& GetPointTable() { return m_pointTable; }
  const CPointTable& GetPointTable() const { return m_pointTable; }

  // ---- the piece table
  CPieceTable& GetPieceTable() { return m_pieceTable; }
  const CPieceTable& GetPieceTable() const { return m_pieceTable; }
  int GetPieceCount() const { return m_pieceTable.GetPieceCount(); }
  int GetShownPieceCount() const { return m_pieceTable.GetShownPieceCount(); }
  int GetPieceName(int32_t pieceId, CString& name) const { return m_pieceTable.GetPieceName(pieceId, name); }
  int SetPieceName(int32_t pieceId, const char* name) { return m_pieceTable.SetPieceName(pieceId, name); }
  int GetPieceNameAt(int position, CString& name) const { return m_pieceTable.GetPieceNameAt(position, name); }
  int GetPieceColorAt(int position, int32_t* color) const { return m_pieceTable.GetPieceColorAt(position, color); }
  int GetShownPieceName(int position, CString& name) const { return m_pieceTable.GetShownPieceName(position, name); }
  int GetShownPieceColor(int position, int32_t* color) const {
    return m_pieceTable.GetShownPieceColor(position, color);
  }
  int GetShownPieceColorAt(int position, int32_t* color) const { return GetShownPieceColor(position, color); }
  int GetPieceColor(int32_t pieceId, int32_t* color) const { return m_pieceTable.GetPieceColor(pieceId, color); }
  int SetPieceColor(int32_t pieceId, int32_t color) { return m_pieceTable.SetPieceColor(pieceId, color); }
  int32_t GetCurrentPiece() const { return m_pieceTable.GetCurrentPiece(); }
  int SetCurrentPiece(int32_t pieceId) { return m_pieceTable.SetCurrentPiece(pieceId); }
  int GetCurrentShownIndex() const { return m_pieceTable.GetCurrentShownIndex(); }
  int32_t GetMasterPiece() const { return m_masterPiece; }
  void SetMasterPiece(int32_t pieceId) { m_masterPiece = pieceId; }
  int GetMainPieceCount() const { return m_pieceTable.GetMainPieceCount(); }
  int GetMainPieceIds(int32_t** ids) const { return m_pieceTable.GetMainPieceIds(ids); }
  int GetMainPieceIndex(int32_t pieceId) const { return m_pieceTable.GetMainPieceIndex(pieceId); }
  int32_t GetMainPieceId(int n) const { return m_pieceTable.GetMainPieceId(n); }
  void GetSizeRange(int* sizeCount, int* baseSize) const { m_pieceTable.GetSizeRange(sizeCount, baseSize); }
  int SetSizeRange(int sizeCount, int baseSize) { return m_pieceTable.SetSizeRange(sizeCount, baseSize); }
  int GetPieceFilter() const { return m_pieceTable.GetPieceFilter(); }
  void SetPieceFilter(int filter) { m_pieceTable.SetPieceFilter(filter); }
  int32_t GetPieceParent(int32_t pieceId) const { return m_pieceTable.GetPieceParent(pieceId); }
  int32_t GetShownPieceId(int position) const { return m_pieceTable.GetShownPieceId(position); }
  int32_t GetPieceIdAt(int position) const { return m_pieceTable.GetPieceIdAt(position); }
  int GetPieceIndex(int32_t pieceId) const { return m_pieceTable.GetPieceIndex(pieceId); }
  bool IsPieceChecked(int32_t pieceId) const { return m_pieceTable.IsPieceChecked(pieceId); }
  int SetPieceChecked(int32_t pieceId, int flag) { return m_pieceTable.SetPieceChecked(pieceId, flag); }
  bool IsPieceShown(int32_t pieceId) const { return m_pieceTable.IsPieceShown(pieceId); }
  int SetPieceShown(int32_t pieceId, int flag) { return m_pieceTable.SetPieceShown(pieceId, flag); }
  int32_t GetLastPieceId() const { return m_pieceTable.GetLastPieceId(); }

  // ---- size table and renumber map
  int GetSizeTable(CLabeledTable& out) const { return out.CopyFrom(m_sizeTable); }
  int SetSizeTable(const CLabeledTable& table) { return m_sizeTable.CopyFrom(table); }
  // The row labelled with the piece's name: names in 64-byte slots, values; the
  // column count, 0 when the piece or its row is missing.
  int GetPieceSizeRow(int32_t pieceId, char* names, float* values) const;
  int SetPieceSizeRow(int32_t pieceId, const char* names, const float* values);
  int ResetRenumberMarks() { return m_renumberMap.ClearUsedMarks(); }

  // ---- tables kept by the container
  CNamedValueList& GetNamedValues() { return m_namedValues; }
  CGradeRuleTable& GetGradeRules() { return m_gradeRules; }
  CNamedRuleTable& GetNamedRules() { return m_namedRules; }
  CElementRuleTable& GetElementRules() { return m_elementRules; }
  CChangeHistory& GetChangeHistory() { return m_changeHistory; }
  CRenumberMap& GetRenumberMap() { return m_renumberMap; }
  CSpecialElementTable& GetSpecialElements() { return m_specialElements; }
  CAttachedPointTable& GetAttachedPoints() { return m_attachedPoints; }
  CIdBuffer& GetGradingLabels() { return m_gradingLabels; }
  const CIntArray& GetExtraIds() const { return m_extraIds; }
  // The piece ids the last write stored, in order (after a read: 1 to N).
  const std::vector<int32_t>& GetSavedPieceIds() const { return m_savedPieceIds; }
  // Grading rules the last full write could not store, because their piece is
  // not in the piece table; they stay in memory.
  int GetUnsavedRuleCount() const { return m_unsavedRules; }

  // ---- design information (zero-terminated GBK texts)
  char m_styleName[kStyleNameSize];
  char m_author[kAuthorSize];
  int16_t m_season;  // -1 unset, else 0 to 3
  char m_sort[kSortSize];
  char m_note[kNoteSize];
  char m_filePath[kFilePathSize];  // where the style was last saved
  char m_sizeNames[kSizeSlots][kSizeNameSize];
  // One value per size; the first is also the grading-run switch (see
  // IsGradingRun).
  float m_sizeValues[kSizeSlots];

  // While the grading engine runs, replacing geometry leaves attached points alone.
  bool IsGradingRun() const;

  int16_t m_changeFlag = 0;  // 1 while the editing model tracks changes
  CIntArray m_notedElements;
  CIntArray m_toolList;
  CIntArray m_usedLayers;
  CIntArray m_workingLayers;
  int16_t m_autoAttach = 1;   // adding or moving an element attaches it to points
  int16_t m_historySkip = 0;  // reading stops after the pattern data stream
  int16_t m_userFlag = 1;
  int16_t m_lastPieceFlag = 0;  // a read that finds 1 drops the stream's last piece

 protected:
  // Section readers and writers of the stream; 0 done, 1 failure.
  int ReadVersionHeader(CFileStream& stream, PatternStreamVersions& ver);
  int WriteVersionHeader(CFileStream& stream) const;
  int ReadInfoBlock(CFileStream& stream, const PatternStreamVersions& ver);
  int WriteInfoBlock(CFileStream& stream);
  int ReadPiecesSection(CFileStream& stream);
  int WritePiecesSection(CFileStream& stream);
  int WriteSinglePieceSection(CFileStream& stream, int32_t pieceId) const;
  int ReadContentsSection(CFileStream& stream, const PatternStreamVersions& ver);
  int WriteContentsSection(CFileStream& stream);
  int WriteSinglePieceContents(CFileStream& stream, int32_t pieceId) const;
  int WriteSinglePieceSizeTable(CFileStream& stream, int32_t pieceId) const;
  int ReadElements(CFileStream& stream, int32_t pieces);
  int ReadLayers(CFileStream& stream, int32_t pieces);
  int WriteElements(CFileStream& stream, const std::vector<int32_t>& pieces) const;
  int WriteLayers(CFileStream& stream, const std::vector<int32_t>& pieces) const;

  CRenumberMap m_renumberMap;
  CChangeHistory m_changeHistory;
  CLabeledTable m_sizeTable;  // one row per piece, labelled with its name
  CNamedValueList m_namedValues;
  CIdBuffer m_gradingLabels;
  CSpecialElementTable m_specialElements;
  CGradeRuleTable m_gradeRules;
  CNamedRuleTable m_namedRules;
  CElementRuleTable m_elementRules;
  CIntArray m_extraIds;  // main pieces whose checked flag is set, after a read
  int32_t m_maxElementNumber = 0;
  int32_t m_maxLayerNumber = 0;
  CPointTable m_pointTable;
  CAttachedPointTable m_attachedPoints;
  std::vector<std::unique_ptr<CElement>> m_elements;  // in creation order; only appended to
  std::vector<std::unique_ptr<CLayer>> m_layers;
  std::vector<int32_t> m_savedPieceIds;
  uint8_t m_recording = 1;
  int32_t m_stepCount = 0;
  int32_t m_currentStep = 0;
  int32_t m_stepEnds[kJournalSteps + 1] = {};  // [k]: committed records of steps 1 to k
  std::vector<std::unique_ptr<CJournalRecord>> m_committed;
  std::vector<std::unique_ptr<CJournalRecord>> m_pending;
  CPieceTable m_pieceTable;
  int32_t m_masterPiece = 0;
  CReadError m_lastReadError;
  // The size of the last file read or written, so that a save takes its memory at once.
  size_t m_fileSizeHint = 0;
  int m_unsavedRules = 0;

 private:
  // Elements by number (the first of a number in creation order). Elements are
  // only ever appended, so those added since the last lookup are entered at the
  // next one, however they were added; emptying the list empties the index.
  mutable std::unordered_map<int32_t, CElement*> m_elementIndex;
  mutable size_t m_elementsIndexed = 0;

  // ---- element editing helpers (PatternEdit.cpp)
  // The layer with that number; appended, and the highest layer number raised,
  // when missing.
  CLayer* FindOrAddLayer(int32_t number);
  CElement* FindOrAddElement(int32_t number);  // appended when missing
  // The layer, and the piece on it, made when missing.
  void PutPieceOnLayer(int32_t pieceId, int32_t layer);
  // Journals a new instance (code 21), files it in its layer piece and raises the
  // highest element number; its packed id.
  int32_t EnterNewInstance(int32_t pieceId, int32_t layer, int32_t number);
};
