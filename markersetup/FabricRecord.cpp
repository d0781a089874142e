/*
 * Turns a fabric record into the bytes of its file and back, and saves and loads whole layers as
 * files. Building and parsing must keep the same order of fields, as nothing in the bytes marks
 * where a field begins. Both loaders try the bytes on a separate object first, so a file that
 * fails that reading leaves the caller's object as it was. Saves report success only after
 * CommitSave.
 */
#include "markersetup/FabricRecord.h"

#include <algorithm>
#include <cstring>

#include "base/FileBytes.h"
#include "base/FileStream.h"
#include "marker/MarkerLayer.h"
CString CFabricRecord::Name() const {
  // A name that fills the whole field has no terminating 0, so the search is bounded by the
  // field's size.
  const char* end = static_cast<const char*>(std::memchr(name, 0, kNameSize));
  return CString(name, end != nullptr ? static_cast<int>(end - name) : kNameSize);
}

void CFabricRecord::SetName(const char* text) {
  // Cleared first, so no rest of a longer old name survives; for the same reason the text must not
  // point into this name. Longer text is cut at kNameSize.
  std::memset(name, 0, kNameSize);
  if (text != nullptr) std::memcpy(name, text, std::min(std::strlen(text), size_t(kNameSize)));
}

std::vector<uint8_t> BuildFabricRecordBytes(const CFabricRecord& record) {
  CByteWriter out(64 + 4 * (record.cells1.size() + record.cells2.size()));
  out.WriteF32(record.width);
  out.WriteF32(record.length);
  out.WriteI32(record.bedCount);
  out.WriteI32(record.shape);
  out.WriteI32(record.kind);
  out.WriteF32(record.skewAngle);
  out.WriteF32(record.origin1);
  out.WriteF32(record.origin2);
  out.WriteF32(record.angle1);
  out.WriteF32(record.angle2);
  out.WriteI32(static_cast<int32_t>(record.cells1.size()));
  out.WriteF32s(record.cells1.data(), record.cells1.size());
  out.WriteI32(static_cast<int32_t>(record.cells2.size()));
  out.WriteF32s(record.cells2.data(), record.cells2.size());
  const CString name = record.Name();
  if (name.IsEmpty()) {
    out.WriteI32(0);
  } else {
    // The stored size counts the closing 0: "Shell" is written as 6 and six bytes. An empty name
    // is just the size 0, with no byte after it.
    out.WriteI32(name.GetLength() + 1);
    out.WriteBytes(name.GetString(), static_cast<size_t>(name.GetLength()));
    out.WriteU8(0);
  }
  return out.TakeBytes();
}

namespace {

bool ReadCells(CByteReader& r, std::vector<float>& cells, const char* countField, const char* cellsField) {
  int32_t count = 0;
  // The count is checked before the vector is sized, so a damaged count cannot ask for a huge
  // allocation.
  if (!r.ReadI32(count, countField) || !r.CheckCount(count, kMaxFabricCells, 4, countField)) return false;
  cells.assign(static_cast<size_t>(count), 0.0f);
  return r.ReadF32s(cells.data(), cells.size(), cellsField);
}

}  // namespace

int ParseFabricRecord(std::span<const uint8_t> bytes, CFabricRecord& record, CReadError* error) {
  CByteReader r(bytes);
  CReadContext context(r, "fabric record");
  CFabricRecord read;
  r.ReadF32(read.width, "width");
  r.ReadF32(read.length, "length");
  r.ReadI32(read.bedCount, "bed count");
  r.ReadI32(read.shape, "shape");
  r.ReadI32(read.kind, "kind");
  r.ReadF32(read.skewAngle, "skew angle");
  r.ReadF32(read.origin1, "length-family origin");
  r.ReadF32(read.origin2, "width-family origin");
  r.ReadF32(read.angle1, "length-family angle");
  r.ReadF32(read.angle2, "width-family angle");
  int result = kFabricFileFailed;
  int32_t nameSize = 0;
  if (ReadCells(r, read.cells1, "length cell count", "length cells") &&
      ReadCells(r, read.cells2, "width cell count", "width cells") && r.ReadI32(nameSize, "name size")) {
    // A negative size has a result code of its own, and this branch records nothing in the reader,
    // so callers should go by the result.
    if (nameSize < 0) {
      result = kFabricFileNegativeName;
    } else if (nameSize > kMaxFabricNameSize) {
      r.OutOfRange("name size", nameSize, kMaxFabricNameSize, __LINE__);
    } else if (const uint8_t* name = r.Take(static_cast<size_t>(nameSize), "name")) {
      // Going through c_str ends the name at its first 0, which drops the stored terminator.
      read.SetName(std::string(reinterpret_cast<const char*>(name), static_cast<size_t>(nameSize)).c_str());
      // Nothing follows the name: bytes after it are not this kind of file.
      if (!r.AtEnd())
        r.Damaged("bytes after the name", __LINE__, r.Remaining());
      else
        result = kFabricFileOk;
    }
  }
  if (error != nullptr) *error = r.Error();
  if (result != kFabricFileOk) return result;
  // Index and use flag are not in the file; they are carried over before the move would overwrite
  // them.
  read.index = record.index;
  read.inUse = record.inUse;
  record = std::move(read);
  return kFabricFileOk;
}

int SaveFabricRecordFile(const char* path, const CFabricRecord& record) {
  const std::vector<uint8_t> bytes = BuildFabricRecordBytes(record);
  CFileStream out;
  if (!out.OpenSave(path)) return kFabricFileFailed;
  if (out.Write(bytes.data(), static_cast<long>(bytes.size())) < 0) return kFabricFileFailed;
  return out.CommitSave() ? kFabricFileOk : kFabricFileFailed;
}

int LoadFabricRecordFile(const char* path, CFabricRecord& record, CReadError* error) {
  std::vector<uint8_t> bytes;
  // Reset before the file is opened, so a file that cannot be read does not leave an earlier error
  // standing.
  if (error != nullptr) *error = CReadError{};
  if (!ReadWholeFile(path, bytes, false)) return kFabricFileFailed;
  return ParseFabricRecord(bytes, record, error);
}

int SaveLayerFile(const char* path, const CMarkerLayer& layer) {
  CFileStream out;
  if (!out.OpenSave(path)) return 1;
  if (layer.WriteStandalone(out, 0) != 0) return 1;
  return out.CommitSave() ? 0 : 1;
}

int LoadLayerFile(const char* path, CMarkerLayer& layer, CReadError* error) {
  std::vector<uint8_t> bytes;
  if (error != nullptr) *error = CReadError{};
  if (!ReadWholeFile(path, bytes, false)) return 1;
  // A trial read into a layer of its own: only a file that reads whole reaches the
  // fabric, which is then emptied and read from the same bytes.
  {
    CMarkerLayer trial;
    CFileStream in;
    in.OpenBytes(bytes.data(), bytes.size());
    if (trial.ReadStandalone(in, 0) != 0) {
      if (error != nullptr) *error = in.LastReadError();
      return 1;
    }
  }
  // A fresh stream starts again at the first byte, as the trial has used up its own.
  CFileStream in;
  in.OpenBytes(bytes.data(), bytes.size());
  // From here on the layer's old content is gone, which is why the trial comes first.
  layer.Clear();
  const int result = layer.ReadStandalone(in, 0);
  if (result != 0 && error != nullptr) *error = in.LastReadError();
  return result;
}

