// CShapeFile: a set of drawn shapes kept outside a pattern in a shape block file
// (".pbu" in the Pbu folder), so that a group of elements saved once can be placed
// again later. File: format version (i32, 3 written, 1 to 3 read), shape count (i32),
// then the shape records, each read in the shape form the format version selects
// (format 3: the current form, the one saves write).
#pragma once
#include <cstdint>

#include "base/BoundBox.h"
#include "pattern/ShapeList.h"

class CFileStream;

// The formats of a shape block file, oldest first.
namespace ShapeBlockFormat {
constexpr int32_t kFirst = 1;    // shapes in their oldest record form
constexpr int32_t kNamed = 2;    // shapes carry their names
constexpr int32_t kCurrent = 3;  // shape records open with a presence word
}  // namespace ShapeBlockFormat

class CShapeFile : public CShapeList {
 public:
  // Shape records a file may announce: a count beyond what its bytes could hold is
  // refused before anything is read.
  static constexpr int32_t kMaxShapes = 1000000;

  CShapeFile() = default;
  ~CShapeFile() override = default;

  // Reads the file: when it opens, the list is emptied and every shape that reads is
  // appended; a short or damaged file keeps the shapes read before it. 0 when every
  // announced shape was read; 1 when the file did not open (the list unchanged) or
  // ended early, or its format is not 1 to 3 (nothing read).
  int16_t Load(const char* path);
  // The same from a read stream (a file or bytes) that is open.
  int16_t Read(CFileStream& stream);
  // Writes format 3 with every shape of the list, through a temporary file renamed
  // over the old one: 0 written, 1 not (the old file kept).
  int16_t Save(const char* path);
  // The format version (i32), then when that read the count.
  bool ReadHeader(CFileStream& stream);
  // 3, then when that was written the list's size as the count.
  bool WriteHeader(CFileStream& stream);
  // The union of the boxes of the shapes 0 to count - 1 that exist; empty for none.
  CBoundBox GetBounds() const;

  int32_t GetCount() const { return m_count; }
  int32_t GetFormatVersion() const { return m_formatVersion; }
  // The shape record version a format's shapes are read with.
  static int ShapeVersionOf(int32_t format);

 private:
  int32_t m_count = 0;
  int32_t m_formatVersion = 0;
};
