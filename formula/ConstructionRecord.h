// CConstructionRecord: one recorded input of a history step, kept in a form that
// survives changes of the pattern (element numbers and point texts instead of pool
// references) and turned back into an element reference when the step is replayed.
// Also the record factory by type code and the record stream helpers.
//
// Stream form (little-endian, no padding): int16 result flags, int16 argument index,
// int16 type code, then each type's own data. Texts are an int32 length and that
// many bytes without terminator; a length of 0 (or below, when reading) is an
// absent text.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "geometry/GeometryEngine.h"
#include "platform/core/Object.h"

class CByteReader;
class CByteWriter;
class CCommandContext;

// Record type codes; the codes of the step stream. Any other code reads as the base.
enum : int16_t {
  kRecordBase = 0,
  kRecordPoint = 1,        // CPointRecord: point texts
  kRecordElementPick = 2,  // CElementPickRecord: "number,side" texts
  kRecordTextInput = 3,    // CTextInputRecord: typed texts
  kRecordToolParam = 4,    // CToolParamRecord: a tool's parameter block
  kRecordClick = 5,        // CClickRecord: a click, nothing stored
  kRecordStepEnd = 6,      // CStepEndRecord: the end of the command
  kRecordElementList = 7,  // CElementListRecord: a reference pair and element numbers
  kRecordTwoPoint = 8,     // CTwoPointRecord: two points and their texts or box fractions
  kRecordPointIndex = 9,   // CPointIndexRecord: a picked vertex
  kRecordPointList = 10,   // CPointListRecord: the vertices of an edited shape
  kRecordAuxPoint = 11,    // CAuxPointRecord: as type 1
  kRecordTypeLast = 11,
};

// A record's text: absent (stored with length 0) or present.
using CRecordText = std::optional<std::string>;

class CConstructionRecord : public CObject {
  DECLARE_DYNAMIC(CConstructionRecord)

 public:
  // Texts longer than this are refused on reading: the tags and typed texts that
  // records hold have at most 79 characters, and the writers never make longer ones.
  static constexpr int32_t kMaxTextLength = 79;

  CConstructionRecord() = default;
  CConstructionRecord(const CConstructionRecord&) = delete;
  CConstructionRecord& operator=(const CConstructionRecord&) = delete;
  ~CConstructionRecord() override = default;

  // ---- the virtual interface, in slot order
  // Keeps the reference's flag half as the result flags. 0.
  virtual int16_t SetFlags(const CGeoRef& reference);
  // Clears the record, then reads it (base part first). 0, or 1 at the first failure,
  // which the reader keeps (sticky, with the failing field). The step's version is
  // handed down for the types whose layout depends on it.
  virtual int16_t Read(CByteReader& reader, int32_t stepVersion);
  // The reference re-derived in the current size. The base answers the held result
  // reference with the result flags put back and leaves the member zeroed.
  virtual CGeoRef Evaluate(CCommandContext* context);
  // Copies the base fields: result flags, argument index, result reference, formula
  // context and type code.
  virtual void CopyFrom(const CConstructionRecord& other);
  // Frees what the record owns and zeroes the base fields.
  virtual void Clear();
  // Writes the record (base part first). 0, or 1 on a write error.
  virtual int16_t Write(CByteWriter& writer) const;

  // The full copy of a step copy: clear, copy the own data of `other` when it is of
  // the same class, then CopyFrom. The base copies the base fields only.
  virtual void Copy(const CConstructionRecord& other);
  // A new record of the same class with the full copy.
  std::unique_ptr<CConstructionRecord> Clone() const;

  // Fills the record from a command input: for the base (and the click and step-end
  // records) only the argument index and the type code are set. An argument index of
  // -1 means the current step index of the context's current script. 0.
  int16_t Capture(CCommandContext* context, CGeoRef input, int16_t argumentIndex);

  // ---- base fields
  int16_t GetTypeCode() const { return m_typeCode; }
  int16_t GetArgumentIndex() const { return m_argumentIndex; }
  void SetArgumentIndex(int16_t index) { m_argumentIndex = index; }
  uint16_t GetResultFlags() const { return m_resultFlags; }
  // The held result reference (what Evaluate builds and hands out).
  const CGeoRef& GetResult() const { return m_result; }
  void SetResult(const CGeoRef& result) { m_result = result; }
  // The formula context: base point x, y; frame x0, y0, x1, y1. Kept in memory only;
  // the step computes it before a point record is evaluated.
  const float* GetFormulaContext() const { return m_formulaContext; }
  float* GetFormulaContext() { return m_formulaContext; }
  void SetFormulaContext(const float context[6]);
  // Whether the last Evaluate read a point on an element that no longer exists: the
  // point function then gave the point it gave before (kept, as replays always
  // have), and the replay tells the user which step lost its reference.
  bool LostReference() const { return m_lostReference; }

 protected:
  // The factory sets the type code of what it creates; the code always names the
  // record's class (reading refuses a base part that names another).
  friend std::unique_ptr<CConstructionRecord> CreateConstructionRecord(int16_t typeCode);

  // The base part of the stream.
  bool ReadBase(CByteReader& reader);
  void WriteBase(CByteWriter& writer) const;
  // Argument index, or the current script's current step index for -1 (0 without a
  // script).
  static int16_t ResolveArgumentIndex(CCommandContext* context, int16_t argumentIndex);

  uint16_t m_resultFlags = 0;
  int16_t m_argumentIndex = 0;
  int16_t m_typeCode = kRecordBase;
  float m_formulaContext[6] = {};
  CGeoRef m_result;
  bool m_lostReference = false;
};

std::ostream& operator<<(std::ostream& os, const CConstructionRecord& r);

// ---- record texts in the stream
// Absent for a stored length of 0 or below; refused when longer than `limit` (out of
// range) or when the bytes hold a zero before the stored length ends (damaged).
bool ReadRecordText(CByteReader& reader, CRecordText& text, const char* field,
                    int32_t limit = CConstructionRecord::kMaxTextLength);
// An absent (or empty) text is written with length 0; a text is written up to its
// first zero and at most `limit` bytes, so that what is written reads back.
void WriteRecordText(CByteWriter& writer, const CRecordText& text,
                     int32_t limit = CConstructionRecord::kMaxTextLength);

// ---- the record factory and the step stream's record entries
// A new empty record of the class for the type code (the base for an unknown code),
// with that type code set.
std::unique_ptr<CConstructionRecord> CreateConstructionRecord(int16_t typeCode);
// The class the factory makes for the type code.
const CRuntimeClass* ClassOfRecordType(int16_t typeCode);
// One entry of a step's record list: the 16-bit type code, then the record. Null on a
// failure, which the reader keeps.
std::unique_ptr<CConstructionRecord> ReadConstructionRecord(CByteReader& reader, int32_t stepVersion);
// The type code (the record's own) and the record. 0, or 1 on a write error.
int16_t WriteConstructionRecord(CByteWriter& writer, const CConstructionRecord& record);
