// CShape: one geometry primitive with the attributes it is drawn with (colour, line
// style, point mark, pen width), a name, a flag word and its drawing cache; the shape
// record of pattern, marker and symbol files, and the shape version it is read with.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "base/FPoint.h"
#include "pattern/ShapeItemList.h"
#include "platform/core/Object.h"

class CElementPainter;
class CFileStream;
class CShapeGeom;

// Shape record versions; each line is what that version brought.
namespace ShapeVersion {
constexpr int kBase = 100;           // the oldest form: mark size only for marks 11..15
constexpr int kMark99Size = 101;     // a point of mark kind 99 carries its size too
constexpr int kMarkSizeAlways = 210; // every shape carries its mark size
constexpr int kName = 220;           // the name; 210..219 carry none and need the flag fix-up
constexpr int kPresenceWord = 270;   // the record opens with a presence word
constexpr int kCurrent = 280;
constexpr int kAtStart = 110;        // in force until a stream's header says otherwise
}  // namespace ShapeVersion

// A shape's line-style data, held out of line: most shapes draw a built-in style and
// carry none, and an absent block reads as all zero bytes.
class CShapeStyleData {
 public:
  static constexpr int kSize = 352;

  CShapeStyleData() = default;
  CShapeStyleData(const CShapeStyleData&) = delete;
  CShapeStyleData& operator=(const CShapeStyleData&) = delete;

  const uint8_t* Get() const;  // kSize bytes; zeros when none is held
  uint8_t* Mutable();          // kSize writable bytes, zero-filled when new
  // Copies kSize bytes in; all-zero data (or none) frees the block instead.
  void Assign(const uint8_t* data);
  void CopyFrom(const CShapeStyleData& other) { Assign(other.m_block.get()); }
  void Reset() { m_block.reset(); }
  bool IsHeld() const { return m_block != nullptr; }

 private:
  std::unique_ptr<uint8_t[]> m_block;
};

// A shape's name: a terminated text of at most kNameSize - 1 characters, kept at its
// own length (short names need no heap block).
class CShapeName {
 public:
  static constexpr int kNameSize = 256;

  const char* c_str() const { return m_text.c_str(); }
  bool empty() const { return m_text.empty(); }
  // Takes text up to its terminator, cut at kNameSize - 1 characters; null clears.
  void Set(const char* text);
  void Set(const char* text, size_t length);  // the same, from `length` bytes at most
  void Clear() { m_text.clear(); }
  // The name as the fixed field records keep: kNameSize bytes, zero-padded.
  void CopyTo(char out[kNameSize]) const;

 private:
  std::string m_text;
};

class CShape : public CObject {
 public:
  static constexpr int kStyleDataSize = CShapeStyleData::kSize;
  static constexpr int kNameSize = CShapeName::kNameSize;  // zero-terminated, at most 255 characters

  // Flag bits this class acts on; the others belong to the drawing subsystem.
  static constexpr uint32_t kFlagReversed = 0x100000;   // styled line drawn end to start
  static constexpr uint32_t kFlagMarksSideA = 0x40000;  // line-style marks on one side
  static constexpr uint32_t kFlagMarksSideB = 0x80000;  // or on the other

  CShape();
  CShape(const CShape&) = delete;
  CShape& operator=(const CShape&) = delete;
  ~CShape() override;

  // Stores the type code and a copy of the data record (FreeMem it); 1 without one.
  virtual int16_t GetGeomData(int16_t* type, void** block) const;
  virtual void Scale(float factor, const FPoint& centre);
  virtual void Rotate(float angle, const FPoint& centre);  // degrees counter-clockwise
  // Mirrors the primitive, toggles the reversed bit of a styled line, swaps the
  // side of its marks and marks the cache stale.
  virtual void Mirror(int16_t subMode, const FPoint& first, const FPoint& second);
  virtual void Move(const FPoint& from, const FPoint& to);
  virtual bool HitTest(const FPoint& point, float tolerance) const;
  // A box holding every point HitTest accepts; false when there is none to give.
  bool GetHitBounds(float tolerance, float box[4]) const;
  virtual void ClearLink();
  virtual bool IsValid() const;
  virtual bool GetBoundingBox(float box[4]) const;  // xmin, ymin, xmax, ymax
  // Copies a data record in when the type is the primitive's; else 1.
  virtual int16_t SetGeomData(int16_t type, const void* block);
  virtual int16_t GetPoints(float* out) const;
  virtual int16_t SetLink(int16_t kind, const void* record);
  virtual int16_t GetLink(void** record) const;
  virtual int16_t SetLinkKind(int16_t kind);
  virtual int16_t GetLinkKind() const;
  // Deletes the primitive, clears the flag word and the cache; id, attributes and
  // name stay.
  virtual void Clear();
  // -1 without a primitive. The primitive's type always: no shape class answers
  // otherwise, so that a caller may read it from the primitive itself.
  virtual int16_t GetType() const final;
  // Makes or changes the primitive: a changed type keeps the link and the flag word.
  // 1 for a type without a primitive class (nothing changes) or refused geometry.
  virtual int16_t SetGeometry(int16_t type, const float* points, const void* second);
  // Stores the type code and copies of points and second array (FreeMem them).
  virtual int16_t CopyPoints(int16_t* type, float** points, void** second) const;
  // Reads a shape record with version (0: the shape version in force). 0 done (an
  // empty record too), 1 failure or unknown type, 2 record not usable.
  virtual int16_t Read(CFileStream& stream, int version);
  virtual int16_t Write(CFileStream& stream) const;  // 0, or 1 when a write fails

  // Makes this shape an equal copy of source; non-zero when source has no usable
  // primitive (this shape is then left with a cleared one, or none).
  int16_t CopyFrom(const CShape& source);

  uint32_t GetFlags() const { return m_flags; }
  void SetFlags(uint32_t flags) {
    m_flags = flags;
    OnGeometryChanged();
  }
  bool TestFlag(uint32_t mask) const { return (m_flags & mask) != 0; }
  void SetFlag(uint32_t mask) {
    m_flags |= mask;
    OnGeometryChanged();
  }
  void ClearFlag(uint32_t mask) {
    m_flags &= ~mask;
    OnGeometryChanged();
  }

  void* GetGeomDataPtr() const;
  const CShapeGeom* GetGeom() const { return m_geom.get(); }
  // The category bit that element filters and selections test.
  int32_t GetFilterBit() const;

  // Zeroes out; for a valid shape with a line-style code above 98 copies the style
  // data and returns the code, otherwise returns 1.
  int GetLineStyleData(uint8_t out[kStyleDataSize]) const;
  // A new code marks the cache stale; codes above 98 take the style data, others
  // zero it. 0.
  int SetLineStyle(int16_t code, const uint8_t data[kStyleDataSize]);
  // Gives a shape the empty primitive (type -99) in place of the one it had.
  void MakeEmpty();

  // Replays the drawing cache through the painter; the painter's hit answer.
  int16_t DrawCache(CElementPainter& painter) const;
  // Takes a copy of what the painter recorded as the drawing cache.
  void TakeCache(const CElementPainter& painter);
  const CShapeItemList& GetCache() const;
  // Takes a copy of another shape's drawing cache.
  void CopyCacheFrom(const CShape& other) { TakeCacheOf(other.GetCache()); }

 protected:
  // Told after every change of the primitive (made, replaced, transformed, read or
  // cleared), of the flag word and of the line style (which decide what a drawing
  // adds beside the primitive), so that what is kept about where a shape lies can
  // follow it.
  virtual void OnGeometryChanged() {}

 private:
  // Tells OnGeometryChanged when it goes, whichever way the change ends.
  struct ChangeNote {
    CShape& shape;
    ~ChangeNote() { shape.OnGeometryChanged(); }
  };

 public:

  // Ordered so that the small fields share words: a marker holds two shapes a piece.
  int32_t m_id = 0;
  int32_t m_colour = 0;        // -1 by element kind, 0 automatic, else a palette index
  int16_t m_lineStyle = 0;     // below 99 built in; 99 own dashes; from 9901 a user line type
  int16_t m_markKind = 0;
  int16_t m_penWidth = 0;
  uint8_t m_cacheCurrent = 0;  // 1 while the drawing cache matches the shape
  float m_markSize = 0;

 private:
  uint32_t m_flags = 0;

 public:
  // Code 99: words at 0 and 2, the dash count at 4, dashes of 16 bytes from 16.
  // Codes from 9901: the user line type's full path from byte 96. Else zero.
  CShapeStyleData m_styleData;
  CShapeName m_name;

 private:
  void TakeCacheOf(const CShapeItemList& items);

  std::unique_ptr<CShapeItemList> m_cache;  // none while nothing is recorded (as after a load)
  std::unique_ptr<CShapeGeom> m_geom;
};

// Mode 1 writes the current shape version; any other mode reads an int into the
// shape version in force. 0, or 1 when the stream fails (the version then stays).
int16_t WriteShapeVersion(int mode, CFileStream& stream);
// The shape version in force on `stream`: its header's, else kAtStart.
int GetShapeVersion(const CFileStream& stream);

// The loaded user line types as shape records look them up: the index of the one
// whose file is at `path`, or -1. The drawing subsystem's line-style set installs
// itself when it loads its libraries at start-up; with none installed no user line
// type is loaded.
class CUserLineTypeFinder {
 public:
  virtual ~CUserLineTypeFinder() = default;
  virtual int FindUserLineType(const char* path) const = 0;
};
void SetUserLineTypeFinder(const CUserLineTypeFinder* finder);
const CUserLineTypeFinder* GetUserLineTypeFinder();

// Turns the user line-type file name a record carried (at the style data's path
// position) into the loaded line type: its full path stays in the style data and the
// code 9901 + its index is returned; one that is not loaded gives 0 and no path.
int16_t ResolveUserLineType(uint8_t styleData[CShape::kStyleDataSize]);
// What a shape record read does with its user line type (code from 9901): the file
// name becomes the full path in the style data, and the code 9901 + the index of
// the loaded line type of that path; a line type that is not loaded keeps the code
// read and the path, so that the pattern saves again as it was read.
int16_t KeepUserLineType(int16_t code, uint8_t styleData[CShape::kStyleDataSize]);
