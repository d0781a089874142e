// CMarkerLayer: one marker of a marker file: a fabric (shape, width, length) divided
// into 1 to 10 beds, the pieces placed on it, the lines and marks drawn along it, the
// match records of its pieces and the undo history of its edits. The beds with their
// measurements (used length, used area and utilization per bed and in total) and the
// fabric's outline are its CLayerBeds (Beds()); what it answers about its pieces is
// CLayerQueries (LayerQueries.h).
// Marker coordinates: x along the fabric from its start at 0, y across it from 0 to
// the width; centimetres, degrees.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Containers.h"
#include "marker/LayerBeds.h"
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
  static constexpr int kMaxBeds = CLayerBeds::kMaxBeds;
  static constexpr int kMaxSteps = 100;       // undo steps kept
  static constexpr float kMaxLength = CLayerBeds::kMaxLength;

  CMarkerLayer();
  CMarkerLayer(const CMarkerLayer&) = delete;
  CMarkerLayer& operator=(const CMarkerLayer&) = delete;
  ~CMarkerLayer() override;

  // Deletes pieces, match records, polylines, length marks, the number list and the
  // history, and zeroes the measurements; the fabric settings (the bed fabric lengths
  // among them) and texts stay.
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

  // ---- beds, measurements and the fabric's outline
  CLayerBeds& Beds() { return m_beds; }
  const CLayerBeds& Beds() const { return m_beds; }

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
  // Marks the records each piece's grid points use (first enabled match of a key).
  void MarkMatchRecords(const CPlacedPiece& piece, std::vector<char>& marks, char value) const;
  void ReleaseMatches(const CPlacedPieceList& given);
  void ReleaseRecord(int index);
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
  CLayerBeds m_beds{*this};  // the bed tables and the stored totals
  float m_length = 0;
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
