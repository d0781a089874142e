#include "formula/ConstructionRecord.h"

#include <cstring>

#include "base/ByteSpan.h"
#include "formula/CommandContext.h"
#include "formula/CommandScript.h"

IMPLEMENT_DYNAMIC(CConstructionRecord, CObject)

int16_t CConstructionRecord::SetFlags(const CGeoRef& reference) {
  m_resultFlags = reference.GetFlags();
  return 0;
}

bool CConstructionRecord::ReadBase(CByteReader& reader) {
  int16_t flags = 0;
  int16_t argument = 0;
  int16_t code = 0;
  if (!reader.ReadI16(flags, "record result flags") || !reader.ReadI16(argument, "record argument index") ||
      !reader.ReadI16(code, "record type code"))
    return false;
  // The stream names the class by the code in front of the record; a base part that
  // names another class would be written back as a record of that other class.
  if (ClassOfRecordType(code) != GetRuntimeClass())
    return reader.Damaged("record type code", __LINE__, static_cast<uint16_t>(code));
  m_resultFlags = static_cast<uint16_t>(flags);
  m_argumentIndex = argument;
  m_typeCode = code;
  return true;
}

void CConstructionRecord::WriteBase(CByteWriter& writer) const {
  writer.WriteU16(m_resultFlags);
  writer.WriteI16(m_argumentIndex);
  writer.WriteI16(m_typeCode);
}

int16_t CConstructionRecord::Read(CByteReader& reader, int32_t /*stepVersion*/) {
  Clear();
  CReadContext named(reader, "construction record");
  return ReadBase(reader) ? 0 : 1;
}

CGeoRef CConstructionRecord::Evaluate(CCommandContext* /*context*/) {
  CGeoRef r = m_result;
  r.SetFlags(m_resultFlags);
  m_result = CGeoRef{};
  return r;
}

void CConstructionRecord::CopyFrom(const CConstructionRecord& other) {
  m_resultFlags = other.m_resultFlags;
  m_argumentIndex = other.m_argumentIndex;
  m_result = other.m_result;
  std::memcpy(m_formulaContext, other.m_formulaContext, sizeof m_formulaContext);
  m_typeCode = other.m_typeCode;
}

void CConstructionRecord::Clear() {
  m_argumentIndex = 0;
  m_resultFlags = 0;
  m_typeCode = 0;
  std::memset(m_formulaContext, 0, sizeof m_formulaContext);
  m_result = CGeoRef{};
  m_lostReference = false;
}

int16_t CConstructionRecord::Write(CByteWriter& writer) const {
  WriteBase(writer);
  return 0;
}

void CConstructionRecord::Copy(const CConstructionRecord& other) {
  if (&other == this) return;
  Clear();
  CopyFrom(other);
}

std::unique_ptr<CConstructionRecord> CConstructionRecord::Clone() const {
  std::unique_ptr<CConstructionRecord> copy = CreateConstructionRecord(m_typeCode);
  copy->Copy(*this);
  return copy;
}

int16_t CConstructionRecord::Capture(CCommandContext* context, CGeoRef /*input*/, int16_t argumentIndex) {
  const int16_t code = m_typeCode;
  Clear();
  m_argumentIndex = ResolveArgumentIndex(context, argumentIndex);
  m_typeCode = code;
  return 0;
}

void CConstructionRecord::SetFormulaContext(const float context[6]) {
  std::memcpy(m_formulaContext, context, sizeof m_formulaContext);
}

int16_t CConstructionRecord::ResolveArgumentIndex(CCommandContext* context, int16_t argumentIndex) {
  if (argumentIndex != -1) return argumentIndex;
  const CCommandScript* script = context != nullptr ? context->GetCurrentScript() : nullptr;
  return script != nullptr ? script->m_currentStep : 0;
}

std::ostream& operator<<(std::ostream& os, const CConstructionRecord& r) {
  return os << r.GetRuntimeClass()->m_lpszClassName << "{type " << r.GetTypeCode() << ", argument "
            << r.GetArgumentIndex() << ", flags " << r.GetResultFlags() << "}";
}

// ---- texts

bool ReadRecordText(CByteReader& reader, CRecordText& text, const char* field, int32_t limit) {
  text.reset();
  int32_t length = 0;
  if (!reader.ReadI32(length, field)) return false;
  if (length <= 0) return true;
  if (!reader.CheckCount(length, limit, 1, field)) return false;
  const uint8_t* bytes = reader.Take(static_cast<size_t>(length), field);
  if (bytes == nullptr) return false;
  // A zero inside the text would shorten it: the stored length no longer matches.
  if (std::memchr(bytes, 0, static_cast<size_t>(length)) != nullptr)
    return reader.Damaged(field, __LINE__, static_cast<uint64_t>(length));
  text.emplace(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
  return true;
}

void WriteRecordText(CByteWriter& writer, const CRecordText& text, int32_t limit) {
  size_t length = text ? std::strlen(text->c_str()) : 0;
  if (limit >= 0 && length > static_cast<size_t>(limit)) length = static_cast<size_t>(limit);
  writer.WriteI32(static_cast<int32_t>(length));
  writer.WriteBytes(text ? text->data() : nullptr, length);
}

// ---- the step stream's record entries

std::unique_ptr<CConstructionRecord> ReadConstructionRecord(CByteReader& reader, int32_t stepVersion) {
  int16_t code = 0;
  if (!reader.ReadI16(code, "record type")) return nullptr;
  std::unique_ptr<CConstructionRecord> record = CreateConstructionRecord(code);
  if (record->Read(reader, stepVersion) != 0) return nullptr;
  return record;
}

int16_t WriteConstructionRecord(CByteWriter& writer, const CConstructionRecord& record) {
  writer.WriteI16(record.GetTypeCode());
  return record.Write(writer);
}
