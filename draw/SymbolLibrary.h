// CSymbolItem and CSymbolLibrary: symbols (small drawings of points, lines, arcs,
// curves, polylines and texts placed by symbol shapes and the mark tools), their
// ".sym" (user) and ".sdf" (system) files of versions 1 to 4, and the list of user
// symbols loaded at start-up. Centimetres, y up; angles in degrees.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "base/BoundBox.h"
#include "base/ByteSpan.h"
#include "draw/LibraryItem.h"
#include "draw/LibraryList.h"
#include "draw/OutputPrimitive.h"

struct CGeoRef;
class CShapeFlattener;

// The versions of a symbol file, oldest first.
namespace SymbolFileVersion {
constexpr int16_t kFirst = 1;     // attributes in 16-bit words, no origin, no scale
constexpr int16_t kOrigin = 2;    // adds the origin; texts keep 8 bytes of coordinates
constexpr int16_t kScale = 3;     // adds the scale; attributes and count in single bytes
constexpr int16_t kCurrent = 4;   // adds the value word, the kind and a 16-bit count
}  // namespace SymbolFileVersion

// What a symbol holds, carried through files and copies as a whole.
struct CSymbolData {
  static constexpr int kMaxPrimitives = 64;
  static constexpr int kRecordCount = 5;
  static constexpr size_t kRecordSize = 16;

  int16_t m_value = 0;      // 1 for symbols read from versions 1 to 3
  float m_origin[2] = {};
  float m_scale = 0;        // 1 for symbols read from versions 1 and 2
  uint8_t m_kind = 0;       // kKindSystem, kKindUser or kKindByHeight
  uint8_t m_attributes[3] = {};
  int16_t m_count = 0;      // primitives, or 16-byte records of a system symbol
  // Output-primitive records: a curve's count is its control points (the trim cell
  // follows them), a text's block its text record.
  COutputPrimitive m_primitives[kMaxPrimitives];
  uint8_t m_records[kRecordCount][kRecordSize] = {};
};

class CSymbolItem : public CLibraryItem, public CSymbolData {
 public:
  // Kinds of a symbol.
  static constexpr uint8_t kKindSystem = 1;    // ".sdf": a list of 16-byte records
  static constexpr uint8_t kKindUser = 2;      // ".sym": a list of primitives
  static constexpr uint8_t kKindByHeight = 3;  // measured by its height when scaled

  CSymbolItem() = default;
  ~CSymbolItem() override = default;

  // Reads the item's file: the name when it holds a '.', else the symbol folder's
  // "SysDef/<name>.sdf" for kind 1 or "UserDef/<name>.sym" for other kinds. 0 read;
  // 1 when the file cannot be opened or is refused (the item is then unchanged and
  // GetReadError says why). A file older than version 4 marks the item changed, so
  // that it is written back in the current version.
  int16_t LoadSymbolLibrary(int kind);
  // Symbols are read with a kind (LoadSymbolLibrary); the plain slot reads nothing.
  int16_t Load() override { return 0; }
  // Writes version 4 to the path (the name, or built as above by the item's own
  // kind): 0 written, 1 when it cannot be.
  int16_t Save() override;
  // Every primitive drawn plain (mark kind 1, solid), combined as the painter combines
  // parts and stopped early as its hit-test mode asks; a system symbol's marks are
  // drawn placed at the origin, as a symbol shape places them.
  int16_t Draw(CDevicePainter& painter) override;

  // Parses a symbol file's bytes into this item: 0, or 1 with the item unchanged and
  // the reason in `error` (versions beyond 4, a count beyond what the item holds, a
  // primitive longer than a record, a truncated body).
  int16_t ReadBytes(std::span<const uint8_t> bytes, CReadError* error);
  // The version 4 form.
  std::vector<uint8_t> ToBytes() const;
  const CReadError& GetReadError() const { return m_readError; }
  // The lines and arcs of a system symbol's marks placed at the origin (none for
  // other kinds) into `flattener`, emptied first.
  void SystemParts(CShapeFlattener& flattener) const;

  // Fills the primitives from the components of a composite whose tagged points name
  // elements of their pattern's master piece: 0, or 1 when components were refused
  // (beyond 64 primitives, or a primitive longer than a record holds).
  int16_t BuildFromGeometry(const CGeoRef& composite);
  // The box of all primitives (empty for none).
  CBoundBox GetBounds() const;
  // Scales about the box's centre so that the larger side (kind 3: the height)
  // becomes `size`; a symbol without extent is left as it is. 0, or 1 when left.
  int16_t ScaleToSize(float size);
  // Everything but the name.
  void CopyFrom(const CSymbolItem& other);

  // The file path the item reads and writes for a kind.
  void BuildPath(int kind, char* out) const;

 private:
  CReadError m_readError;
};

// The user symbols: every ".sym" of the symbol folder's UserDef folder.
class CSymbolLibrary : public CLibraryList {
 public:
  // Appends the files' paths, then an item for each read with the kind.
  void Load(int kind);
  CSymbolItem* GetItem(int i) const;
  // Appends a copy of the symbol (without a name or path).
  CSymbolItem* AddCopy(const CSymbolItem& symbol);
};
