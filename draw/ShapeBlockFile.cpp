// Shape block files: the header, the shape records and the bounds of what they hold.
#include "draw/ShapeBlockFile.h"

#include <memory>

#include "base/FileStream.h"
#include "pattern/Shape.h"

int CShapeFile::ShapeVersionOf(int32_t format) {
  if (format == ShapeBlockFormat::kFirst) return ShapeVersion::kBase;
  if (format == ShapeBlockFormat::kNamed) return ShapeVersion::kName;
  // Saves write every record in the current form, and a picture's changed with it
  // (its third point): read in the form of the presence word alone, a saved picture
  // would not read back. Every other record reads the same in both.
  return ShapeVersion::kCurrent;
}

bool CShapeFile::ReadHeader(CFileStream& stream) {
  CByteReader* r = stream.Reader();
  if (r == nullptr || !r->ReadI32(m_formatVersion, "format version")) return false;
  return r->ReadI32(m_count, "shape count");
}

bool CShapeFile::WriteHeader(CFileStream& stream) {
  CByteWriter* w = stream.Writer();
  if (w == nullptr) return false;
  w->WriteI32(ShapeBlockFormat::kCurrent);
  m_count = GetSize();
  w->WriteI32(m_count);
  return true;
}

int16_t CShapeFile::Load(const char* path) {
  CFileStream stream;
  if (path == nullptr || !stream.Open(path, 0, false)) return 1;
  return Read(stream);
}

int16_t CShapeFile::Read(CFileStream& stream) {
  DeleteAll();
  if (!ReadHeader(stream)) return 1;
  // A format of another program, or a count no file of this size could hold (each
  // record takes at least its presence word), is refused before a shape is made.
  if (m_formatVersion < ShapeBlockFormat::kFirst || m_formatVersion > ShapeBlockFormat::kCurrent) return 1;
  if (m_count < 0 || m_count > kMaxShapes || m_count > stream.BytesRemaining() / 2) return 1;
  const int version = ShapeVersionOf(m_formatVersion);
  Reserve(m_count);
  for (int32_t i = 0; i < m_count; ++i) {
    auto shape = std::make_unique<CShape>();
    // A record that does not read leaves the stream where it failed: the rest is lost.
    if (shape->Read(stream, version) != 0) return 1;
    AddNew(std::move(shape));
  }
  return 0;
}

int16_t CShapeFile::Save(const char* path) {
  CFileStream stream;
  if (path == nullptr || !stream.OpenSave(path)) return 1;
  if (!WriteHeader(stream)) return 1;
  for (int i = 0; i < GetSize(); ++i) {
    const CShape* shape = GetAt(i);
    if (shape != nullptr && shape->Write(stream) != 0) return 1;
  }
  return stream.CommitSave() ? 0 : 1;
}

CBoundBox CShapeFile::GetBounds() const {
  CBoundBox box;
  for (int i = 0; i < m_count && i < GetSize(); ++i) {
    const CShape* shape = GetAt(i);
    float b[4];
    if (shape == nullptr || !shape->GetBoundingBox(b)) continue;
    box.Union(CBoundBox(b[0], b[1], b[2], b[3]));
  }
  return box;
}
