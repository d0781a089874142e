// Construction records: the base part of the stream, record texts, the factory by
// type code, copies and the base evaluation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ByteSpan.h"
#include "formula/ConstructionRecord.h"

namespace {

// Little-endian bytes for hand-built streams.
struct Bytes {
  std::vector<uint8_t> b;
  Bytes& I16(int16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8));
    return *this;
  }
  Bytes& I32(int32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    return *this;
  }
  Bytes& Raw(const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
};

std::vector<uint8_t> WriteEntry(const CConstructionRecord& r) {
  CByteWriter w;
  EXPECT_EQ(WriteConstructionRecord(w, r), 0);
  return w.TakeBytes();
}

TEST(ConstructionRecordTest, UnknownTypeReadsAsBaseAndEvaluatesToEmptyWithFlags) {
  for (int16_t code : {int16_t{0}, int16_t{12}, int16_t{-3}, int16_t{999}}) {
    SCOPED_TRACE(code);
    const std::vector<uint8_t> in = Bytes().I16(code).I16(0x1234).I16(3).I16(code).b;
    CByteReader reader(in);
    std::unique_ptr<CConstructionRecord> r = ReadConstructionRecord(reader, 220);
    ASSERT_NE(r, nullptr) << reader.Error().Describe();
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_TRUE(r->IsKindOf(RUNTIME_CLASS(CConstructionRecord)));
    EXPECT_EQ(r->GetTypeCode(), code);
    EXPECT_EQ(r->GetArgumentIndex(), 3);
    EXPECT_EQ(r->GetResultFlags(), 0x1234);
    const CGeoRef e = r->Evaluate(nullptr);
    EXPECT_TRUE(e.IsEmpty());
    EXPECT_EQ(e.GetFlags(), 0x1234);
    // Written again, the same bytes.
    EXPECT_EQ(WriteEntry(*r), in);
  }
}

TEST(ConstructionRecordTest, EvaluateHandsOutTheHeldResultOnce) {
  std::unique_ptr<CConstructionRecord> r = CreateConstructionRecord(0);
  CGeoRef input = CGeometryEngine::MakeRef(1, 0, 1, 17);
  input.SetFlags(0x40);
  r->Capture(nullptr, input, 2);
  EXPECT_EQ(r->GetArgumentIndex(), 2);
  EXPECT_EQ(r->GetResultFlags(), 0);  // the base capture keeps no flags
  r->SetFlags(input);
  r->SetResult(CGeometryEngine::MakeRef(59, 0, 2, 40));
  const CGeoRef first = r->Evaluate(nullptr);
  EXPECT_EQ(first.GetKind(), 59);
  EXPECT_EQ(first.GetPoolIndex(), 40);
  EXPECT_EQ(first.GetFlags(), 0x40);
  // The member was cleared: a second evaluation gives only the flags.
  const CGeoRef second = r->Evaluate(nullptr);
  EXPECT_TRUE(second.IsEmpty());
  EXPECT_EQ(second.GetFlags(), 0x40);
}

TEST(ConstructionRecordTest, CloneCopiesBaseFieldsAndClearZeroesThem) {
  std::unique_ptr<CConstructionRecord> r = CreateConstructionRecord(12);
  r->SetArgumentIndex(5);
  CGeoRef flagged;
  flagged.SetFlags(7);
  r->SetFlags(flagged);
  const float context[6] = {1, 2, 3, 4, 5, 6};
  r->SetFormulaContext(context);
  r->SetResult(CGeometryEngine::MakeRef(1, 0, 1, 9));
  std::unique_ptr<CConstructionRecord> c = r->Clone();
  EXPECT_EQ(c->GetTypeCode(), 12);
  EXPECT_EQ(c->GetArgumentIndex(), 5);
  EXPECT_EQ(c->GetResultFlags(), 7);
  EXPECT_EQ(c->GetFormulaContext()[5], 6);
  EXPECT_TRUE(c->GetResult().IsEqual(r->GetResult()));
  c->Clear();
  EXPECT_EQ(c->GetTypeCode(), 0);
  EXPECT_EQ(c->GetArgumentIndex(), 0);
  EXPECT_EQ(c->GetResultFlags(), 0);
  EXPECT_EQ(c->GetFormulaContext()[0], 0);
  EXPECT_TRUE(c->GetResult().IsEmpty());
  // The original is untouched by the copy's clear.
  EXPECT_EQ(r->GetArgumentIndex(), 5);
}

TEST(ConstructionRecordTest, RecordTextsRoundTripAndBadOnesAreRefused) {
  struct Row {
    const char* name;
    std::vector<uint8_t> bytes;
    bool ok;
    CRecordText text;
    ReadErrorKind kind;
  };
  const std::string longest(CConstructionRecord::kMaxTextLength, 'a');
  const Row rows[] = {
      {"present", Bytes().I32(3).Raw("END").b, true, std::string("END"), ReadErrorKind::kNone},
      {"zero length is absent", Bytes().I32(0).b, true, std::nullopt, ReadErrorKind::kNone},
      {"negative length is absent", Bytes().I32(-5).b, true, std::nullopt, ReadErrorKind::kNone},
      {"longest", Bytes().I32(CConstructionRecord::kMaxTextLength).Raw(longest).b, true, longest,
       ReadErrorKind::kNone},
      {"one too long", Bytes().I32(CConstructionRecord::kMaxTextLength + 1).Raw(longest + "a").b, false,
       std::nullopt, ReadErrorKind::kOutOfRange},
      {"huge length", Bytes().I32(0x7fffffff).b, false, std::nullopt, ReadErrorKind::kOutOfRange},
      {"shorter than stored", Bytes().I32(5).Raw("AB").b, false, std::nullopt, ReadErrorKind::kTruncated},
      {"zero inside", Bytes().I32(4).Raw(std::string("AB\0C", 4)).b, false, std::nullopt,
       ReadErrorKind::kDamaged},
      {"length cut", Bytes().I16(3).b, false, std::nullopt, ReadErrorKind::kTruncated},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CByteReader reader(row.bytes);
    CRecordText text = std::string("old");
    EXPECT_EQ(ReadRecordText(reader, text, "point text"), row.ok);
    EXPECT_EQ(reader.Error().kind, row.kind) << reader.Error().Describe();
    if (!row.ok) continue;
    EXPECT_EQ(text, row.text);
    CByteWriter w;
    WriteRecordText(w, text);
    // Absent texts come back as length 0, whatever length they were read from.
    const std::vector<uint8_t> again = w.TakeBytes();
    if (text) EXPECT_EQ(again, row.bytes);
    else EXPECT_EQ(again, Bytes().I32(0).b);
  }
  // An over-long text in memory is written cut to what the reader takes.
  CByteWriter w;
  WriteRecordText(w, longest + "bcd");
  CByteReader back(w.Bytes());
  CRecordText text;
  ASSERT_TRUE(ReadRecordText(back, text, "text"));
  EXPECT_EQ(text, longest);
}

TEST(ConstructionRecordTest, BadRecordEntriesAreRefusedWithTheField) {
  struct Row {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* field;
  } rows[] = {
      {"no type", Bytes().b, "record type"},
      {"base part cut", Bytes().I16(0).I16(0).I16(1).b, "record type code"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CByteReader reader(row.bytes);
    EXPECT_EQ(ReadConstructionRecord(reader, 220), nullptr);
    EXPECT_EQ(reader.Error().kind, ReadErrorKind::kTruncated);
    EXPECT_STREQ(reader.Error().field, row.field);
  }
}

}  // namespace
