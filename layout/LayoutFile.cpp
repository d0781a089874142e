/*
 * Reads and writes the sections behind a layout file's pattern section. ReadLayoutFilePath opens
 * the file, ReadLayoutFile moves the stream past the pattern section, and ReadLayoutSections lets
 * ReadSections take patterns, pieces, choices and plots in that order. The order matters, since
 * the pattern count limits both the choices and the plots. On damage the output is emptied, and
 * the return value names the section while the stream keeps the error. WriteLayoutSections writes
 * the same layout, so reader and writer have to change together.
 */
#include "layout/LayoutFile.h"

#include <cmath>
#include <cstring>

#include "base/FileStream.h"
#include "base/StreamIO.h"
#include "formula/ParametricPattern.h"
#include "pattern/PatternData.h"
#include "pattern/ShapeGroup.h"

// Defined here because the header only declares CPatternData and CShapeGroupList, and destroying a
// unique_ptr needs the complete type.
LayoutFileSections::LayoutFileSections() = default;
LayoutFileSections::~LayoutFileSections() = default;
LayoutFileSections::LayoutFileSections(LayoutFileSections&&) noexcept = default;
LayoutFileSections& LayoutFileSections::operator=(LayoutFileSections&&) noexcept = default;

namespace {

// The smallest layer-choice entry: the name's length, its zero byte, the two counts.
constexpr uint64_t kSmallestChoice = 13;
// The smallest plot entry: its pattern number and group count.
constexpr uint64_t kSmallestImport = 8;

// One infinite or NaN coordinate is enough to refuse the line.
bool Finite(const LayoutRefLine& l) {
  return std::isfinite(l.x1) && std::isfinite(l.y1) && std::isfinite(l.x2) && std::isfinite(l.y2);
}

// A count of numbers (absent when 0 or less), then the numbers.
bool ReadNumbers(CFileStream& stream, std::vector<int32_t>& out, const char* field) {
  int32_t count = 0;
  if (!ReadI32(stream, count, field)) return false;
  if (count <= 0) return true;
  // The count is checked before the resize, so a damaged number cannot ask for a huge vector.
  if (!CheckCount(stream, count, LayoutFileSections::kMaxNumbers, 4, field)) return false;
  out.resize(static_cast<size_t>(count));
  for (int32_t& n : out)
    if (!ReadI32(stream, n, field)) return false;
  return true;
}

bool ReadChoice(CFileStream& stream, LayoutChoiceEntry& entry) {
  int32_t length = 0;
  if (!ReadI32(stream, length, "choice name length")) return false;
  if (!CheckCount(stream, length, LayoutFileSections::kMaxNameLength, 1, "choice name length")) return false;
  // One byte more than the stored length, for the zero byte that follows the name. A length of 0
  // therefore still reads one byte.
  std::vector<char> name(static_cast<size_t>(length) + 1);
  if (!ReadBytes(stream, name.data(), name.size(), "choice name")) return false;
  // The name ends at its first zero byte: a stored length of 3 with the bytes "ab", zero, zero
  // gives "ab".
  entry.name.assign(name.data(), strnlen(name.data(), static_cast<size_t>(length)));
  return ReadNumbers(stream, entry.present, "present pieces") && ReadNumbers(stream, entry.chosen, "chosen pieces");
}

// An empty list is written as the count 0, which ReadNumbers takes as no numbers.
bool WriteNumbers(CFileStream& stream, const std::vector<int32_t>& numbers) {
  if (!WriteI32(stream, static_cast<int32_t>(numbers.size()))) return false;
  for (int32_t n : numbers)
    if (!WriteI32(stream, n)) return false;
  return true;
}

}  // namespace

LayoutFileDamage ReadLayoutFile(CFileStream& stream, LayoutFileSections& out) {
  out = LayoutFileSections();
  // Read only to move the stream to the first layout section; it is dropped on return.
  CParametricPattern passed;
  // A history read only in part leaves no telling where the layout sections begin.
  if (passed.Read(stream) != 0 || passed.HasDamagedHistory()) {
    // An error the stream already holds is more exact, so this general one is recorded only when
    // there is none.
    if (stream.LastReadError().Ok()) ReadDamaged(stream, "layout pattern section", __LINE__);
    return LayoutFileDamage::kPatternSection;
  }
  return ReadLayoutSections(stream, out);
}

LayoutFileDamage ReadLayoutFilePath(const char* path, LayoutFileSections& out, CReadError* error) {
  out = LayoutFileSections();
  CFileStream stream;
  if (path == nullptr || !stream.Open(path, 0, false)) {
    // No read has taken place, so the stream has no error to pass on and one is made here.
    if (error != nullptr) *error = CReadError{ReadErrorKind::kTruncated, 0, "layout file", "", 4, 0, __LINE__};
    return LayoutFileDamage::kPatternSection;
  }
  const LayoutFileDamage damage = ReadLayoutFile(stream, out);
  // A file cut short by another program while it was read is not the file.
  if (damage == LayoutFileDamage::kNone && !stream.ReadIntact()) {
    out = LayoutFileSections();
    if (error != nullptr) *error = stream.LastReadError();
    return LayoutFileDamage::kTrailingBytes;
  }
  if (error != nullptr) *error = stream.LastReadError();
  return damage;
}

namespace {

// Fills the output as it goes and may leave it half filled on damage; ReadLayoutSections clears it
// then.
LayoutFileDamage ReadSections(CFileStream& stream, LayoutFileSections& out) {
  // Added patterns.
  int32_t patterns = 0;
  if (!ReadI32(stream, patterns, "added patterns") ||
      !CheckCount(stream, patterns, LayoutFileSections::kMaxPatterns, 1, "added patterns"))
    return LayoutFileDamage::kAddedPatterns;
  for (int32_t i = 0; i < patterns; ++i) {
    auto pattern = std::make_unique<CPatternData>();
    if (pattern->Read(stream) != 0) return LayoutFileDamage::kAddedPatterns;
    out.patterns.push_back(std::move(pattern));
  }

  // Placed pieces, all records in one block.
  int32_t pieces = 0;
  if (!ReadI32(stream, pieces, "placed pieces") ||
      !CheckCount(stream, pieces, LayoutFileSections::kMaxPieces, PlacedPieceRecord::kBytes, "placed pieces"))
    return LayoutFileDamage::kPieces;
  // All records are fetched in one read: 3 pieces at 46 bytes take a block of 138. An empty block
  // is not read at all.
  std::vector<uint8_t> block(static_cast<size_t>(pieces) * PlacedPieceRecord::kBytes);
  if (!block.empty() && !ReadBytes(stream, block.data(), block.size(), "placed-piece records"))
    return LayoutFileDamage::kPieces;
  for (int32_t i = 0; i < pieces; ++i) {
    PlacedPieceRecord record;
    UnpackPlacedPieceRecord(block.data() + static_cast<size_t>(i) * PlacedPieceRecord::kBytes,
                            PlacedPieceRecord::kBytes, &record);
    // A piece can be rebuilt only from numbers.
    if (!std::isfinite(record.scale) || !Finite(record.line1) || !Finite(record.line2)) {
      ReadDamaged(stream, "placed-piece record", __LINE__, i);
      return LayoutFileDamage::kPieces;
    }
    out.pieces.push_back(record);
  }

  // Layer choices: the style's, then one an added pattern at most.
  int32_t choices = 0;
  // With 2 added patterns, at most 3 choices are accepted. Each needs at least 13 bytes: 4 for the
  // length, 1 for the zero byte and 4 for each count.
  if (!ReadI32(stream, choices, "layer choices") ||
      !CheckCount(stream, choices, patterns + 1, kSmallestChoice, "layer choices"))
    return LayoutFileDamage::kChoices;
  // Collected apart and moved over only when every entry has been read.
  std::vector<LayoutChoiceEntry> entries(static_cast<size_t>(choices));
  for (LayoutChoiceEntry& entry : entries)
    if (!ReadChoice(stream, entry)) return LayoutFileDamage::kChoices;
  out.choices = std::move(entries);

  // Plot strokes: a file without them ends here.
  if (BytesRemaining(stream) <= 0) return LayoutFileDamage::kNone;
  // Once any bytes follow the choices, they must form a complete plot section. The group version
  // stands once, directly after the plot count, and WriteShapeGroupVersion reads it when given 0.
  int32_t imports = 0;
  if (!ReadI32(stream, imports, "plots") || !CheckCount(stream, imports, patterns, kSmallestImport, "plots") ||
      WriteShapeGroupVersion(0, stream) != 0)
    return LayoutFileDamage::kImports;
  std::vector<LayoutImportEntry> read;
  for (int32_t i = 0; i < imports; ++i) {
    LayoutImportEntry entry;
    int32_t groups = 0;
    // The number counts from 1, so with 2 added patterns 1 and 2 are accepted while 0 and 3 are
    // damage. It is checked before the group count is read.
    if (!ReadI32(stream, entry.pattern, "plot pattern") || entry.pattern < 1 || entry.pattern > patterns ||
        !ReadI32(stream, groups, "plot groups") ||
        !CheckCount(stream, groups, CShapeGroup::kMaxShapes, 1, "plot groups"))
      return LayoutFileDamage::kImports;
    entry.groups = std::make_unique<CShapeGroupList>();
    for (int32_t g = 0; g < groups; ++g) {
      auto group = std::make_unique<CShapeGroup>();
      if (group->Read(stream) != 0) return LayoutFileDamage::kImports;
      entry.groups->Add(std::move(group));
    }
    read.push_back(std::move(entry));
  }
  out.imports = std::move(read);
  // The plots are the last section, so bytes left over mean the file does not have the expected
  // form.
  if (BytesRemaining(stream) > 0) {
    ReadDamaged(stream, "bytes after the plot strokes", __LINE__, BytesRemaining(stream));
    return LayoutFileDamage::kTrailingBytes;
  }
  return LayoutFileDamage::kNone;
}

}  // namespace

LayoutFileDamage ReadLayoutSections(CFileStream& stream, LayoutFileSections& out) {
  const LayoutFileDamage damage = ReadSections(stream, out);
  if (damage == LayoutFileDamage::kNone) return damage;
  // Releases whatever was read before the damage, so a caller never gets part of a layout.
  out = LayoutFileSections();
  // A record reader that refused a value without naming it: name the section.
  if (stream.LastReadError().Ok()) {
    const char* section = damage == LayoutFileDamage::kAddedPatterns ? "added pattern"
                          : damage == LayoutFileDamage::kImports     ? "plot strokes"
                                                                     : "layout section";
    ReadDamaged(stream, section, __LINE__);
  }
  return damage;
}

// Stops at the first failure and leaves the bytes already written in the stream. The contents must
// keep to the reader's limits, with at most one choice more than patterns and no more plots than
// patterns, or the file will be refused on reading.
bool WriteLayoutSections(CFileStream& stream, const LayoutFileContents& contents) {
  if (!WriteI32(stream, static_cast<int32_t>(contents.patterns.size()))) return false;
  for (CPatternData* pattern : contents.patterns)
    // The container's own stream: added patterns carry no steps.
    if (pattern == nullptr || pattern->CPatternData::Write(stream) != 0) return false;

  if (!WriteI32(stream, static_cast<int32_t>(contents.pieces.size()))) return false;
  for (const PlacedPieceRecord& record : contents.pieces) {
    uint8_t bytes[PlacedPieceRecord::kBytes];
    PackPlacedPieceRecord(record, bytes);
    if (!WriteBytes(stream, bytes, sizeof bytes)) return false;
  }

  if (!WriteI32(stream, static_cast<int32_t>(contents.choices.size()))) return false;
  for (const LayoutChoiceEntry& entry : contents.choices) {
    // The length leaves out the zero byte but the bytes include it: "AB" is written as length 2
    // and three bytes.
    if (!WriteI32(stream, static_cast<int32_t>(entry.name.size())) ||
        !WriteBytes(stream, entry.name.c_str(), entry.name.size() + 1) || !WriteNumbers(stream, entry.present) ||
        !WriteNumbers(stream, entry.chosen))
      return false;
  }

  // Without plots not even a zero count is written; the reader takes the end of the stream as the
  // sign for none.
  if (contents.imports.empty()) return true;
  // Given 1, the same function writes the version, in the place where the reader expects it.
  if (!WriteI32(stream, static_cast<int32_t>(contents.imports.size())) || WriteShapeGroupVersion(1, stream) != 0)
    return false;
  for (const auto& [pattern, groups] : contents.imports) {
    if (groups == nullptr || !WriteI32(stream, pattern) || !WriteI32(stream, groups->GetSize())) return false;
    for (int g = 0; g < groups->GetSize(); ++g)
      if (groups->GetAt(g) == nullptr || groups->GetAt(g)->Write(stream) != 0) return false;
  }
  return true;
}
