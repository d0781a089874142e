// The construction record classes by type code: one table, so that creating,
// copying and reading a record agree on the class.
#include "formula/ConstructionRecord.h"
#include "formula/ConstructionRecords.h"
#include "formula/PointListRecord.h"
#include "formula/ToolParamRecord.h"

namespace {

// `cls` and `make` must name the same class in a row: ClassOfRecordType answers from one and
// CreateConstructionRecord builds from the other, so a mismatch would report a class the created
// record does not have.
struct RecordClass {
  int16_t code;
  const CRuntimeClass* cls;
  std::unique_ptr<CConstructionRecord> (*make)();
};

// Each instantiation is a plain function with the same signature, so the table can hold its
// address; the unique_ptr to T converts to one of the base class on return.
template <class T>
std::unique_ptr<CConstructionRecord> Make() {
  return std::make_unique<T>();
}

// Codes without a row are base records.
const RecordClass kRecordClasses[] = {
    {kRecordBase, RUNTIME_CLASS(CConstructionRecord), &Make<CConstructionRecord>},
    {kRecordPoint, RUNTIME_CLASS(CPointRecord), &Make<CPointRecord>},
    {kRecordElementPick, RUNTIME_CLASS(CElementPickRecord), &Make<CElementPickRecord>},
    {kRecordTextInput, RUNTIME_CLASS(CTextInputRecord), &Make<CTextInputRecord>},
    {kRecordToolParam, RUNTIME_CLASS(CToolParamRecord), &Make<CToolParamRecord>},
    {kRecordClick, RUNTIME_CLASS(CClickRecord), &Make<CClickRecord>},
    {kRecordStepEnd, RUNTIME_CLASS(CStepEndRecord), &Make<CStepEndRecord>},
    {kRecordElementList, RUNTIME_CLASS(CElementListRecord), &Make<CElementListRecord>},
    {kRecordTwoPoint, RUNTIME_CLASS(CTwoPointRecord), &Make<CTwoPointRecord>},
    {kRecordPointIndex, RUNTIME_CLASS(CPointIndexRecord), &Make<CPointIndexRecord>},
    {kRecordPointList, RUNTIME_CLASS(CPointListRecord), &Make<CPointListRecord>},
    {kRecordAuxPoint, RUNTIME_CLASS(CAuxPointRecord), &Make<CAuxPointRecord>},
};

// Linear search in which the first matching row wins. An unlisted code gets row 0, so the base
// record's row must stay first in the table.
const RecordClass& Find(int16_t typeCode) {
  for (const RecordClass& row : kRecordClasses)
    if (row.code == typeCode) return row;
  return kRecordClasses[0];
}

}  // namespace

std::unique_ptr<CConstructionRecord> CreateConstructionRecord(int16_t typeCode) {
  std::unique_ptr<CConstructionRecord> record = Find(typeCode).make();
  // Set after construction because codes without a row share the base class: such a record still
  // carries the code that was asked for, not kRecordBase.
  record->m_typeCode = typeCode;
  return record;
}

const CRuntimeClass* ClassOfRecordType(int16_t typeCode) { return Find(typeCode).cls; }
