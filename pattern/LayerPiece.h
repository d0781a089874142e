// CLayerPiece: what one piece has on one layer (its element instances, box, centre
// and two outlines as element numbers), the layer piece record, and the piece as a
// self-contained shape group.
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/BoundBox.h"
#include "base/Containers.h"
#include "base/FPoint.h"
#include "pattern/GapArray.h"
#include "platform/core/Collections.h"

class CElementPainter;
class CFileStream;
class CLayerPieceIndex;
class CPatternData;
class CPieceElement;
class CShapeGroup;

// Layer piece record versions; each line is what that version brought.
namespace LayerPieceVersion {
constexpr int kCurrent = 210;  // the two outlines as counted element numbers
}  // namespace LayerPieceVersion

// The most element numbers one outline of a stored layer piece may hold.
inline constexpr int32_t kMaxLayerPieceIds = 65536;

class CLayerPiece : public CObject {
 public:
  static constexpr int kPieceInfoSize = 1194;  // the piece attribute block

  CLayerPiece();
  CLayerPiece(const CLayerPiece&) = delete;
  CLayerPiece& operator=(const CLayerPiece&) = delete;
  ~CLayerPiece() override;  // the instances belong to their elements

  // Outline 1 or 2: element numbers, negative for an element taken in reverse.
  int GetIdList(int which, CIntArray& list) const;  // the count; 0 for other selectors
  int SetIdList(int which, const CIntArray& list);  // 0

  // 1 added at `position` (drawing order, 0-based; at the end when outside the
  // list), 0 present (or null).
  int AddElement(CPieceElement* element, int position = -1);
  // 1 removed (its index into *position when given), 0 absent.
  int RemoveElement(CPieceElement* element, int* position = nullptr);
  // Draws every instance with the draw mode, without pattern data.
  void Draw(CElementPainter& painter, int16_t drawMode);
  // The union of the instances' stored boxes, symbols and empty shapes left out, as
  // they were when added; worked out afresh when first asked for after a removal, a
  // read or the addition of an instance whose bounds are not yet worked out.
  const CBoundBox& GetBox() const;
  // The same from the boxes the instances store now.
  void RecalcBoundingBox();
  int GetShapeCount() const { return static_cast<int>(m_elements.size()); }
  CPieceElement* GetShapeAt(int index) const;  // null when out of range
  // The instances whose hit box holds p (HitTest may still say no), in drawing
  // order, into `out` (emptied first). The first call builds the piece's hit index,
  // which then follows every instance added, removed or changed.
  void GetShapesNear(const FPoint& p, std::vector<const CPieceElement*>& out) const;

  // The layer piece record: the two outlines, each a count and element numbers.
  int Write(CFileStream& stream) const;  // 0, or 1 when a write fails or would not read back
  // 0; 1 on a read failure, a negative or excessive count or an element number 0
  // (the outlines keep what was added). Repeated numbers are taken once.
  int Read(CFileStream& stream);

  // Fills the group with copies of the instances, their ids renumbered to positions
  // in the group, the piece name and both outlines as 1-based positions (the outlines
  // only when every entry names an instance). 0.
  int ToShapeGroup(CShapeGroup& group) const;
  // The piece attribute block of the first piece-information instance; zeros when
  // there is none.
  void GetPieceInfo(uint8_t out[kPieceInfoSize]) const;

  // Geometry from the piece's elements in `data` (PieceGrainLine.cpp). The centre:
  // the area centroid of outline 1 (unchanged without one).
  void CalcCenter(const CPatternData& data);
  // Outline 2 from the outline elements (link kind 39) and their neighbours chained
  // end to end, journalled; unchanged when no chain of two or more can be made.
  void RebuildSecondOutline(CPatternData& data);
  // Places the grain line of each piece information whose placement is automatic,
  // from the centre across outline 1; journalled. The painter (may be null) erases
  // and draws it again when the piece is shown.
  void UpdateGrainLine(CPatternData& data, CElementPainter* painter);

  FPoint m_centre{0, 0};
  int32_t m_layerNumber = 0;
  int32_t m_pieceId = 0;

 private:
  CIntArray m_ids1;
  CIntArray m_ids2;
  static bool CountsInBox(const CPieceElement& e);
  void ComputeBox() const;
  int IndexOf(const CPieceElement* element) const;  // -1 when absent

  CGapArray<CPieceElement*> m_elements;  // not owned
  // A key for each of m_elements that grows with its index, so that an instance is
  // found by a binary search; one put in between two takes a key between theirs.
  std::unordered_map<const CPieceElement*, int64_t> m_order;
  // A removal or a read leaves the box to be worked out when next asked for.
  mutable CBoundBox m_box;
  mutable bool m_boxStale = false;
  // Shared with the instances listed, which tell it of their changes.
  std::shared_ptr<CLayerPieceIndex> m_hitIndex;
};

// Mode 1 writes the current layer piece version; any other mode reads an int into the
// layer piece version in force. 0, or 1 when the stream fails (the version then stays).
int16_t WriteLayerPieceVersion(int mode, CFileStream& stream);
// The version in force on `stream` (its header's, else the starting one).
int GetLayerPieceVersion(const CFileStream& stream);
