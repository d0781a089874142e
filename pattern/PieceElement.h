// CPieceElement: one instance of a pattern element in one piece (and so one size):
// a shape that knows its element number, layer, piece id, box and two point links;
// and the instance record of the pattern stream.
#pragma once
#include <cstdint>
#include <memory>

#include "base/BoundBox.h"
#include "pattern/Shape.h"

class CElementPainter;
class CFileStream;
class CLayerPieceIndex;
class CPatternData;

// Instance record versions; each line is what that version brought.
namespace PieceElementVersion {
constexpr int kCurrent = 200;  // layer number, two point links, the shape record
}  // namespace PieceElementVersion

class CPieceElement : public CShape {
 public:
  CPieceElement() = default;
  CPieceElement(const CPieceElement&) = delete;
  CPieceElement& operator=(const CPieceElement&) = delete;
  ~CPieceElement() override;

  // The box becomes the primitive's bounds; empty when the shape has none. The hit
  // index of the layer piece listing the instance follows, as it does the changes
  // below. The bounds are worked out on first use (a load pays for no box it never
  // asks for); a change of the primitive works them out first, so the box stays the
  // one of the geometry UpdateBounds saw.
  void UpdateBounds();
  const CBoundBox& GetBox() const;
  void SetBox(const CBoundBox& box);
  // True until the bounds UpdateBounds asked for are worked out.
  bool IsBoxPending() const { return m_boxPending; }
  int16_t SetGeometry(int16_t type, const float* points, const void* second) override;
  int16_t SetGeomData(int16_t type, const void* block) override;
  void Scale(float factor, const FPoint& centre) override;
  void Rotate(float angle, const FPoint& centre) override;
  void Mirror(int16_t subMode, const FPoint& first, const FPoint& second) override;
  void Move(const FPoint& from, const FPoint& to) override;
  void Clear() override;
  // The layer piece listing the instance hands it the piece's hit index.
  void SetHitIndex(const std::shared_ptr<CLayerPieceIndex>& index) { m_hitIndex = index; }
  bool HasHitIndex(const CLayerPieceIndex* index) const { return m_hitIndex.lock().get() == index; }
  void ClearHitIndex() { m_hitIndex.reset(); }

  // The instance record: layer number, point links 1 and 2, the shape record.
  // 0, or 1 when a write fails.
  int16_t Write(CFileStream& stream) const override;
  // Reads an instance record; the owner has set the element number and the piece id
  // first. Element ids inside piece-information and two-arm records are made to name
  // this piece. 0, 1 failure, 2 an unusable shape record.
  int16_t Read(CFileStream& stream);
  using CShape::Read;

  // Draws the instance through the painter with the draw mode as colour code; the
  // painter's answer.
  int16_t Draw(CElementPainter& painter, int16_t drawMode, CPatternData* pattern);

  // Both outputs 0, then the links: 0 when link 1 is 0 (link 2 is then not given),
  // 1 when only link 1 is set, 2 when both are.
  int GetLinks(int32_t* link1, int32_t* link2) const;
  // Clears both links, then takes the first count values (at most two).
  void SetLinks(int count, const int32_t* values);

  int32_t m_elementNumber = 0;
  int32_t m_layerNumber = 0;
  int32_t m_pieceId = 0;

  // Counts every change of any instance's primitive, every instance gone, and every
  // instance or element put into or taken out of its list: what is kept about where
  // the instances lie (the pattern's pick index) holds while the count stays.
  static uint64_t GetChangeCount();
  static void NoteChange();

 protected:
  void OnGeometryChanged() override { NoteChange(); }

 private:
  // Element ids of piece-information entries and two-arm marks name this piece.
  void RetargetIds();
  void ReindexHit();
  void SettleBox() const;

  // The small fields first, so that they fill the words after the public ones.
  mutable bool m_boxPending = false;
  int32_t m_link1 = 0;  // the piece's point at the start, 0 for none
  int32_t m_link2 = 0;  // the piece's point at the end, 0 for none
  mutable CBoundBox m_box;

  // Not owned: the layer piece may go first, or stay in an undo record after it.
  std::weak_ptr<CLayerPieceIndex> m_hitIndex;
};

// Mode 1 writes the current instance version; any other mode reads an int into the
// instance version in force. 0, or 1 when the stream fails (the version then stays).
int16_t WritePieceElementVersion(int mode, CFileStream& stream);
// The version in force on `stream` (its header's, else the starting one).
int GetPieceElementVersion(const CFileStream& stream);
