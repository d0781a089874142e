// CPatternModel: the base level of the pattern editing model: element access by
// packed id over every size (piece) of a pattern, insertion that keeps element
// numbers in step across sizes, part-wise update and the deleting cascade. Every
// change goes through the pattern data container, which journals it for undo.
#pragma once
#include <cstdint>
#include <unordered_set>

#include "base/Containers.h"
#include "base/FPoint.h"
#include "geometry/EngineModelPort.h"
#include "platform/core/Object.h"

class CCommandContext;
class CElementPainter;
class CFormula;
class CShapeGroup;
class CShapeRefList;
class CString;
struct CGeoRef;
class CLayerPiece;
class CPatternData;
class CPieceElement;
class CShape;


// Ids are packed element ids (number, piece); for insertion the number part carries
// the layer. Without attached pattern data every operation answers 0 or null (an
// empty list), the forwarding ones that report like the container answer 1.
class CPatternModel : public CObject {
  DECLARE_DYNAMIC(CPatternModel)

 public:
  CPatternModel();
  CPatternModel(const CPatternModel&) = delete;
  CPatternModel& operator=(const CPatternModel&) = delete;
  ~CPatternModel() override;

  // ---- operations the derived levels give a meaning; nothing here, 0.
  virtual int32_t FindMirroredElement(int16_t type, int32_t axis, CCommandContext* context, int32_t id);
  // The deleting cascade calls it before the element goes.
  virtual int32_t RemoveElementReferences(int32_t number);
  virtual int32_t UpdateMirroredElement(int16_t type, int32_t axis, CCommandContext* context,
                                        int32_t target, int32_t source);
  virtual int32_t PlaceMarksAlongChain(CCommandContext* context, const CIntArray& chain, int count,
                                       const float* distances, const FPoint& start);

  // ---- binding and forwarding
  void SetPatternData(CPatternData* data) { m_data = data; }
  CPatternData* GetPatternData() const { return m_data; }
  int16_t CopyElementsToLayer(int32_t pieceId, CIntArray& numbers, int32_t layer);
  int16_t SetLayerPieceList(int32_t pieceId, int32_t layer, int16_t which, const CIntArray& ids);
  int FindElementsThroughPoints(int32_t pieceId, int n, const FPoint* points, CIntArray& out,
                                float tolerance) const;

  // Gives the shape the drawing state's current line style: style code, pen width
  // and colour, with the dash record of code 99 or the line-type file of a user line
  // type (codes above 9900).
  void ApplyCurrentLineStyle(CShape& shape) const;

  // ---- element access
  // Copies the instance into shape; the id, or 0 (shape untouched).
  int32_t GetElement(int32_t id, CShape& shape) const;
  // As GetElement, but missing or empty instances are passed over: the id's piece,
  // the master piece, the current piece, then the piece table in order.
  int32_t GetElementAnySize(int32_t id, CShape& shape) const;
  CPieceElement* FindElement(int32_t id) const;
  int32_t GetElementLayer(int32_t id) const;  // 0 when missing
  CLayerPiece* FindLayerPiece(int32_t pieceId, int32_t layer) const;
  CLayerPiece* GetLayerPieceAt(int32_t pieceId, int index) const;  // 0-based over its layers
  // Numbers of the elements, other than the one of excludedId, whose instance in the
  // piece hits the point (tolerance 0: the shape's own); the count.
  int CollectElementsAtPoint(int32_t pieceId, int32_t excludedId, const FPoint& point, CIntArray& out,
                             float tolerance) const;

  // ---- queries (ModelQueries.cpp): pieces, sizes, elements and points
  int GetShownPieceCount() const;
  int32_t GetShownPieceId(int position) const;  // 1-based; 0 outside
  int GetShownPieceName(int position, CString& text) const;  // the text emptied first
  int GetPieceLayerCount(int32_t pieceId) const;
  // The current piece when it is checked and shown, else the last checked and shown
  // piece of the shown list (0 for none); it becomes the master piece.
  int32_t SelectMasterPiece();
  // The layer of the piece whose box (within 0.001) holds the point, the smallest
  // such box winning by more than 0.1; 1 when none holds it.
  int32_t FindLayerAtPoint(int32_t pieceId, const FPoint& point) const;
  // The checked piece in which the point text evaluates to the point (within 0.005):
  // the master piece among several, else the last; 0 for none. The current size and
  // the evaluator's binding are put back.
  int32_t FindSizeOfPointFormula(CFormula* formula, CCommandContext* context, const char* text,
                                 const FPoint& point) const;
  // The size table: its columns; a column's label before and after its line feed
  // (128 bytes, at most 127 taken, empty for a column outside); a cell (column 0-based,
  // row 1-based), 0 outside.
  int GetSizeCount() const;
  void GetSizeColumnLabel(int index, char* buffer) const;
  void GetSizeColumnSubLabel(int index, char* buffer) const;
  float GetSizeTableValue(int column, int row) const;
  // The size-table row of a piece: its position in the piece table when the table has a
  // row per entry; in a table of a row per size, its place among its main piece's
  // sizes (which stand in size order). 0 for a piece that is not in the table.
  int GetSizeTableRow(int32_t pieceId) const;
  int GetPieceElements(int32_t pieceId, CShapeRefList& list) const;
  int GetPieceElementsOnLayer(int32_t pieceId, int32_t layer, CShapeRefList& list) const;
  // As CollectElementsAtPoint at numbered point `number`, tolerance 0; 0 without it.
  int CollectElementsThroughPoint(int32_t pieceId, int32_t number, CIntArray& out) const;
  int32_t FindPointAt(int32_t pieceId, const FPoint& point) const;  // within 0.005; -1 none
  int GetPointCoords(int32_t pieceId, int32_t number, FPoint* point) const;  // 0, 1 missing
  // Picks the numbered points of the current size's elements in the device painter's
  // world box (x0, y0, x1, y1): every one inside (window mode) or the one the element
  // nearest the box's centre stands for; they are highlighted and merged into
  // *result as tagged points, *count its component count. 0, 1 without pattern data
  // or a device painter.
  int16_t PickPoints(int16_t windowMode, CElementPainter* painter, const float box[4], CGeoRef* result,
                     int16_t* count) const;
  // Draws every shape of the group in the mode.
  static void DrawShapeGroup(CElementPainter* painter, const CShapeGroup& group, int16_t mode);

  // ---- insertion: the packed id of the new element, below 1 on failure.
  // In the master piece the number (0: the next free one) is entered in every other
  // checked piece; elsewhere it comes from or is marked in the renumber map.
  int32_t InsertElement(int32_t oldNumber, int32_t number, int32_t layerPieceId, const CShape& shape);
  int32_t InsertElementNumbered(int32_t layerPieceId, const CShape& shape, int32_t number);
  int32_t InsertCopiedElement(int32_t oldNumber, int32_t layerPieceId, const CShape& shape);

  // ---- update: the id when every selected part was applied, else 0 (parts applied
  // before the failure stay). With geometry the stored element is read back into shape.
  int32_t UpdateElement(int16_t flags, int32_t id, CShape& shape);
  // The same for a complete shape with its attributes: its geometry part replaces
  // the whole stored shape.
  int32_t UpdateElementFromHolder(int16_t flags, int32_t id, CShape& holder);
  // A kind-38 link of the shape gets both build states reset (3: to be built again)
  // and is written back (link record update); other shapes are left.
  void ResetAttachLink(int32_t id, CShape& shape);

  // ---- deletion
  // Deletes the element and what depends on it, erasing them with the painter (null:
  // no drawing); the id, or 0 when the container refuses.
  int32_t DeleteElementCascade(CElementPainter* painter, int32_t id);
  // On the layer piece, last shape first: mode 0 or 1 deletes the elements of link
  // kind 39, mode 0 or 2 clears the links of kind 38. 0.
  int16_t ClearLayerRelations(CElementPainter* painter, int16_t mode, int32_t pieceId, int32_t layer);

  // ---- layer moves, piece references, selection transforms (PatternModelMoves.cpp)
  // Layer above 1: the layer piece of that layer, nothing moved. Layer 0 or 1: the
  // elements (packed ids) and the two-arm marks on them go to a layer of their own
  // (a new one in the master piece, else the layer of the master piece's instance of
  // the first); points they share with elements that stay are split, the copy on the
  // new layer, and in the current piece a split grade point gets the rule
  // "P<new>=mov(P<new>,x(P<old>),y(P<old>))". The target's layer piece; null for no
  // ids or when no target layer can be made.
  CLayerPiece* MoveElementsToLayer(int32_t pieceId, int32_t layer, const int32_t* ids, int count);
  // The first piece attribute element (type 36) of the layer piece keeps a copy of
  // its three reference points. 0, or 1 without the layer piece.
  int16_t RecordPieceReference(int32_t pieceId, int32_t layer);
  // The layer goes back (mirrored when its reference triangle was turned over,
  // turned and moved) so that each recorded piece attribute's present reference
  // points lie on the recorded ones; the copy is then cleared. 0, or 1 without the
  // layer piece.
  int16_t ApplyPieceReference(int32_t pieceId, int32_t layer);
  // A selection of element numbers of one piece: whole layers go as layers, the
  // rest element by element.
  struct SelectionRequest {
    CElementPainter* painter = nullptr;
    int32_t pieceId = 0;
    FPoint p1, p2;       // move: from, to; rotate: p1.x the angle, p2 the centre; mirror: the axis
    int16_t mode = 1;    // mirror: 1 the horizontal axis through p1, else the vertical one
    CIntArray numbers;
  };
  int16_t MoveSelection(const SelectionRequest& request);    // 0, 1 without pattern data
  int16_t RotateSelection(const SelectionRequest& request);
  int16_t MirrorSelection(const SelectionRequest& request);
  // Mirrored in the line through points[0] and points[1].
  int16_t MirrorSelectionAlt(CElementPainter* painter, int32_t pieceId, const FPoint points[2], const CIntArray& numbers);

 protected:
  CIntArray m_list;  // kept for the derived levels

 private:
  int32_t InsertInMaster(int32_t oldNumber, int32_t number, int32_t pieceId, int32_t layer,
                         const CShape& shape);
  // The number a non-master insertion uses, after the renumber map; below 1 refused.
  int32_t ResolveNumber(int32_t oldNumber, int32_t number);
  void EnterInCheckedPieces(int32_t pieceId, int32_t layer, int32_t number);
  int32_t UpdateParts(int16_t flags, int32_t id, CShape& shape);
  // The selection split into whole layers and the remaining elements, both
  // transformed with the container's kind and points.
  int16_t TransformSelection(CElementPainter* painter, int32_t pieceId, const CIntArray& numbers, int16_t kind,
                             const FPoint& p, const FPoint& q, bool layersOneByOne);
  void NoteChanged(int32_t number);
  struct Cascade;  // what one delete cascade carries from element to element
  int32_t DeleteCascade(CElementPainter* painter, int32_t id, Cascade& cascade);
  void RefreshParentMark(CElementPainter* painter, int32_t pieceId, int32_t number);

  CPatternData* m_data = nullptr;  // not owned
};
