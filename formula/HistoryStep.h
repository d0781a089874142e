// CHistoryStep: one recorded construction step: the command that ran, the state it
// ran in (piece and size mode, the pattern's element and layer counters, the
// geometry of an edit, the size-table values) and the construction records that
// reproduce its inputs; its stream inside the pattern file's step list, its deep
// copy, and its re-evaluation over the sizes of a command.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Object.h"

class CCommandContext;
class CConstructionRecord;
class CFileStream;
class CPointListRecord;
struct CGeoRef;

// Versions of the step stream; each line is what that version changed.
namespace StepVersion {
constexpr uint16_t kRecorded = 200;   // what the step stack gives a step it starts
constexpr uint16_t kSizeTable = 220;  // from here a size-table step stores its values
constexpr uint16_t kCurrent = 220;    // what every step is written with
}  // namespace StepVersion

// Command ids with a meaning of their own.
constexpr int16_t kNoCommand = -1;               // a step that records no command
constexpr int16_t kSizeTableCommand = 9999;      // the size-table values of the master piece

constexpr int kStepSizeEntries = 1024;  // size-table pairs a step holds
constexpr int kStepLabelSize = 64;      // one label, terminator included
constexpr int kEditValues = 14;         // the edit geometry

// The input controller's click handler: a replayed click record hands it the step's
// inputs, its argument index made the script's current step first.
class CClickHandler {
 public:
  virtual ~CClickHandler() = default;
  virtual int16_t HandleClick(CCommandContext* context, CGeoRef* args, int16_t argCount) = 0;
};

class CHistoryStep : public CObject {
  DECLARE_DYNAMIC(CHistoryStep)

 public:
  // The step stream's limit on records, checked before anything is read.
  static constexpr int32_t kMaxRecords = 1 << 16;

  CHistoryStep();
  CHistoryStep(const CHistoryStep&) = delete;
  CHistoryStep& operator=(const CHistoryStep&) = delete;
  ~CHistoryStep() override;

  // ---- records, in recording order; the step owns them
  void AddRecord(std::unique_ptr<CConstructionRecord> record);
  int16_t GetRecordCount() const;
  CConstructionRecord* GetRecord(int16_t index) const;  // null outside the list
  void RemoveRecord(int16_t index);
  // At least one record, the last a step-end record: only such steps are replayed.
  bool IsComplete() const;
  // The value of the last point-index record; -1 when there is none.
  int32_t GetPointIndexValue() const;
  // The last point-list record; null when there is none.
  CPointListRecord* FindLastPointListRecord() const;

  // ---- edit geometry (values 1 to 14): base point 1-2, first quadruple 1-4,
  // second 5-8, offset 9-10, third 11-14. Setters mark the geometry as set.
  void GetEditBasePoint(float* x, float* y) const;
  void GetEditOffset(float* x, float* y) const;
  void GetEditQuad1(float* v) const;
  void GetEditQuad2(float* v) const;
  void GetEditQuad3(float* v) const;
  void SetEditBasePoint(float x, float y);
  void SetEditOffset(float x, float y);
  void SetEditQuad1(const float* v);
  void SetEditQuad2(const float* v);
  void SetEditQuad3(const float* v);
  bool HasEditGeometry() const { return m_editSet != 0; }

  // ---- size-table pairs (a step of kSizeTableCommand)
  int GetSizeEntryCount() const { return static_cast<int>(m_sizeValues.size()); }
  const char* GetSizeLabel(int index) const;  // null outside
  float GetSizeValue(int index) const;        // 0 outside
  // Appends a pair; false when the step is full or the label does not fit.
  bool AddSizeEntry(const char* label, float value);

  // Back to the defaults; version, counters and edit values keep their contents.
  void Clear();
  // This step becomes a deep copy of `other` (records appended after any already
  // held; the copy is made into a fresh or cleared step).
  void CopyFrom(const CHistoryStep& other);

  // The step stream. Write always writes the current version. Read keeps the
  // version it found in m_readVersion and hands it to every record; 0, or 1 at the
  // first failure (the stream's read error names it).
  int16_t Read(CFileStream& stream);
  int16_t Write(CFileStream& stream);

  // ---- re-evaluation over the sizes of the context's size list (StepReevaluate.cpp)
  // Each record once per size; argument i of `args` then holds one result per size
  // of the list (a tool-parameter record's argument holds its one evaluation). 0.
  int16_t ReevaluateOverSizes(CCommandContext* context, CGeoRef* args, int16_t argCount);
  // Whether a record of the last re-evaluation read a point on an element that no
  // longer exists, in any size.
  bool LostReference() const { return m_lostReference; }
  // The formula context of the record of argument index a (-1: after the last
  // record) from the geometry the earlier records produced in the current size:
  // base point and frame (x, y, x0, y0, x1, y1). The number of components that
  // contributed; 0 when no context was set.
  int16_t ComputeRecordContext(CCommandContext* context, int16_t argIndex, const CGeoRef* args,
                               int16_t argCount, float* formulaContext) const;

  // Whether the step records a command: -1 is the recorder's "none" and 0 a step the
  // replay passes over; the step list saves neither.
  bool HasCommand() const { return m_commandId != kNoCommand && m_commandId != 0; }

  uint16_t m_version = StepVersion::kCurrent;
  uint16_t m_readVersion = StepVersion::kCurrent;  // what the last Read found
  int16_t m_commandId = kNoCommand;
  uint8_t m_recordedOnMaster = 1;
  int16_t m_masterPiece = 0;
  uint8_t m_allSizes = 1;
  int32_t m_elementCounter = 0;
  int32_t m_layerCounter = 0;

 private:
  int16_t m_editSet = 0;
  float m_edit[kEditValues] = {};
  // Grown entry by entry up to kStepSizeEntries, so that a step read from a file
  // takes memory in proportion to what the file holds.
  std::vector<std::array<char, kStepLabelSize>> m_sizeLabels;
  std::vector<float> m_sizeValues;
  std::vector<std::unique_ptr<CConstructionRecord>> m_records;
  bool m_lostReference = false;
};

// The step the step stack answers when no step is being recorded.
extern CHistoryStep g_defaultStep;
