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
#include "base/UndoSteps.h"
#include "pattern/AttachedPointTable.h"
#include "pattern/ChangeHistory.h"
#include "pattern/DesignInfo.h"
#include "pattern/Element.h"
#include "pattern/ElementRuleTable.h"
#include "pattern/GradeRuleTable.h"
#include "pattern/IdBuffer.h"
#include "pattern/JournalRecord.h"
#include "pattern/LabeledTable.h"
#include "pattern/NamedValues.h"
#include "pattern/PatternGrading.h"
#include "pattern/PatternPoints.h"
#include "pattern/PieceTable.h"
#include "pattern/PointTable.h"
#include "pattern/RenumberMap.h"
#include "pattern/SpecialElementEdit.h"
#include "pattern/SpecialElements.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"

class CBoundBox;
class CElement;
class CElementPainter;
class CFileStream;
class CLayer;
class CLayerPiece;
class CPickIndex;
class CPieceElement;
class CRefList;
class CShape;
class CShapeGroup;
class CShapeRefList;
class CPatternData;
struct PatternStreamVersions;

// Hears every commit call of a pattern, after the commit is done: the program's work
// that follows a change (counting it, saving a copy) happens here, never in a commit.
class CJournalObserver {
 public:
  virtual ~CJournalObserver() = default;
  // stepClosed: the call closed a step (flag 0), not only restarted the renumbering.
  virtual void OnJournalCommit(CPatternData& data, bool stepClosed) = 0;
};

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
  // A step is opened, closed and rolled back through CJournalStep (JournalStep.h).
  // Flag 0 closes the pending records as one step; flag 1 closes none and leaves
  // them pending. Either way the renumbering restarts and the observers hear of it.
  int16_t CommitJournalStep(int16_t flag);
  // Flag 0 takes the pending records back and notes what follows under tag `value`
  // in the change history; flag 1 does nothing.
  int16_t RollbackPending(int32_t value, int16_t flag);
  virtual bool CanRedo() const;
  virtual bool CanUndo() const;
  // Observers of the commits, not owned; one that goes away removes itself first.
  void AddJournalObserver(CJournalObserver* observer);
  void RemoveJournalObserver(CJournalObserver* observer);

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
  // the single-piece form. 0 done; 1 failure, and `path` is as it was;
  // kSaveDroppedRules when the file was written without GetUnsavedRuleCount()
  // grading rules whose piece is no longer in the piece table.
  static constexpr int16_t kSaveDroppedRules = 2;
  int16_t SaveFile(const char* path, int32_t pieceId = 0);
  // About the size of the whole stream, from the instances and their points: what
  // a first save takes its memory by (later saves take the last size).
  size_t EstimateFileSize() const;

  // ---- lifecycle
  void Clear();
  void ClearContents();  // keeps the pieces, the size table, named values and saved ids
  // Clear, then the version header and the information block only; 0, 1.
  int16_t ReadHeader(CFileStream& stream);
  int16_t EnableJournal(bool on);
  bool IsRecording() const { return m_recording != 0; }
  int GetPendingRecordCount() const { return static_cast<int>(m_journal.GetPending().GetSize()); }
  // The pending record at a 0-based index; null outside.
  const CJournalRecord* GetPendingRecord(int index) const {
    return index >= 0 && index < GetPendingRecordCount() ? m_journal.GetPending().GetAt(index) : nullptr;
  }
  int GetCommittedRecordCount() const { return static_cast<int>(m_journal.GetCommitted().GetSize()); }
  int32_t GetStepCount() const { return m_journal.GetStepCount(); }
  int32_t GetCurrentStep() const { return m_journal.GetCurrentStep(); }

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
  // For the journal: an element or layer that a change made is taken out of its list
  // again when the change is taken back (a save stores every slot of both lists), and
  // comes back at the same 0-based index; null when missing, -1 or an index past the
  // end appends.
  std::unique_ptr<CElement> DetachElement(int32_t number, int* position);
  void AttachElement(std::unique_ptr<CElement> element, int position);
  std::unique_ptr<CLayer> DetachLayer(int32_t number, int* position);
  void AttachLayer(std::unique_ptr<CLayer> layer, int position);
  CLayerPiece* FindLayerPiece(int32_t pieceId, int32_t layer) const;
  // Layers with a shape of non-negative type in any of their layer pieces, in
  // layer order; the count.
  int GetUsedLayerNumbers(CIntArray& out);
  int GetPieceLayerNumbers(int32_t pieceId, CIntArray& out) const;  // the count
  int GetPieceLayerRecords(int32_t pieceId, CRefList& out) const;   // the count
  int GetPieceElements(int32_t pieceId, CShapeRefList& out) const;  // the count
  // The instances of several pieces in one walk over the elements: those of each
  // piece of `pieces` in turn, each piece's in element order, as GetPieceElements
  // lists them one piece at a time. A piece named twice is listed once, at its first
  // place. The count.
  int GetPiecesElements(const std::vector<int32_t>& pieces, std::vector<CPieceElement*>& out) const;
  // The same list and order less the lines, arcs, curves and polylines whose bounds
  // (GetPickBounds) lie wholly outside `box` (xmin, ymin, xmax, ymax) and whose
  // drawing stays on them (IsPickIndexed: no flag of `besideFlags`, a built-in line
  // style), found through the pick index rather than by walking every element. False,
  // and out empty, when the index cannot answer (the caller walks GetPiecesElements):
  // the first ask after any instance changed, a box that covers most of the pattern,
  // or the index off.
  // With `bounds`, the bounds the index keeps of each instance go there beside it
  // (null for one it does not keep by its bounds), valid until the next ask or change.
  bool GetPiecesElementsNear(const std::vector<int32_t>& pieces, const float box[4], uint32_t besideFlags,
                             std::vector<CPieceElement*>& out, std::vector<const float*>* bounds = nullptr) const;
  // On unless turned off, as a comparison with the walk does; the index stays made.
  void EnablePickIndex(bool on);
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
  // The instance alone onto the layer, its point links and points left as they are
  // (the editing model's layer move splits the points itself).
  // *removed: whether it was taken out of a layer piece first.
  int16_t MoveInstanceToLayer(int32_t pieceId, int32_t number, int32_t layer, bool* removed = nullptr);
  // Journalled point-table edits for the editing model (codes 8, 9, 1, 30).
  void AttachPointElement(int32_t pieceId, int32_t point, int32_t element);
  void DetachPointElement(int32_t pieceId, int32_t point, int32_t element);
  int32_t AddNumberedPoint(int32_t pieceId, int32_t layer, float x, float y);  // highest + 1
  int16_t SetElementPointLinks(int32_t pieceId, int32_t number, int count, const int32_t links[2]);  // 0, 1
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
  // An instance without a link record (no link, or a kind alone) gets its first one;
  // undo takes it away again. 1 when it has one already (SetElementLink replaces it)
  // or its geometry carries no link.
  int16_t AddElementLink(int32_t pieceId, int32_t id, int16_t kind, const void* record);
  int16_t SetElementAttributes(int32_t pieceId, int32_t id, const ShapeStyle& style,
                               const uint8_t* styleData, const char* name);
  // The whole shape: its geometry as ModifyElement takes it (lone points moved, grade
  // points re-keyed), then its drawing attributes, style data, name and flags.
  int16_t ReplaceElementShape(int32_t pieceId, int32_t id, const CShape& shape);

  // ---- element search and bulk edits (PatternQuery.cpp)
  // Numbers of the elements whose instance in the piece every one of the n points
  // hits, in element order, each once; the count.
  int FindElementsThroughPoints(int32_t pieceId, int n, const FPoint* points, CIntArray& out,
                                float tolerance) const;
  // What CollectDependents reads from a layer piece (its outline list, and its
  // marks and fills by the element each depends on), read once for a run of calls
  // that only take elements out, as a delete cascade does: a scan of the layer
  // piece for each element taken costs the square of their number. Elements taken
  // since stay listed; the caller passes over them. The outline list is handed
  // out once, to the first outline element asked about: the cascade takes every
  // element in it from there, and handing it to each would cost its square again.
  struct DependentsCache {
    struct Dependent {
      int32_t number;
      bool fill;
    };
    struct Piece {
      CIntArray outline;
      bool outlineGiven = false;
      std::unordered_map<int32_t, std::vector<Dependent>> byHost;
    };
    std::unordered_map<int64_t, Piece> pieces;  // by piece id and layer
  };
  // The elements that depend on a line, arc or curve: mode 0 all, 1 the kind-37
  // ones, 3 the kind-41 ones, 4 the layer piece's list alone. The count. With a
  // cache, the layer piece is read through it.
  int CollectDependents(int16_t mode, int32_t id, CIntArray& out, DependentsCache* cache = nullptr) const;
  // Copies the listed elements (sorted and thinned in place) onto the layer. 0.
  int16_t CopyElements(int32_t pieceId, CIntArray& numbers, int32_t layer);
  int16_t SetChangeFlag(int16_t value) { return m_changeFlag = value; }
  bool HasChanges() const { return m_changeFlag != 0; }
  // The first change list: numbers of the elements changed since the last grading pass.
  CIntArray& GetChangedElements() { return m_notedElements; }
  // The second change list: packed ids (element number and piece) of the changed
  // elements a graded-layer pass carried into a size piece, each once.
  const CIntArray& GetCarriedElements() const { return m_carriedElements; }
  void NoteCarriedElement(int32_t packedId) { m_carriedElements.AddUnique(packedId); }
  // Both change lists emptied.
  void ClearChangeLists() {
    m_notedElements.RemoveAll();
    m_carriedElements.RemoveAll();
  }
  // Draws one instance in a colour code (-4 erases) and marks its points: mode 1
  // end points, 2 end points and curve control points, 3 control points only.
  // 0, or 1 when the element or its instance is missing or a curve's control points
  // cannot be read.
  int16_t HighlightElement(CElementPainter* painter, int32_t pieceId, int32_t number,
                           int16_t markMode, int16_t colourCode);

  // ---- drawing (PatternDraw.cpp, PieceLabels.cpp, RuleArrows.cpp). The painter
  // may be null (nothing is drawn). The drawing state's current size is kept; the
  // painter's style, device colours and hit-test mode are given back, its colour
  // and current size keep the last value used.
  static constexpr int kViewSizeNameSize = 21;  // a size name a view hands in
  // Every shown and checked piece's instances (the master piece's drawn last), then,
  // in the grading module, the reference piece's grade points with their labels,
  // the grading label records (gradingLabels 1) and the element-rule arrows.
  // sizeNames: kSizeSlots names of kViewSizeNameSize bytes, or null. 0.
  int16_t DrawPieces(CElementPainter* painter, const char* sizeNames, int16_t colourCode, int16_t gradingLabels);
  // The same for printing and plotting: fills and pictures first, black, only what
  // lies on the page, larger labels. 0.
  int16_t DrawPiecesForOutput(CElementPainter* painter, int16_t gradingLabels);
  // One layer's piece fitted into a thumbnail cell (device left, top, right, bottom),
  // its piece name into pieceName; 0, or 1 for no such layer or nothing to draw.
  int16_t DrawLayerThumbnail(CElementPainter* painter, int32_t layer, const int cell[4], CString& pieceName);
  // The marker and label of grade point `index` (1-based). colourFlags 0 draws in
  // the label colour; another value draws the point `index` (an id) in that colour;
  // bit 15 erases instead. 0.
  int16_t DrawPointLabel(CElementPainter* painter, int32_t index, int16_t colourFlags);
  int16_t DrawGradePoints(CElementPainter* painter, int16_t colourFlags);  // every grade point; 0
  // The cut lines while the current piece is shown and the module shows them; 0, or
  // the painter's answer for the one special element.
  int16_t DrawSpecialElements(CElementPainter* painter, int16_t colourCode);
  int16_t DrawSpecialElement(CElementPainter* painter, int32_t number, int16_t colourCode);
  // The arrow of an element rule on the element's instance in the current piece
  // (colour code 0 by rule kind, -3 contrast, -4 erase, above 0 a palette index):
  // 1 when a line was partly inside the view, else 2 when none was inside (also when
  // nothing was drawn), else 0. For every rule: 1 when an arrow answered 1, else 0
  // when one answered 0, else 2.
  int16_t DrawElementRuleArrow(CElementPainter* painter, int32_t element, int16_t colourCode);
  int16_t DrawElementRuleArrows(CElementPainter* painter, int16_t colourCode);
  // The shaft and the two barbs of a rule's arrow on a line or curve (side 2 to the
  // right, else to the left), each x1, y1, x2, y2; false for other instances.
  static bool GetRuleArrow(const CPieceElement& instance, int16_t side, float segments[3][4]);

  // The instance's point links (link count 0 to 2); 0 when the element is missing.
  int GetElementLinks(int32_t pieceId, int32_t number, int32_t* link1, int32_t* link2) const;

  // ---- transforms and copies of layers and elements (PatternTransform.cpp)
  // Transform kinds: 1 move from P to Q, 2 move by P, 3 rotate by P.x degrees about Q
  // (elements: about R), 4 mirror in the horizontal line through P, 5 in the vertical
  // line through P, 6 in the line through P and Q, 7 scale by P.x about Q (elements:
  // about R). Every change is journalled; a painter (may be null) erases the shapes
  // first (-4) and draws them again (0).
  // 0; 1 for a kind outside 1-7 (shapes of earlier layers stay transformed).
  virtual int16_t TransformLayers(CElementPainter* painter, int16_t kind, const FPoint& p, const FPoint& q,
                                  int32_t pieceId, const CIntArray& layers);
  virtual int16_t TransformElements(CElementPainter* painter, int16_t kind, const FPoint& p, const FPoint& q,
                                    const FPoint& r, int32_t pieceId, const CIntArray& numbers);
  // A copy of every shape of the piece's layer on a new layer; the new layer's
  // number, 0 when there is nothing to copy.
  virtual int32_t CopyLayer(int32_t pieceId, int32_t layer);
  // The layer of one piece copied into another that has nothing on it: points,
  // elements and attached points. 0.
  int16_t CopyLayerToPiece(int32_t layer, int32_t sourcePiece, int32_t targetPiece);
  // Empties the pattern's contents; pieces, the size table and named values stay.
  void ClearAll();

  // ---- grading data, points and special elements, each in the class that edits them
  CPatternGrading& GetGrading() { return m_grading; }
  const CPatternGrading& GetGrading() const { return m_grading; }
  CPatternPoints& GetPoints() { return m_points; }
  const CPatternPoints& GetPoints() const { return m_points; }
  CSpecialElementEdit& GetSpecialElementEdit() { return m_specialEdit; }
  const CSpecialElementEdit& GetSpecialElementEdit() const { return m_specialEdit; }
  CNamedRuleTable& GetNamedRuleTable() { return m_namedRules; }

  // ---- value tables as a set and container accessors (PatternValueTables.cpp)
  // Order: size table, special-element, element-rule, named rule, grading kinds 0, 1.
  void GetTables(CLabeledTable& sizes, CLabeledTable& special, CLabeledTable& elementRules,
                 CLabeledTable& namedRules, CLabeledTable& grade0, CLabeledTable& grade1) const;
  // The piece table's contents are exchanged with `pieces`. One code-51 record.
  void SetTables(CPieceTable& pieces, const CLabeledTable& sizes, const CLabeledTable& special,
                 const CLabeledTable& elementRules, const CLabeledTable& namedRules, const CLabeledTable& grade0,
                 const CLabeledTable& grade1);
  // Kind 1 special elements, 2 the current grading kind's per-piece values, 3 the
  // element rules; 0 outside.
  float GetTableValue(int16_t kind, int column, int row) const;
  int GetTableColumnCount(int16_t kind) const;  // kind 4: named rules (two columns a rule)
  int GetNamedRule(int rule, char* text1, char* text2, int row, float* value1, float* value2,
                   int16_t* kinds) const {
    return m_namedRules.GetRule(rule, text1, text2, row, value1, value2, kinds);
  }
  int16_t GetUserFlag() const { return m_userFlag; }
  int16_t SetUserFlag(int16_t value) { return m_userFlag = value; }
  // 1 for the current piece or one not in the table; else the piece table's answer.
  // The piece's grading rules go with it, journalled with the piece table.
  int RemovePiece(int32_t pieceId);
  int CopyExtraIds(int32_t** out) const;  // the count; a new block (FreeMem) or null
  int SetExtraIds(int n, const int32_t* ids);
  void ResetRenumberMap() { m_renumberMap.Reset(m_maxElementNumber); }
  bool IsJournalEnabled() const { return m_recording != 0; }

  // ---- element and layer numbers
  int32_t GetMaxElementNumber() const { return m_maxElementNumber; }
  // flag 0: the number only raises the highest; otherwise it is set.
  void SetMaxElementNumber(int32_t number, int flag);
  int32_t GetLayerCount() const { return m_maxLayerNumber; }
  void SetLayerCount(int32_t number, int flag);

  // ---- the point table
  CPointTable& GetPointTable() { return m_pointTable; }
  const CPointTable& GetPointTable() const { return m_pointTable; }

  // ---- the piece table
  CPieceTable& GetPieceTable() { return m_pieceTable; }
  const CPieceTable& GetPieceTable() const { return m_pieceTable; }
  int32_t GetMasterPiece() const { return m_masterPiece; }
  void SetMasterPiece(int32_t pieceId) { m_masterPiece = pieceId; }

  // ---- size table and renumber map
  int GetSizeTable(CLabeledTable& out) const { return out.CopyFrom(m_sizeTable); }
  int SetSizeTable(const CLabeledTable& table) { return m_sizeTable.CopyFrom(table); }
  CLabeledTable& GetSizeTable() { return m_sizeTable; }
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

  // ---- design information
  PatternDesignInfo& GetDesignInfo() { return m_info; }
  const PatternDesignInfo& GetDesignInfo() const { return m_info; }

  // While the grading engine runs, replacing geometry leaves attached points alone.
  bool IsGradingRun() const;

  int16_t GetChangeFlag() const { return m_changeFlag; }
  // Layers the working-layer filter of a view shows.
  CIntArray& GetWorkingLayers() { return m_workingLayers; }
  const CIntArray& GetWorkingLayers() const { return m_workingLayers; }
  // Adding or moving an element attaches it to points (1).
  int16_t GetAutoAttach() const { return m_autoAttach; }
  void SetAutoAttach(int16_t value) { m_autoAttach = value; }
  // Reading stops after the pattern data stream (1).
  int16_t GetHistorySkip() const { return m_historySkip; }
  void SetHistorySkip(int16_t value) { m_historySkip = value; }
  // 1 when the last read dropped the stream's last piece.
  int16_t GetLastPieceFlag() const { return m_lastPieceFlag; }

 protected:
  // What a derived container keeps beside the journal moves with its steps: its own
  // pending part is closed with a step that closes (flag 0), and dropped with the
  // pending records, each before the journal's.
  virtual void CommitOwnPending() {}
  virtual void DropOwnPending() {}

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

 private:
  PatternDesignInfo m_info;
  int16_t m_changeFlag = 0;  // 1 while the editing model tracks changes
  CIntArray m_notedElements;
  CIntArray m_carriedElements;
  CIntArray m_toolList;
  CIntArray m_usedLayers;
  CIntArray m_workingLayers;
  int16_t m_autoAttach = 1;
  int16_t m_historySkip = 0;
  int16_t m_userFlag = 1;
  int16_t m_lastPieceFlag = 0;  // a read that finds 1 drops the stream's last piece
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
  // Layer number to its place in m_layers, checked on every use: a layer may be
  // renumbered in place, and a stale or missing entry sends the lookup back to the list.
  mutable std::unordered_map<int32_t, size_t> m_layerIndex;
  std::vector<int32_t> m_savedPieceIds;
  uint8_t m_recording = 1;
  CUndoSteps<CJournalRecord> m_journal{kJournalSteps};
  std::vector<CJournalObserver*> m_journalObservers;
  CPieceTable m_pieceTable;
  int32_t m_masterPiece = 0;
  CReadError m_lastReadError;
  // The size of the last file read or written, so that a save takes its memory at once.
  size_t m_fileSizeHint = 0;
  int m_unsavedRules = 0;
  CPatternGrading m_grading{*this};
  CPatternPoints m_points{*this};
  CSpecialElementEdit m_specialEdit{*this};

  // Elements by number (the first of a number in creation order). Elements are
  // appended, so those added since the last lookup are entered at the next one,
  // however they were added; emptying the list, or taking one out or putting one
  // back anywhere but at the end (DetachElement, AttachElement), empties the index.
  mutable std::unordered_map<int32_t, CElement*> m_elementIndex;
  mutable size_t m_elementsIndexed = 0;
  // Where the instances lie, made on demand; it follows every change of an instance
  // by CPieceElement::GetChangeCount.
  mutable std::unique_ptr<CPickIndex> m_pickIndex;
  bool m_pickIndexOn = true;

  // ---- element editing helpers (PatternEdit.cpp)
  // The layer with that number; appended, and the highest layer number raised,
  // when missing.
  CLayer* FindOrAddLayer(int32_t number);
  CElement* FindOrAddElement(int32_t number);  // appended when missing
  // Copies the listed elements' instances onto the layer under new numbers (the
  // master piece: the next free, recorded in the renumber map; other pieces: the
  // map's), then points the copies' element references (with `links` also those of
  // their link records) at the copies.
  void CopyShapes(int32_t pieceId, const CIntArray& numbers, int32_t layer, bool links);
  // The layer, and the piece on it, made when missing.
  void PutPieceOnLayer(int32_t pieceId, int32_t layer);
  // Journals a new instance (code 21), files it in its layer piece and raises the
  // highest element number; its packed id. `madeElement`: the element was made for
  // it, so undo takes the element out with it.
  int32_t EnterNewInstance(int32_t pieceId, int32_t layer, int32_t number, bool madeElement);
};
