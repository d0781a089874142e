// Numbered points of a pattern's pieces: CNumberedPoint, the per-piece cell index
// CPointCellIndex, CPiecePoints and the pattern's CPointTable with its stream record.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/Containers.h"
#include "pattern/GapArray.h"
#include "platform/core/Object.h"

class CFileStream;

// Elements ending within this distance (in x and in y, centimetres) share a point.
constexpr float kPointShareTolerance = 0.005f;
// The cell index cuts the plane into squares of this side; a point this close to
// a cell border is entered in the neighbouring cell too, so that a lookup within
// kPointShareTolerance never misses a point across the border.
constexpr double kPointCellSize = 10.0;
constexpr double kPointCellBorder = 0.01;

// Bounds on the counts a point table stream may declare.
constexpr int32_t kMaxPiecePoints = 1 << 24;
constexpr int32_t kMaxPointElements = 1 << 20;  // element numbers are 20-bit
constexpr int32_t kMaxStoredPieces = 0x3FF;      // piece ids are 10-bit in packed ids

class CNumberedPoint : public CObject {
  DECLARE_DYNAMIC(CNumberedPoint)

 public:
  int Write(CFileStream& file) const;  // 0, 1 on a stream failure
  int Read(CFileStream& file);         // 0, 1 on a failure or a corrupt count

  int32_t m_number = 0;  // 1 and upwards, unique within the piece
  float m_x = 0;
  float m_y = 0;
  // Element numbers attached, each once. Once the point is in a piece's points,
  // changed only through them (AttachObject, DetachObject): they index it.
  CIntArray m_elements;
  int32_t m_layer = 0;  // layer of the element that made the point; 0 none

 private:
  friend class CPiecePoints;
  int64_t m_order = 0;  // grows with the position among the piece's points
};

// Point numbers by 10-unit cells of the plane. A number sits in the cell of its
// point and, within kPointCellBorder of a border, in the neighbouring cells too.
class CPointCellIndex : public CObject {
  DECLARE_DYNAMIC(CPointCellIndex)

 public:
  void Add(int32_t number, float x, float y);     // unique per cell
  void Remove(int32_t number, float x, float y);  // from the same cells
  // Empties `out` and fills it with the numbers of the cells of (x, y), the
  // point's own cell first; returns the count.
  int Query(float x, float y, CIntArray& out) const;
  // Appends to `out` the numbers of every cell the box touches (a number may come
  // more than once, in no set order).
  void QueryBox(float xmin, float ymin, float xmax, float ymax, std::vector<int32_t>& out) const;
  void Clear() { m_cells.clear(); }
  int GetCellCount() const { return static_cast<int>(m_cells.size()); }

 private:
  using CellKey = std::pair<int32_t, int32_t>;
  struct CellHash {
    size_t operator()(const CellKey& k) const;
  };
  // The cells of a position, its own first; returns how many (1 to 4).
  static int CellsOf(float x, float y, CellKey out[4]);
  // Hashed, so that a point entered or taken out costs the same in any table.
  std::unordered_map<CellKey, CIntArray, CellHash> m_cells;
};

class CPiecePoints : public CObject {
  DECLARE_DYNAMIC(CPiecePoints)

 public:
  // The point with that number (the last one when a stored table repeats it), null
  // outside 1..highest.
  CNumberedPoint* Find(int32_t number) const;
  // Puts the point at `index` (0-based; appended when outside the array) and enters
  // it into the cell index.
  void Insert(int index, std::unique_ptr<CNumberedPoint> point);
  void Append(std::unique_ptr<CNumberedPoint> point) { Insert(-1, std::move(point)); }
  // Takes the point out of the array and the cell index, its index into *index when
  // given; null when missing.
  std::unique_ptr<CNumberedPoint> Remove(int32_t number, int* index = nullptr);
  // Moves a point, keeping the cell index in step.
  void Move(CNumberedPoint& point, float x, float y);
  // Attaches an element at `index` of the point's elements (at the end when outside
  // them); 1 added, 0 already there.
  int Attach(CNumberedPoint& point, int32_t element, int index);
  // Detaches every entry of the element; its first index into *index when given.
  void Detach(CNumberedPoint& point, int32_t element, int* index);
  // The points the element is attached to, in the order of the points.
  void GetElementPoints(int32_t element, std::vector<CNumberedPoint*>& out) const;
  // The points that may lie in the box: those of every cell it touches, each once,
  // in the order of the points.
  void GetPointsNear(float xmin, float ymin, float xmax, float ymax, std::vector<CNumberedPoint*>& out) const;
  // True when a stored table gave two points one number: lookups by number then
  // go by the slow rules of the points' order.
  bool HasRepeatedNumbers() const { return m_repeated > 0; }
  int GetCount() const { return static_cast<int>(m_points.size()); }
  CNumberedPoint* GetAt(int index) const { return m_points[static_cast<size_t>(index)].get(); }
  const CPointCellIndex& GetCells() const { return m_cells; }

  int Write(CFileStream& file) const;
  // Resets the highest number, reads the record and indexes every point read.
  int Read(CFileStream& file);

  int32_t m_pieceId = 0;
  int32_t m_highest = 0;  // a new point takes highest + 1

 private:
  // Keys the point's order and the element index; Remove does the reverse.
  void Enter(CNumberedPoint& point, int index);
  void Leave(CNumberedPoint& point);
  int IndexOf(const CNumberedPoint& point) const;  // by its order key
  void SortByOrder(std::vector<CNumberedPoint*>& points) const;

  CGapArray<std::unique_ptr<CNumberedPoint>> m_points;  // in the order added
  CPointCellIndex m_cells;
  // The point of each number with how many points have it; a number held twice
  // is looked up in the array.
  struct NumberEntry {
    CNumberedPoint* point = nullptr;
    int count = 0;
  };
  std::unordered_map<int32_t, NumberEntry> m_byNumber;
  int m_repeated = 0;  // numbers held by more than one point
  // The points of one element, unordered: most elements have one or two, a long
  // line may pass through thousands, so a set is made only past the first.
  class ElementPoints {
   public:
    void Insert(CNumberedPoint* point);
    void Erase(CNumberedPoint* point);
    bool Empty() const { return m_one == nullptr && (!m_many || m_many->empty()); }
    void AppendTo(std::vector<CNumberedPoint*>& out) const;

   private:
    CNumberedPoint* m_one = nullptr;
    std::unique_ptr<std::unordered_set<CNumberedPoint*>> m_many;  // the others
  };
  std::unordered_map<int32_t, ElementPoints> m_byElement;
};

// The numbered points of every piece. Operations take the piece id first; a piece
// without points answers as each one says.
class CPointTable : public CObject {
  DECLARE_DYNAMIC(CPointTable)

 public:
  CPiecePoints* FindPiece(int32_t pieceId) const;
  int32_t GetPointCount(int32_t pieceId) const;  // highest number; piece 0: over all
  int RaiseHighestNumber(int32_t pieceId, int32_t number);  // piece 0: every piece; 1 no record
  int AddPoint(int32_t pieceId, int32_t layer, int32_t number, float x, float y);  // 0
  // The first point within kPointShareTolerance of (x, y) in the order of the cell
  // index, on `layer` unless it is 0; -1 when none.
  int32_t FindPoint(int32_t pieceId, float x, float y, int32_t layer) const;
  int GetPointCoords(int32_t pieceId, int32_t number, float* x, float* y) const;  // 0, 1 missing
  int SetPointCoords(int32_t pieceId, int32_t number, float x, float y);  // 0, 1 missing
  // The point's index in its piece into *index when given.
  std::unique_ptr<CNumberedPoint> RemovePoint(int32_t pieceId, int32_t number, int* index = nullptr);
  // Puts a point back at `index` (appended when outside the piece's points); 1 when
  // the piece has no record, else 0.
  int InsertPoint(int32_t pieceId, std::unique_ptr<CNumberedPoint> point, int index = -1);
  // 1 added at `index` of the point's elements (at the end when outside them), 0
  // there, -1 no such point.
  int AttachObject(int32_t pieceId, int32_t number, int32_t element, int index = -1);
  // The count left, -1 no such point; the element's index into *index when it was
  // attached.
  int DetachObject(int32_t pieceId, int32_t number, int32_t element, int* index = nullptr);
  int GetPointObjects(int32_t pieceId, int32_t number, CIntArray& out) const;  // count, -1
  int GetObjectPoints(int32_t pieceId, int32_t element, CIntArray& out) const;  // 0
  int GetLayerPoints(int32_t pieceId, int32_t layer, CIntArray& out) const;     // 0
  int32_t GetPointLayer(int32_t pieceId, int32_t number) const;                 // -1 missing
  int SetPointLayer(int32_t pieceId, int32_t number, int32_t layer);  // 0, 1 no record
  std::unique_ptr<CPiecePoints> RemovePiece(int32_t pieceId);
  // Takes out the piece's record, if any, appends `record` and hands the old one
  // back in it (null when there was none); 0.
  int SwapPiece(int32_t pieceId, std::unique_ptr<CPiecePoints>& record);
  void Clear() { m_pieces.clear(); }
  int GetPieceCount() const { return static_cast<int>(m_pieces.size()); }

  // The writer sets the saved pieces, in order, for the time of writing (copied).
  void SetSavePieces(int32_t count, const int32_t* ids);
  int Write(CFileStream& file) const;                     // the saved pieces in order
  int WritePiece(CFileStream& file, int32_t pieceId) const;  // single-piece files
  // Appends the stored pieces, the i-th under piece id i; 0, 1 on a failure.
  int Read(CFileStream& file);

 private:
  CNumberedPoint* PointOf(int32_t pieceId, int32_t number) const;
  std::vector<int32_t> m_saveIds;
  std::vector<std::unique_ptr<CPiecePoints>> m_pieces;  // in the order made
};
