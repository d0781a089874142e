// The history step: its fields and defaults, edit geometry groups, its stream in the
// old and current versions, the record list and the deep copy.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/FileStream.h"
#include "formula/ConstructionRecord.h"
#include "formula/HistoryStep.h"
#include "formula/PointListRecord.h"
#include "testkit/HistoryBytes.h"

namespace {

std::string Written(CHistoryStep& step) {
  return WrittenToMemory([&](CFileStream& s) { return step.Write(s); });
}

int16_t ReadStep(CHistoryStep& step, const std::string& bytes, CReadError* error = nullptr) {
  return ReadFromMemory(bytes, [&](CFileStream& s) { return step.Read(s); }, error);
}

std::unique_ptr<CConstructionRecord> Record(int16_t type, int16_t argument) {
  auto r = CreateConstructionRecord(type);
  r->SetArgumentIndex(argument);
  return r;
}

// The fixed part of a step as written by hand: version and command id, the command
// id again, master flag, master piece, all-sizes mode, both counters.
HistoryBytes StepHead(uint16_t version, int16_t command, int16_t editSet = 0) {
  HistoryBytes b;
  b.I16(static_cast<int16_t>(version)).I16(command).I16(command).U8(1).I16(2).U8(1).I32(40).I32(3).I16(editSet);
  return b;
}

TEST(HistoryStep, DefaultsAndClear) {
  CHistoryStep step;
  EXPECT_EQ(step.m_version, 220);
  EXPECT_EQ(step.m_commandId, -1);
  EXPECT_EQ(step.m_recordedOnMaster, 1);
  EXPECT_EQ(step.m_allSizes, 1);
  EXPECT_FALSE(step.HasEditGeometry());
  EXPECT_EQ(step.GetRecord(-1), nullptr);
  EXPECT_EQ(step.GetRecord(0), nullptr);

  step.m_version = 200;
  step.m_commandId = 12;
  step.m_masterPiece = 4;
  step.m_elementCounter = 77;
  step.SetEditOffset(3, 4);
  step.AddSizeEntry("W", 60);
  step.AddRecord(Record(kRecordBase, 0));
  step.Clear();
  EXPECT_EQ(step.m_commandId, -1);
  EXPECT_EQ(step.m_masterPiece, 0);
  EXPECT_FALSE(step.HasEditGeometry());
  EXPECT_EQ(step.GetSizeEntryCount(), 0);
  EXPECT_EQ(step.GetRecordCount(), 0);
  // Version, counters and the edit values keep their contents.
  EXPECT_EQ(step.m_version, 200);
  EXPECT_EQ(step.m_elementCounter, 77);
  float x = 0, y = 0;
  step.GetEditOffset(&x, &y);
  EXPECT_FLOAT_EQ(x, 3);
  EXPECT_FLOAT_EQ(y, 4);
}

TEST(HistoryStep, EditGeometryGroupsOverlap) {
  CHistoryStep step;
  step.SetEditBasePoint(1, 2);
  const float quad[4] = {5, 6, 7, 8};
  step.SetEditQuad1(quad);  // values 1-4: the base point is its first two
  float x = 0, y = 0;
  step.GetEditBasePoint(&x, &y);
  EXPECT_FLOAT_EQ(x, 5);
  EXPECT_FLOAT_EQ(y, 6);
  const float third[4] = {11, 12, 13, 14};
  step.SetEditQuad3(third);
  step.SetEditOffset(9, 10);  // values 9-10, just before the third quadruple
  float out[4] = {};
  step.GetEditQuad3(out);
  EXPECT_FLOAT_EQ(out[0], 11);
  EXPECT_FLOAT_EQ(out[3], 14);
  EXPECT_TRUE(step.HasEditGeometry());
}

TEST(HistoryStep, StreamRoundTrip) {
  CHistoryStep step;
  step.m_commandId = kSizeTableCommand;
  step.m_recordedOnMaster = 0;
  step.m_masterPiece = 3;
  step.m_allSizes = 0;
  step.m_elementCounter = 120;
  step.m_layerCounter = 6;
  step.SetEditOffset(1.5f, -2.5f);
  step.AddSizeEntry("Waist", 64.5f);
  step.AddSizeEntry("", 3);
  step.AddRecord(Record(kRecordBase, 0));
  step.AddRecord(Record(12, 1));  // an unknown code: a base record
  step.AddRecord(Record(kRecordStepEnd, 2));
  step.m_version = StepVersion::kRecorded;  // the writer always writes the current one
  const std::string bytes = Written(step);
  EXPECT_EQ(step.m_version, StepVersion::kCurrent);

  CHistoryStep back;
  ASSERT_EQ(ReadStep(back, bytes), 0);
  EXPECT_EQ(back.m_readVersion, StepVersion::kCurrent);
  EXPECT_EQ(back.m_commandId, kSizeTableCommand);
  EXPECT_EQ(back.m_recordedOnMaster, 0);
  EXPECT_EQ(back.m_masterPiece, 3);
  EXPECT_EQ(back.m_allSizes, 0);
  EXPECT_EQ(back.m_elementCounter, 120);
  EXPECT_EQ(back.m_layerCounter, 6);
  ASSERT_EQ(back.GetSizeEntryCount(), 2);
  EXPECT_STREQ(back.GetSizeLabel(0), "Waist");
  EXPECT_FLOAT_EQ(back.GetSizeValue(0), 64.5f);
  EXPECT_STREQ(back.GetSizeLabel(1), "");
  ASSERT_EQ(back.GetRecordCount(), 3);
  EXPECT_EQ(back.GetRecord(1)->GetTypeCode(), 12);
  EXPECT_EQ(back.GetRecord(1)->GetArgumentIndex(), 1);
  EXPECT_TRUE(back.IsComplete());
  EXPECT_EQ(Written(back), bytes);
}

TEST(HistoryStep, OldAndPartialForms) {
  // A version 200 step of command 9999 (older files) has no size-table block.
  HistoryBytes old = StepHead(200, kSizeTableCommand);
  old.I32(1).I16(kRecordStepEnd).I16(0).I16(0).I16(kRecordStepEnd);
  CHistoryStep step;
  ASSERT_EQ(ReadStep(step, old.Bytes()), 0);
  EXPECT_EQ(step.m_readVersion, 200);
  EXPECT_EQ(step.m_version, 220);  // the member keeps its default
  EXPECT_EQ(step.GetSizeEntryCount(), 0);
  EXPECT_TRUE(step.IsComplete());

  // Edit geometry set 0: no values in the stream, and reading leaves them as they were.
  CHistoryStep kept;
  kept.SetEditOffset(7, 8);
  HistoryBytes plain = StepHead(220, 30);
  plain.I32(1).I16(kRecordBase).I16(0).I16(0).I16(kRecordBase);
  ASSERT_EQ(ReadStep(kept, plain.Bytes()), 0);
  float x = 0, y = 0;
  kept.GetEditOffset(&x, &y);
  EXPECT_FLOAT_EQ(x, 7);
  // A step without its step-end record reads, but is not complete.
  EXPECT_FALSE(kept.IsComplete());
  EXPECT_EQ(kept.GetRecordCount(), 1);
}

TEST(HistoryStep, MalformedStepsAreRefused) {
  struct Row {
    const char* name;
    HistoryBytes bytes;
    ReadErrorKind kind;
  };
  std::vector<Row> rows;
  {
    HistoryBytes b = StepHead(220, kSizeTableCommand);
    b.I16(1025);
    for (int i = 0; i < 1025; ++i) b.I16(1).Text("a").F32(1);
    rows.push_back({"1025 size entries", b.I32(0), ReadErrorKind::kOutOfRange});
  }
  {
    HistoryBytes b = StepHead(220, kSizeTableCommand);
    b.I16(1).I16(64).Raw(std::string(64, 'L')).F32(1);
    rows.push_back({"label of 64 bytes", b.I32(0), ReadErrorKind::kOutOfRange});
  }
  rows.push_back({"negative record count", StepHead(220, 5).I32(-1), ReadErrorKind::kOutOfRange});
  rows.push_back({"record count beyond the bytes", StepHead(220, 5).I32(1000), ReadErrorKind::kTruncated});
  rows.push_back({"newer step", StepHead(221, 5).I32(0), ReadErrorKind::kNewerVersion});
  rows.push_back({"edit geometry cut short", StepHead(220, 5, 1).F32(1).F32(2), ReadErrorKind::kTruncated});
  {
    HistoryBytes b = StepHead(220, 5);
    b.I32(1).I16(kRecordBase).I16(0).I16(0).I16(3);  // the record names another code
    rows.push_back({"record of another code", b, ReadErrorKind::kDamaged});
  }
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CHistoryStep step;
    CReadError error;
    EXPECT_EQ(ReadStep(step, row.bytes.Bytes(), &error), 1);
    EXPECT_EQ(error.kind, row.kind) << error.Describe();
    EXPECT_NE(std::string(error.context), "") << error.Describe();  // the step or its record is named
  }
}

TEST(HistoryStep, LastPointIndexAndPointList) {
  CHistoryStep step;
  EXPECT_EQ(step.GetPointIndexValue(), -1);
  EXPECT_EQ(step.FindLastPointListRecord(), nullptr);
  for (int16_t value : {3, 5}) {
    auto index = std::make_unique<CPointIndexRecord>();
    index->SetValue(value);
    step.AddRecord(std::move(index));
  }
  step.AddRecord(std::make_unique<CPointListRecord>());
  auto* last = new CPointListRecord();
  step.AddRecord(std::unique_ptr<CConstructionRecord>(last));
  step.AddRecord(Record(kRecordStepEnd, 0));
  EXPECT_EQ(step.GetPointIndexValue(), 5);  // searched from the end
  EXPECT_EQ(step.FindLastPointListRecord(), last);
}

TEST(HistoryStep, CopyIsDeep) {
  CHistoryStep step;
  step.m_commandId = kSizeTableCommand;
  step.m_elementCounter = 9;
  step.SetEditBasePoint(1, 2);
  step.AddSizeEntry("Hip", 90);
  step.AddRecord(Record(kRecordBase, 3));
  step.AddRecord(Record(kRecordStepEnd, 4));
  CHistoryStep copy;
  copy.CopyFrom(step);
  step.GetRecord(0)->SetArgumentIndex(8);
  step.Clear();
  EXPECT_EQ(copy.m_commandId, kSizeTableCommand);
  EXPECT_EQ(copy.m_elementCounter, 9);
  EXPECT_TRUE(copy.HasEditGeometry());
  EXPECT_STREQ(copy.GetSizeLabel(0), "Hip");
  ASSERT_EQ(copy.GetRecordCount(), 2);
  EXPECT_EQ(copy.GetRecord(0)->GetArgumentIndex(), 3);
  EXPECT_TRUE(copy.IsComplete());
  copy.RemoveRecord(1);
  EXPECT_FALSE(copy.IsComplete());
  EXPECT_FALSE(step.AddSizeEntry(std::string(64, 'x').c_str(), 1));  // a label must fit 63 bytes
}

}  // namespace
