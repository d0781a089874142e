// CMarkerLayer: one marker of a marker file: a fabric (shape, width, length) divided
// into 1 to 10 beds, the pieces placed on it, the lines and marks drawn along it, the
// match records of its pieces and the undo history of its edits; with the
// measurements of used length, used area and utilization per bed and in total.
// Marker coordinates: x along the fabric from its start at 0, y across it from 0 to
// the width; centimetres, degrees.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Containers.h"
#include "marker/LayerParts.h"
#include "marker/MarkerAction.h"
#include "marker/PieceValues.h"
#include "marker/PlacedPieceList.h"
#include "platform/core/String.h"

class CBoundBox;
class CFileStream;
class CLayerAction;
class CMarkerFile;
class CMarkerStyle;
class CPieceAction;
class CPlacedPiece;
class CStyleAction;
class CStylePiece;
class CStylePieceAction;
struct CMarkerVersions;

class CMarkerLayer : public CObject {
 public:
  static constexpr int kMaxBeds = 10;
  static constexpr int kMaxSteps = 100;       // undo steps kept
  static constexpr float kMaxLength = 10000.0f;  // the longest marker the tools work in

  CMarkerLayer();
  CMarkerLayer(const CMarkerLayer&) = delete;
  CMarkerLayer& operator=(const CMarkerLayer&) = delete;
  ~CMarkerLayer() override;

  // Deletes pieces, match records, polylines, length marks, the number list and the
  // history, and zeroes the measurements; the fabric settings and texts stay.
  void Clear();

  // ---- fields
  CMarkerFile* GetOwner() const { return m_owner; }
  void SetOwner(CMarkerFile* owner) { m_owner = owner; }
  int32_t GetLayerNumber() const { return m_layerNumber; }
  void SetLayerNumber(int32_t n) { m_layerNumber = n; }
  int32_t IsInUse() const { return m_inUse; }
  void SetInUse(int32_t inUse) { m_inUse = inUse; }
  int32_t GetFabricShape() const { return m_fabricShape; }  // 0 rectangle, 1 parallelogram
  void SetFabricShape(int32_t shape) { m_fabricShape = shape; }
  int32_t GetFabricOption() const { return m_fabricOption; }
  void SetFabricOption(int32_t option) { m_fabricOption = option; }
  float GetSkewAngle() const { return m_skewAngle; }
  void SetSkewAngle(float angle) { m_skewAngle = angle; }
  int32_t GetBedCount() const { return m_bedCount; }
  int SetBedCount(int32_t n);  // 1..10: 0; else 1 and no change
  float GetWidth() const { return m_width; }
  void SetWidth(float width) { m_width = width; }
  float GetLength() const { return m_length; }
  void SetLength(float length) { m_length = length; }
  float GetSetCount() const { return m_setCount; }
  void SetSetCount(float count) { m_setCount = count; }
  int32_t GetGroupCounter() const { return m_groupCounter; }
  void SetGroupCounter(int32_t counter) { m_groupCounter = counter; }
  void GetName(CString& out) const { out = m_name; }
  void SetName(const CString& name) { m_name = name; }
  void GetNote(CString& out) const { out = m_note; }
  void SetNote(const CString& note) { m_note = note; }
  const CString& GetDescription() const { return m_description; }
  void SetDescription(const CString& text) { m_description = text; }
  // "<pattern title>:<size>*<sets>;..." over the sizes of the owner's current style
  // with sets in this layer; stored and copied out. 1 (nothing changed) without an
  // owner or a current style.
  int BuildDescription(CString& text);
  const CString& GetFourthText() const { return m_fourthText; }
  void SetFourthText(const CString& text) { m_fourthText = text; }
  void SetUsedLength(float v) { m_usedLength = v; }
  void SetUtilization(float v) { m_utilization = v; }
  void SetUsedArea(float a);  // also recomputes the stored utilization
  float GetStoredUsedLength() const { return m_usedLength; }
  float GetStoredUsedArea() const { return m_usedArea; }
  float GetStoredUtilization() const { return m_utilization; }
  int GetShrinkage(int32_t* mode, float* first, float* second) const {
    return m_shrinkage.Get(mode, first, second);
  }
  void SetShrinkage(int32_t mode, float first, float second) { m_shrinkage.Set(mode, first, second); }
  int GetShrinkFactors(float* fx, float* fy) const { return m_shrinkage.GetFactors(fx, fy); }
  int AddPiece(std::unique_ptr<CPlacedPiece> piece);  // 1 taken in; 0 for null
  int GetPieceCount() const { return m_pieces.GetCount(); }
  CPlacedPiece* FindPieceBySerialNumber(int32_t serial) const { return m_pieces.FindBySerialNumber(serial); }
  CPlacedPieceList& GetPieces() { return m_pieces; }
  const CPlacedPieceList& GetPieces() const { return m_pieces; }
  CPlacementRules& GetRules() { return m_rules; }
  const CPlacementRules& GetRules() const { return m_rules; }
  CPolylineList& GetPolylines() { return m_polylines; }
  CLengthMarkList& GetLengthMarks() { return m_lengthMarks; }
  CMatchRecordList& GetMatchRecords() { return m_matchRecords; }
  CIntArray& GetNumberList() { return m_numbers; }

  // ---- per bed (beds 1..10)
  float GetBedUtilization(int n) const;  // 0 outside 1..10
  float GetBedArea(int n) const;
  float GetBedLength(int n) const;
  int SetBedArea(int n, float a);        // 1 outside 1..10; else 0, utilization recomputed
  int SetBedLength(int n, float v);      // n, or -1 outside 1..10
  float GetBedFabricLength(int n) const; // one bed: the fabric length whatever n
  int SetBedFabricLength(int n, float v);  // n, or -1 outside 1..10
  // The beds 1..bed count whose utilization or used length is above 0, ascending.
  int GetUsedBeds(CIntArray& list) const;

  // ---- measurements
  void RecalcBed(int n);
  void RecalcStatistics();
  float GetSkewedBedLength(int n) const;
  float GetUsedLength() const;  // live sums over beds 1..bed count
  float GetUsedArea() const;
  float GetUtilization() const;
  // Totals over the listed beds (each bed number 1..10, a bed listed twice counts
  // twice), or over beds 1..bed count without a list.
  float GetBedsLength(int count, const int32_t* beds) const;
  float GetBedsArea(int count, const int32_t* beds) const;
  float GetBedsUtilization(int count, const int32_t* beds) const;
  float RecalcTotalsForBeds(int count, const int32_t* beds);  // stores them; the utilization

  // ---- fabric geometry
  float GetSkewOffset() const;  // the upper edge's shift against the lower edge
  bool IsRectangular() const { return m_skewAngle == 90.0f; }
  void GetFabricOutline(FPoint points[5], int16_t* count) const;
  void GetFabricExtent(float box[4]) const;
  // width, the longest marker (10000) and the used length of bed n (of all beds when
  // n is below 0 or above 10).
  void GetFabricLimits(int n, float record[3]) const;

  // ---- piece queries (the counts take placed pieces only)
  int SelectPieces(int criterion, int32_t value, CPlacedPieceList& list, int matching) const;
  int16_t CountPiecesOnBeds() const;
  int16_t CountPiecesOffBeds() const;
  int16_t CountPiecesOnBed(int32_t bed) const;
  int16_t CountPiecesNotOnBed(int32_t bed) const;
  // Pieces on a bed whose box does not meet (0, 0)-(used length, width).
  int16_t CountPiecesOutsideUsedArea() const;
  // The placed pieces linked to the style piece; 0 for none or a null style piece.
  int FindPiecesOfStylePiece(const CStylePiece* stylePiece, CPlacedPieceList& list) const;
  // Of the candidates of `state` (0 placed beside the beds, 1 on a bed, 2 all
  // placed), those linked to the style piece, of that side, whose set has that flag.
  int FindPiecesOfSet(const CStylePiece* stylePiece, int32_t side, int32_t setFlag, CPlacedPieceList& list,
                      int state) const;
  // Placed pieces on a bed: those across the fabric band go to `outside`, those in
  // it to `inside` when `bed` is below 1 or theirs; the sum of both counts.
  int SplitPiecesByWidth(CPlacedPieceList& inside, CPlacedPieceList& outside, int32_t bed) const;
  // The furthest x reach of the other pieces inside the band on `bed`; 0 when the
  // piece is not on that bed.
  float GetBedLengthWithout(const CPlacedPiece* piece, int32_t bed) const;

  // ---- plaid and stripe match records
  // The value of the first enabled record of that key: 0, or 1 when there is none.
  int16_t GetMatchValue(int16_t family, int16_t matchNumber, int32_t size, int32_t set, float* value) const;
  // Enables the key's records with the value, undoably (an open step results).
  void SetMatchValue(int16_t matchNumber, int32_t size, int32_t set, int16_t family, float value);
  // Disables at once the records that only the given pieces use; undoing the open
  // step enables them again.
  void ReleaseMatchesOfPiece(const CPlacedPiece* piece);
  void ReleaseMatchesOfPieces(const CPlacedPieceList& pieces);
  int ReleaseAllMatches();  // the number of records, all of them
  // Rebuilds the records from the grid points of the pieces on the beds and the
  // placement grid; records nothing in the history.
  void RebuildMatchRecords();

  // ---- lines and marks (behaviour of CLengthMarkList and CPolylineList)
  int GetLengthMarkCount() const { return m_lengthMarks.GetCount(); }
  int16_t GetLengthMark(int index, int32_t* kind, float* position, CString* text1, CString* text2) const;
  int GetLengthMarkIndex(int32_t kind, float position) const { return m_lengthMarks.FindNearest(kind, position); }
  int AddPolyline(int32_t id, const FPoint* points, int count) { return m_polylines.Add(id, points, count); }
  int16_t RemovePolyline(int index) { return m_polylines.RemoveAt(index); }
  int16_t GetPolyline(int index, int32_t* id, FPoint** points, int* count) const {
    return m_polylines.GetAt(index, id, points, count);
  }
  int GetPolylineCount() const { return m_polylines.GetCount(); }
  int FindPolylinesInRect(const FPoint area[4], int** indices) const { return m_polylines.FindInBox(area, indices); }

  // ---- files
  // The layer record of the marker file with the pieces SelectPiecesToSave keeps.
  // Read appends marks, polylines, pieces and numbers to what the layer holds and
  // sets its fields; 0, or 1 on failure (a failed piece takes all pieces with it).
  int Read(CFileStream& stream, const CMarkerVersions& versions);
  int Write(CFileStream& stream) const;
  // The fabric file: flag 0 the two version records (layer, placement rules) and the
  // layer record, read with the current versions of everything else; flag 1 the
  // fabric settings alone.
  int WriteStandalone(CFileStream& stream, int flag) const;
  int ReadStandalone(CFileStream& stream, int flag);

  // ---- undo history
  // Each answers 0 when the action was taken into the open step and applied, 1 when
  // refused (the action is then dropped).
  int RecordPieceAction(CPlacedPiece* piece, std::unique_ptr<CPieceAction> action);
  int RecordLayerAction(CMarkerLayer* layer, std::unique_ptr<CLayerAction> action);
  int RecordStyleAction(CMarkerStyle* style, std::unique_ptr<CStyleAction> action);
  int RecordStylePieceAction(CStylePiece* stylePiece, std::unique_ptr<CStylePieceAction> action);
  int CommitStep();
  int CancelPending();
  int Undo();  // 0, or 1 when there is nothing to undo
  int Redo();
  bool CanUndo() const;
  bool CanRedo() const { return m_steps.CanRedo(); }
  void ClearHistory();
  int32_t GetStepCount() const { return m_steps.GetStepCount(); }
  int32_t GetCurrentStep() const { return m_steps.GetCurrentStep(); }
  const CActionArray& GetHistory() const { return m_steps.GetCommitted(); }
  const CActionArray& GetPending() const { return m_steps.GetPending(); }
  // Carry out a layer action (redo) or take it back (undo).
  void DoAction(CLayerAction* action);
  void UndoAction(CLayerAction* action);

 private:
  bool InBand(const CPlacedPiece& piece) const;
  // Marks the records each piece's grid points use (first enabled match of a key).
  void MarkMatchRecords(const CPlacedPiece& piece, std::vector<char>& marks, char value) const;
  void ReleaseMatches(const CPlacedPieceList& given);
  void ReleaseRecord(int index);
  float SumOverBeds(int count, const int32_t* beds, const float* values) const;
  void MergePendingTransforms();
  int Record(std::unique_ptr<CMarkerAction> action);

  CPlacementRules m_rules;
  CMarkerFile* m_owner = nullptr;
  CIntArray m_numbers;
  CMatchRecordList m_matchRecords;
  int32_t m_layerNumber = -1;
  int32_t m_inUse = 0;
  int32_t m_fabricShape = 0;
  int32_t m_fabricOption = 0;
  float m_skewAngle = 90.0f;
  int32_t m_bedCount = 1;
  float m_bedFabricLength[kMaxBeds] = {};
  float m_bedUtilization[kMaxBeds] = {};
  float m_bedUsedLength[kMaxBeds] = {};
  float m_bedUsedArea[kMaxBeds] = {};
  float m_length = 0;
  float m_utilization = 0;
  float m_usedLength = 0;
  float m_usedArea = 0;
  float m_width = 0;
  int32_t m_groupCounter = 0;
  CShrinkage m_shrinkage;
  COwnedPlacedPieces m_pieces;
  CPolylineList m_polylines;
  CLengthMarkList m_lengthMarks;
  float m_setCount = 0;
  CString m_note;
  CString m_name;
  CString m_description;
  CString m_fourthText;
  CUndoSteps<CMarkerAction, CActionArray> m_steps{kMaxSteps};

};
