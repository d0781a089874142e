/*
 * Holds a step's construction records, edit values and size-table pairs, and moves them to and
 * from a stream. Write and Read mirror each other field by field: header, edit values if flagged,
 * size pairs for the size-table command, then the records, so a change to one order needs the same
 * change in the other. The edit flag and the command id decide which optional blocks are present.
 * Read and CopyFrom append records to those already held, so Clear comes first when a step is
 * reused.
 */
#include "formula/HistoryStep.h"

#include <algorithm>
#include <cstring>

#include "base/FileStream.h"
#include "base/StreamIO.h"
#include "formula/ConstructionRecord.h"
#include "formula/PointListRecord.h"

IMPLEMENT_DYNAMIC(CHistoryStep, CObject)

CHistoryStep::CHistoryStep() = default;
// Defined here because destroying the owned records needs the complete CConstructionRecord, which
// the header only forward-declares.
CHistoryStep::~CHistoryStep() = default;

// ---- records

void CHistoryStep::AddRecord(std::unique_ptr<CConstructionRecord> record) {
  // The cap keeps the count within int16_t, the type of every record index. A null or surplus
  // record is dropped silently, and a surplus one is destroyed with the parameter.
  if (record != nullptr && m_records.size() < static_cast<size_t>(INT16_MAX)) m_records.push_back(std::move(record));
}

int16_t CHistoryStep::GetRecordCount() const { return static_cast<int16_t>(m_records.size()); }

CConstructionRecord* CHistoryStep::GetRecord(int16_t index) const {
  return index >= 0 && index < GetRecordCount() ? m_records[static_cast<size_t>(index)].get() : nullptr;
}

void CHistoryStep::RemoveRecord(int16_t index) {
  // Later records move down by one, so indexes past this one shift and pointers to the removed
  // record dangle.
  if (index >= 0 && index < GetRecordCount()) m_records.erase(m_records.begin() + index);
}

bool CHistoryStep::IsComplete() const {
  // The empty test must come first, since back() on an empty vector is undefined.
  return !m_records.empty() && m_records.back()->GetTypeCode() == kRecordStepEnd;
}

int32_t CHistoryStep::GetPointIndexValue() const {
  // Searching from the end lets the latest record win when a step holds several.
  for (auto it = m_records.rbegin(); it != m_records.rend(); ++it)
    if (const auto* r = dynamic_cast<const CPointIndexRecord*>(it->get())) return r->GetValue();
  return -1;
}

CPointListRecord* CHistoryStep::FindLastPointListRecord() const {
  for (auto it = m_records.rbegin(); it != m_records.rend(); ++it)
    if (auto* r = dynamic_cast<CPointListRecord*>(it->get())) return r;
  return nullptr;
}

// ---- edit geometry

void CHistoryStep::GetEditBasePoint(float* x, float* y) const { *x = m_edit[0], *y = m_edit[1]; }
void CHistoryStep::GetEditOffset(float* x, float* y) const { *x = m_edit[8], *y = m_edit[9]; }
void CHistoryStep::GetEditQuad1(float* v) const { std::copy_n(m_edit, 4, v); }
void CHistoryStep::GetEditQuad2(float* v) const { std::copy_n(m_edit + 4, 4, v); }
void CHistoryStep::GetEditQuad3(float* v) const { std::copy_n(m_edit + 10, 4, v); }
// Slots 0 and 1 are also the start of the first quadruple, so this and SetEditQuad1 overwrite each
// other's values.
void CHistoryStep::SetEditBasePoint(float x, float y) { m_edit[0] = x, m_edit[1] = y, m_editSet = 1; }
void CHistoryStep::SetEditOffset(float x, float y) { m_edit[8] = x, m_edit[9] = y, m_editSet = 1; }
void CHistoryStep::SetEditQuad1(const float* v) { std::copy_n(v, 4, m_edit), m_editSet = 1; }
void CHistoryStep::SetEditQuad2(const float* v) { std::copy_n(v, 4, m_edit + 4), m_editSet = 1; }
void CHistoryStep::SetEditQuad3(const float* v) { std::copy_n(v, 4, m_edit + 10), m_editSet = 1; }

// ---- size-table pairs

const char* CHistoryStep::GetSizeLabel(int index) const {
  // The pointer leads into the vector's storage, so adding a pair or clearing the step can
  // invalidate it.
  return index >= 0 && index < GetSizeEntryCount() ? m_sizeLabels[static_cast<size_t>(index)].data() : nullptr;
}

float CHistoryStep::GetSizeValue(int index) const {
  return index >= 0 && index < GetSizeEntryCount() ? m_sizeValues[static_cast<size_t>(index)] : 0.0f;
}

bool CHistoryStep::AddSizeEntry(const char* label, float value) {
  if (label == nullptr || GetSizeEntryCount() >= kStepSizeEntries) return false;
  // The bounded scan never passes 64 characters: a 63-character label fits with its terminator,
  // while a result of 64 means no terminator was found and is refused.
  const size_t n = strnlen(label, kStepLabelSize);
  if (n >= static_cast<size_t>(kStepLabelSize)) return false;
  std::array<char, kStepLabelSize> slot{};
  std::memcpy(slot.data(), label, n);
  // Both vectors grow together, because one index addresses a label and its value and the count is
  // taken from the values alone.
  m_sizeLabels.push_back(slot);
  m_sizeValues.push_back(value);
  return true;
}

// ---- lifecycle

void CHistoryStep::Clear() {
  m_commandId = kNoCommand;
  m_recordedOnMaster = 1;
  m_masterPiece = 0;
  m_allSizes = 1;
  // With the flag at 0 the old edit values stay in memory but are no longer written.
  m_editSet = 0;
  m_sizeLabels.clear();
  m_sizeValues.clear();
  m_records.clear();
}

void CHistoryStep::CopyFrom(const CHistoryStep& other) {
  // Copying onto itself would append to the very vector the loop below walks, invalidating its
  // iterators.
  if (&other == this) return;
  m_version = other.m_version;
  m_readVersion = other.m_readVersion;
  m_commandId = other.m_commandId;
  m_recordedOnMaster = other.m_recordedOnMaster;
  m_masterPiece = other.m_masterPiece;
  m_allSizes = other.m_allSizes;
  m_elementCounter = other.m_elementCounter;
  m_layerCounter = other.m_layerCounter;
  m_editSet = other.m_editSet;
  std::copy_n(other.m_edit, kEditValues, m_edit);
  m_sizeLabels = other.m_sizeLabels;
  m_sizeValues = other.m_sizeValues;
  for (const auto& record : other.m_records) {
    // Cloning gives each step its own records, so either can be changed or destroyed alone.
    m_records.push_back(record->Clone());
  }
}

// ---- stream

int16_t CHistoryStep::Write(CFileStream& stream) {
  m_version = StepVersion::kCurrent;
  // The version and the command id form one 4-byte block, and the command id follows
  // once more on its own.
  const uint32_t head = m_version | (static_cast<uint32_t>(static_cast<uint16_t>(m_commandId)) << 16);
  // Command 9999 at version 220 gives the head 0x270F00DC. The cast to uint16_t keeps a negative
  // id from spreading its sign bits over the version's half.
  if (!WriteU32(stream, head) || !WriteI16(stream, m_commandId) || !WriteU8(stream, m_recordedOnMaster) ||
      !WriteI16(stream, m_masterPiece) || !WriteU8(stream, m_allSizes) || !WriteI32(stream, m_elementCounter) ||
      !WriteI32(stream, m_layerCounter) || !WriteI16(stream, m_editSet))
    return 1;
  if (m_editSet != 0)
    for (const float v : m_edit)
      if (!WriteF32(stream, v)) return 1;
  if (m_commandId == kSizeTableCommand) {
    if (!WriteI16(stream, static_cast<int16_t>(GetSizeEntryCount()))) return 1;
    for (int i = 0; i < GetSizeEntryCount(); ++i) {
      const char* label = m_sizeLabels[static_cast<size_t>(i)].data();
      // At most 63 characters go out, the same bound Read puts on a label length.
      const auto n = static_cast<int16_t>(strnlen(label, kStepLabelSize - 1));
      if (!WriteI16(stream, n) || (n > 0 && !WriteBytes(stream, label, static_cast<size_t>(n))) ||
          !WriteF32(stream, m_sizeValues[static_cast<size_t>(i)]))
        return 1;
    }
  }
  if (!WriteI32(stream, static_cast<int32_t>(m_records.size()))) return 1;
  CByteWriter* writer = stream.Writer();
  // A step without records can still be written to a stream that has no in-memory writer.
  if (writer == nullptr && !m_records.empty()) return 1;  // records are built in memory
  for (const auto& record : m_records)
    if (WriteConstructionRecord(*writer, *record)) return 1;
  return 0;
}

int16_t CHistoryStep::Read(CFileStream& stream) {
  CByteReader* reader = stream.Reader();
  if (reader == nullptr) return 1;
  CReadContext named(*reader, "history step");
  uint32_t head = 0;
  if (!ReadU32(stream, head, "step version")) return 1;
  // Only the low half is used; the command id is taken from its separate field below.
  m_readVersion = static_cast<uint16_t>(head & 0xFFFF);
  // A newer layout is unknown here, so reading stops before any further field is interpreted.
  if (m_readVersion > StepVersion::kCurrent) {
    ReadNewerVersion(stream, "step version", m_readVersion, StepVersion::kCurrent);
    return 1;
  }
  if (!ReadI16(stream, m_commandId, "command id") || !ReadU8(stream, m_recordedOnMaster, "recorded on master") ||
      !ReadI16(stream, m_masterPiece, "master piece") || !ReadU8(stream, m_allSizes, "all-sizes mode") ||
      !ReadI32(stream, m_elementCounter, "element counter") || !ReadI32(stream, m_layerCounter, "layer counter") ||
      !ReadI16(stream, m_editSet, "edit geometry set"))
    return 1;
  if (m_editSet != 0) {
    // Reading into a local array first means a stream that ends midway leaves m_edit's earlier
    // values whole.
    float edit[kEditValues];
    for (float& v : edit)
      if (!ReadF32(stream, v, "edit geometry")) return 1;
    std::copy_n(edit, kEditValues, m_edit);
  }
  // A version 200 size-table step has no pairs stored; without the version test, the bytes of its
  // record count would be taken for the pair count.
  if (m_commandId == kSizeTableCommand && m_readVersion >= StepVersion::kSizeTable) {
    int16_t n = 0;
    // Each entry: a label length and a value at least.
    if (!ReadI16(stream, n, "size entry count") || !CheckCount(stream, n, kStepSizeEntries, 6, "size entry count"))
      return 1;
    m_sizeLabels.clear();
    m_sizeValues.clear();
    for (int i = 0; i < n; ++i) {
      int16_t length = 0;
      // Zero filling together with the 63-character limit guarantees a terminator, which the
      // stream does not store.
      char label[kStepLabelSize] = {};
      float value = 0.0f;
      if (!ReadI16(stream, length, "size label length") ||
          !CheckCount(stream, length, kStepLabelSize - 1, 1, "size label length") ||
          (length > 0 && !ReadBytes(stream, label, static_cast<size_t>(length), "size label")) ||
          !ReadF32(stream, value, "size value"))
        return 1;
      // The result can be ignored: the lists were just cleared, and the count and label length
      // were checked against the limits AddSizeEntry applies.
      AddSizeEntry(label, value);
    }
  }
  int32_t count = 0;
  // Each record: its type code and the base part.
  if (!ReadI32(stream, count, "record count") || !CheckCount(stream, count, kMaxRecords, 8, "record count")) return 1;
  for (int32_t i = 0; i < count; ++i) {
    std::unique_ptr<CConstructionRecord> record = ReadConstructionRecord(*reader, m_readVersion);
    // One unreadable record fails the whole step, and the records read before it stay in the list.
    if (record == nullptr) return 1;
    m_records.push_back(std::move(record));
  }
  return 0;
}
