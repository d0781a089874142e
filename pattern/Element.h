// CElement: a numbered drawing object of a pattern with one owned instance per piece;
// the element record and its version.
#pragma once
#include <cstdint>
#include <memory>

#include "base/FPoint.h"
#include "pattern/PieceElement.h"
#include "pattern/PieceOwnedArray.h"

class CFileStream;

// Element record versions; each line is what that version brought.
namespace ElementVersion {
constexpr int kCurrent = 200;  // the element number
}  // namespace ElementVersion

// The drawing attributes of an instance, in the order they are handed out.
struct ShapeStyle {
  int32_t colour = 0;
  int16_t lineStyle = 0;
  int16_t markKind = 0;
  int16_t penWidth = 0;
  float markSize = 0;
};

// The drawing attributes a shape carries.
ShapeStyle ShapeStyleOf(const CShape& shape);

// Piece ids select the instance; lookups walk the instances from the start.
class CElement : public CObject {
 public:
  CElement() = default;
  CElement(const CElement&) = delete;
  CElement& operator=(const CElement&) = delete;
  ~CElement() override = default;

  // Deletes every instance; number 0.
  void Clear();
  int32_t GetNumber() const { return m_number; }
  // The element number of a packed id (or a number); the instances take it too.
  void SetNumber(int32_t idOrNumber);

  CPieceElement* FindInstance(int32_t pieceId) const { return m_instances.Find(pieceId); }  // null when absent
  // The instances in their order; GetInstanceAt is null for an empty slot.
  int GetInstanceCount() const { return m_instances.GetSize(); }
  CPieceElement* GetInstanceAt(int index) const { return m_instances.GetAt(index); }
  // Copies the instance into shape; its packed id, 0 when absent.
  int32_t GetInstance(int32_t pieceId, CShape& shape) const;
  // 1 when the piece is present; else a new instance copied from shape, 0.
  int AddInstance(int32_t pieceId, int32_t layerNumber, const CShape& shape);
  // 1 when the element has no instance or the piece is present; else a new empty
  // instance with the style of the first instance, 0.
  int AddEmptyInstance(int32_t pieceId, int32_t layerNumber);
  // 1 when an instance of the same piece is present (or none is given): the caller
  // keeps it; else the element takes it over at `position` (at the end when outside
  // its instances), 0.
  int AttachInstance(std::unique_ptr<CPieceElement>& instance, int position = -1) {
    CPieceElement::NoteChange();
    return m_instances.Attach(instance, position);
  }
  // Takes the instance out and hands it to the caller, its index into *position when
  // given; null when absent.
  std::unique_ptr<CPieceElement> DetachInstance(int32_t pieceId, int* position = nullptr) {
    CPieceElement::NoteChange();
    return m_instances.Detach(pieceId, position);
  }

  // The operations below answer 1 when the piece is absent unless said otherwise.
  // Gives the instance the shape's geometry; 1 when it cannot (the instance then
  // keeps its own).
  int SetInstanceGeometry(int32_t pieceId, const CShape& shape);
  int GetInstanceGeomData(int32_t pieceId, int16_t* type, void** block) const;
  int SetInstanceGeomData(int32_t pieceId, int16_t type, const void* block);
  // styleData: CShape::kStyleDataSize bytes; name: CShape::kNameSize bytes.
  int GetInstanceStyle(int32_t pieceId, ShapeStyle* style, uint8_t* styleData, char* name) const;
  int SetInstanceStyle(int32_t pieceId, const ShapeStyle& style, const uint8_t* styleData, const char* name);
  int GetInstanceFlags(int32_t pieceId, uint32_t* flags) const;
  int SetInstanceFlags(int32_t pieceId, uint32_t flags);
  // The link kind the instance gives into *kind, its record into *record; 1 also
  // when that kind is 0.
  int GetInstanceLink(int32_t pieceId, int16_t* kind, void** record) const;
  int SetInstanceLink(int32_t pieceId, int16_t kind, const void* record);
  int GetInstanceLinks(int32_t pieceId, int32_t* link1, int32_t* link2) const;  // absent: 0
  int SetInstanceLinks(int32_t pieceId, int count, const int32_t* values);
  bool HitTestInstance(int32_t pieceId, const FPoint& point, float tolerance) const;  // absent: false

  // The type code of the first instance with one above 0 (empty ones are passed
  // over), 0 when none; and that instance.
  int16_t GetTypeCode() const;
  CPieceElement* GetTypedInstance() const;

  // The element record: the element number (32-bit). 0, or 1 when the transfer fails.
  int Write(CFileStream& stream) const;
  int Read(CFileStream& stream);

 private:
  // Gives a new instance its place: piece, layer, element number and shape id.
  void Place(CPieceElement& instance, int32_t pieceId, int32_t layerNumber) const;

  int32_t m_number = 0;  // 20 bits used
  CPieceOwnedArray<CPieceElement> m_instances;
};

// Mode 1 writes the current element version; any other mode reads an int into the
// stream's element version. 0, or 1 when the stream fails (the version then stays).
int16_t WriteElementVersion(int mode, CFileStream& stream);
// The version in force on `stream` (its header's, else the starting one).
int GetElementVersion(const CFileStream& stream);
