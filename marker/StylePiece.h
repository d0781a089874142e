// CStylePiece: the template of one piece of one size of a style in a marker file: its
// shapes (the base group), outline and name, and for each of the 50 marker layers how
// many copies the layer wants and holds and the laying settings its pieces take there.
// The parts of a cut piece get style pieces of their own, linked by a parent id.
// Every per-layer table is indexed by the layer number 1..50; a number outside that
// range reads as the neutral value and changes nothing.
#pragma once
#include <cstdint>

#include "base/BoundBox.h"
#include "base/Containers.h"
#include "marker/MarkerAction.h"
#include "marker/PieceValues.h"
#include "pattern/ShapeGroup.h"
#include "platform/core/String.h"

class CFileStream;
class CStylePieceAction;
struct CMarkerVersions;

class CStylePiece : public CShapeGroup {
 public:
  static constexpr int kLayers = 50;
  static constexpr int kSlots = 4;  // placed-count and quota slots 2 k + s - 1

  // Criteria of MatchesCriterion (the gaps are kept by the placed pieces' numbering).
  enum Criterion {
    kByUsed = 1, kByStyle = 2, kBySize = 3, kByPiece = 4, kByLayer = 5,
    kByParent = 9, kById = 10, kByLevel = 11
  };

  CStylePiece();
  CStylePiece(const CStylePiece&) = delete;
  CStylePiece& operator=(const CStylePiece&) = delete;
  ~CStylePiece() override = default;

  void CopyFrom(const CStylePiece& other);

  const CPieceKey& GetKey() const { return m_key; }
  CPieceKey& GetKey() { return m_key; }
  void SetKey(const CPieceKey& key) { m_key.CopyFrom(key); }
  int32_t GetStyleNumber() const { return m_key.GetStyleNumber(); }
  int32_t SetStyleNumber(int32_t v) { return m_key.SetStyleNumber(v); }
  int32_t GetPieceNumber() const { return m_key.GetPieceNumber(); }
  int32_t SetPieceNumber(int32_t v) { return m_key.SetPieceNumber(v); }
  int32_t GetSizeNumber() const { return m_key.GetSizeNumber(); }
  int32_t SetSizeNumber(int32_t v) { return m_key.SetSizeNumber(v); }
  const CString& GetName() const { return m_pieceName; }
  void SetName(const CString& name) { m_pieceName = name; }
  bool IsUsed() const { return m_used != 0; }
  void SetUsed(bool used) { m_used = used ? 1 : 0; }
  int32_t GetOutlineSetting() const { return m_outlineSetting; }
  void SetOutlineSetting(int32_t v) { m_outlineSetting = v; }
  int32_t GetParentId() const { return m_parentId; }
  void SetParentId(int32_t v) { m_parentId = v; }
  bool HasParent() const { return m_parentId != 0; }
  int32_t GetId() const { return m_stylePieceId; }
  void SetId(int32_t v) { m_stylePieceId = v; }
  int32_t GetLevel() const { return m_level; }
  void SetLevel(int32_t v) { m_level = v; }

  // ---- per-layer values (layer numbers 1..50)
  void GetLayerQuantity(int layer, int32_t* second, int32_t* first) const;  // 0, 0 outside
  void SetLayerQuantity(int layer, int32_t second, int32_t first);
  void GetLayerQuotas(int layer, int32_t out[kSlots]) const;        // zeros outside
  void SetLayerQuotas(int layer, const int32_t values[kSlots]);
  void GetLayerPlacedCounts(int layer, int32_t out[kSlots]) const;  // zeros outside
  void SetLayerPlacedCounts(int layer, const int32_t values[kSlots]);
  void ClearLayerCounts();  // placed counts of every layer 0
  void GetLayerRegionBox(int layer, float out[4]) const;  // zeros outside
  void SetLayerRegionBox(int layer, const float box[4]);
  // Degrees by which the piece lies turned in that layer; 0 outside.
  float GetLayerAngle(int layer) const;
  void SetLayerAngle(int layer, float value);
  // As CShrinkage::Get / Set; nothing when the layer is outside or a pointer missing.
  int GetLayerShrinkage(int layer, int32_t* mode, float* first, float* second) const;
  void SetLayerShrinkage(int layer, int32_t mode, const float* first, const float* second);
  const CShrinkage* GetLayerShrinkage(int layer) const;  // null outside
  // 16-bit values; the getters answer -1 outside (the "not set" value), the tilt
  // limit -1.0 (none), the setting 0.
  int16_t GetLayerNoFlip(int layer) const;
  void SetLayerNoFlip(int layer, int16_t v);
  int16_t GetLayerNoTurn(int layer) const;
  void SetLayerNoTurn(int layer, int16_t v);
  float GetLayerTiltLimit(int layer) const;
  void SetLayerTiltLimit(int layer, float v);
  int16_t GetLayerSetting(int layer) const;
  void SetLayerSetting(int layer, int16_t v);
  // The matching's mark of the piece in that layer (0 or 1; 0 outside). Kept while the
  // program runs: the style-piece record has no place for it.
  int16_t GetMatchMark(int layer) const;
  void SetMatchMark(int layer, int16_t mark);
  // Copies; 0, or 1 (nothing copied) outside the range.
  int GetLayerMainGridPoint(int layer, CGridPoint* out) const;
  int SetLayerMainGridPoint(int layer, const CGridPoint& point);
  int GetLayerGridPoints(int layer, CGridPointList* out) const;
  int SetLayerGridPoints(int layer, const CGridPointList& points);
  const CGridPointList* GetLayerGridPointList(int layer) const;  // null outside
  int32_t GetLayerUsed(int layer) const;  // -1 outside
  void SetLayerUsed(int layer, int32_t value);  // the layer number, or -1
  bool IsLayerUsed(int index) const;  // index counts from 0 (layer index + 1)
  // Zeroes the 50-entry buffer, writes the used layers' numbers ascending; the count.
  int CollectUsedLayers(int32_t out[kLayers]) const;

  // ---- geometry
  int GetOutline(CPointArray* out) const;  // the point count
  void SetOutline(int count, const FPoint* points);  // also sets the area
  const CPointArray& GetOutlinePoints() const { return m_outline; }
  float GetArea() const { return m_area; }
  void SetArea(float area) { m_area = area; }
  CBoundBox GetOutlineBox() const;
  float GetOutlineWidth() const;
  float GetOutlineHeight() const;
  // The base group and the flagged grid points of every layer move or turn together.
  void Move(const FPoint& from, const FPoint& to);
  void Rotate(float angle, const FPoint& centre);

  // 1 match, 0 no match, 2 the criterion does not apply.
  int MatchesCriterion(int criterion, int32_t value) const;

  // The marker file's style-piece record in the form of `versions.stylePiece`: the
  // shape group with fill items from 110 on, no-flip and no-turn of layers 1..25
  // only below 111 (26..50 then keep -1). Read takes the key as stored and refuses a
  // negative name length or outline count. 0, or 1 on failure.
  int Read(CFileStream& stream, const CMarkerVersions& versions);
  int Write(CFileStream& stream, const CMarkerVersions& versions) const;
  // True when a no-flip or no-turn value of layers 26..50 is set, which only the
  // all-layer record keeps.
  bool HasUpperLayerFlags() const;

  void DoAction(CStylePieceAction* action);
  void UndoAction(CStylePieceAction* action);

 private:
  static bool InLayerRange(int layer) { return layer >= 1 && layer <= kLayers; }
  void ApplyAction(CStylePieceAction* action, bool redo);

  CPieceKey m_key;
  uint8_t m_used = 0;
  int32_t m_outlineSetting = 0;
  int32_t m_parentId = 0;
  int32_t m_stylePieceId = 0;
  int32_t m_level = 0;
  // Per-layer tables, [layer - 1].
  int32_t m_noFlip[kLayers];
  int32_t m_noTurn[kLayers];
  int32_t m_placed[kLayers][kSlots];
  int32_t m_quotas[kLayers][kSlots];
  int32_t m_firstCount[kLayers] = {};
  int32_t m_secondCount[kLayers] = {};
  int32_t m_usedLayer[kLayers];
  float m_layerValue[kLayers] = {};
  float m_regionBox[kLayers][4] = {};
  float m_tiltLimit[kLayers];
  float m_area = 0;
  CString m_pieceName;
  CShrinkage m_shrinkage[kLayers];
  CPointArray m_outline;
  int32_t m_setting[kLayers] = {};
  int16_t m_matchMark[kLayers] = {};
  CGridPoint m_mainGridPoint[kLayers];
  CGridPointList m_gridPoints[kLayers];
};

// The style-piece actions (types 81 to 90): up to five 32-bit values after the target,
// in the order each type reads them (see CStylePiece::DoAction):
//   81, 82 none; 83 and 90: layer, kind, side, amount; 84: layer, four quotas;
//   85: unread, value, layer; 86, 87, 88: unread, value; 89: layer, first, second.
class CStylePieceChangeAction : public CStylePieceAction {
 public:
  explicit CStylePieceChangeAction(int32_t type, int32_t v0 = 0, int32_t v1 = 0, int32_t v2 = 0,
                                   int32_t v3 = 0, int32_t v4 = 0)
      : CStylePieceAction(type), m_values{v0, v1, v2, v3, v4} {}
  int32_t m_values[5];
};
