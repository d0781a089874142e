#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "pattern/AttachedPointTable.h"
#include "pattern/Journal.h"
#include "pattern/JournalApply.h"
#include "pattern/ShapeGeom.h"
#include "pattern/SpecialElements.h"
#include "pattern/tests/RecordStream.h"

namespace {

GradeRule Rule(int32_t piece, const char* text, float amount, uint16_t mode) {
  GradeRule rule;
  rule.pieceId = piece;
  rule.code = 2;
  std::strncpy(rule.text, text, sizeof rule.text - 1);
  rule.stamp = 4;
  rule.amount = amount;
  rule.mode = mode;
  return rule;
}

// The cut-point block of a special element.
uint8_t* Cuts(CSpecialElementTable& table, int32_t number) {
  return static_cast<uint8_t*>(table.Find(number)->GetGeomDataPtr());
}

// Appends a cut point, as adding one does.
void AddCut(CSpecialElementTable& table, int32_t number, float x, float y, int32_t value, const char* name) {
  uint8_t* block = Cuts(table, number);
  const int k = RecI16(block, CutRec::kCutCount);
  RecSetF32(block, CutRec::kPositions + 8 * k, x);
  RecSetF32(block, CutRec::kPositions + 8 * k + 4, y);
  RecSetI32(block, CutRec::kValues + 4 * k, value);
  std::strncpy(reinterpret_cast<char*>(block + CutRec::kNames + CutRec::kNameRoom * k), name, CutRec::kNameRoom - 1);
  RecSetI16(block, CutRec::kCutCount, static_cast<int16_t>(k + 1));
}

constexpr int32_t kFirstSpecial = kSpecialNumberTop - 1;

// The point, attached-point, special-element, grading-rule and element-rule tables
// of a small pattern: piece 1 with points 1 to 3, two attached points (the second
// with positions in pieces 1 and 2), two special elements (the first with three
// cut points), two grade points with rules of both kinds, two element rules.
struct Tables {
  Tables() {
    const int32_t pieces[] = {1, 2};
    points.SetSavePieces(2, pieces);
    grades.SetSavePieces(2, pieces);
    attached.SetSavePieces(2, pieces);
    for (int n = 1; n <= 3; ++n) points.AddPoint(1, n == 3 ? 2 : 1, n, 1.5f * n, -2.0f * n);
    points.RaiseHighestNumber(1, 3);
    points.AttachObject(1, 1, 10);
    points.AttachObject(1, 1, 11);
    points.AttachObject(1, 3, 12);
    points.AddPoint(2, 1, 1, 4, 4);
    points.RaiseHighestNumber(2, 1);
    attached.Add(1, 10, 0.5f, 0.5f);
    const int32_t id = attached.Add(1, 11, 1.5f, 2.5f);
    attached.SetPosition(2, id, 3.5f, 4.5f);
    const float chain[] = {0, 0, 10, 0, 10, 10};
    specials.Add(1, chain, 3);
    specials.Add(0, chain, 2);
    AddCut(specials, kFirstSpecial, 2, 0, 1, "D1");
    AddCut(specials, kFirstSpecial, 5, 0, -3, "front");
    AddCut(specials, kFirstSpecial, 10, 4, 2, "D2");
    grades.AddEntry(1);
    grades.AddEntry(3);
    std::vector<GradeRule> first = {Rule(1, "dx", 0.5f, 0), Rule(1, "dy", -1.25f, 1)};
    grades.GetAt(1)->SetRules(0, std::move(first));
    grades.GetAt(1)->SetRules(1, {Rule(2, "size", 2.0f, 2)});
    grades.GetAt(2)->SetRules(1, {Rule(1, "s", 0.75f, 3), Rule(2, "t", 3.0f, 0)});
    grades.SetChangeCounter(4);
    grades.GetValueTable(0).Reset(2, 1, 8, 8);
    grades.GetValueTable(0).SetCell(1, 1, 2.5f);
    uint8_t data[kElementRuleDataSize] = {1, 2, 3};
    rules.Set(10, data, 1, 2, 7, -1, -1);
    rules.Set(12, nullptr, 3, 1, 0, 5, 6);
  }

  // Everything the tables store, and the change counter (which a file keeps only
  // in the rules' stamps), as bytes.
  std::string Bytes() const {
    return WriteRecord(dir, [this](CFileStream& out) {
             return points.Write(out) || attached.Write(out) || specials.Write(out) || grades.Write(out) ||
                            rules.Write(out)
                        ? 1
                        : 0;
           }) +
           I32(grades.GetChangeCounter());
  }

  int Apply(CJournalRecord& record, bool forward) {
    const int code = record.m_code;
    if (code >= 12 && code <= 15) return ApplyAttachedPointRecord(attached, record, forward);
    if (code < 100) return ApplyPointRecord(points, record, forward);
    if (code < 120) return ApplySpecialElementRecord(specials, record, forward);
    if (code < 130) return ApplyGradeRecord(grades, record, forward);
    return ApplyElementRuleRecord(rules, record, forward);
  }

  TempFolder dir;
  CPointTable points;
  CAttachedPointTable attached;
  CSpecialElementTable specials;
  CGradeRuleTable grades;
  CElementRuleTable rules;
};

// "" when the two byte strings are equal, else where they first differ.
std::string Difference(const std::string& a, const std::string& b) {
  if (a == b) return "";
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + ", first difference at " +
         std::to_string(i);
}

// A change as the editing operations make it: it changes the tables and returns
// the record they journal.
using Change = std::function<std::unique_ptr<CJournalRecord>(Tables&)>;

}  // namespace

// Every handler of the tables: undo (backward) gives the bytes from before the
// change, redo (forward) those after it, and the record keeps working both ways.
TEST(JournalApply, TableCodesUndoAndRedoExactly) {
  struct Row {
    const char* name;
    Change change;
    std::function<void(Tables&)> before = nullptr;  // the state the change starts from
  };
  static const Row rows[] = {
      {"1 point added",
       [](Tables& t) {
         t.points.RaiseHighestNumber(1, 4);
         t.points.AddPoint(1, 1, 4, 9, 9);
         auto r = std::make_unique<CJournalRecordOp1>();
         r->m_number = 4;
         r->m_pieceId = 1;
         return r;
       }},
      {"2 point removed",
       [](Tables& t) {
         auto r = std::make_unique<CJournalRecordOp2>();
         r->m_point = t.points.RemovePoint(1, 3);
         r->m_number = 3;
         r->m_pieceId = 1;
         return r;
       }},
      {"3 point moved",
       [](Tables& t) {
         auto r = std::make_unique<CJournalRecordOp3>();
         r->m_number = 2;
         r->m_pieceId = 1;
         t.points.GetPointCoords(1, 2, &r->m_x, &r->m_y);
         t.points.SetPointCoords(1, 2, 40, 41);
         return r;
       }},
      {"8 element attached",
       [](Tables& t) {
         t.points.AttachObject(1, 2, 20);
         auto r = std::make_unique<CJournalRecordOp8>();
         r->m_element = 20;
         r->m_number = 2;
         r->m_pieceId = 1;
         return r;
       }},
      {"9 element detached",
       [](Tables& t) {
         t.points.DetachObject(1, 1, 11);
         auto r = std::make_unique<CJournalRecordOp9>();
         r->m_element = 11;
         r->m_number = 1;
         r->m_pieceId = 1;
         return r;
       }},
      {"12 attached point added",
       [](Tables& t) {
         auto r = std::make_unique<CJournalRecordOp12>();
         r->m_pointId = t.attached.Add(2, 12, 7, 7);
         return r;
       }},
      {"13 attached point removed",
       [](Tables& t) {
         auto r = std::make_unique<CJournalRecordOp13>();
         r->m_pointId = kAttachedPointIdTop - 2;
         r->m_point = t.attached.Remove(r->m_pointId);
         return r;
       }},
      {"14 attached point placed in a piece",
       [](Tables& t) {
         auto r = std::make_unique<CJournalRecordOp14>();
         r->m_pointId = kAttachedPointIdTop - 1;
         r->m_pieceId = 2;
         t.attached.SetPosition(2, r->m_pointId, 6, 6);
         return r;
       }},
      {"15 attached point moved in a piece",
       [](Tables& t) {
         auto r = std::make_unique<CJournalRecordOp15>();
         r->m_pointId = kAttachedPointIdTop - 2;
         r->m_pieceId = 2;
         int32_t element = 0;
         t.attached.GetPosition(2, r->m_pointId, &r->m_x, &r->m_y, &element);
         t.attached.SetPosition(2, r->m_pointId, -1, -2);
         return r;
       }},
      {"16 point layer",
       [](Tables& t) {
         t.points.SetPointLayer(1, 2, 5);
         auto r = std::make_unique<CJournalRecordOp16>();
         r->m_number = 2;
         r->m_pieceId = 1;
         r->m_oldLayer = 1;
         r->m_newLayer = 5;
         return r;
       }},
      {"111 special element added",
       [](Tables& t) {
         const float chain[] = {1, 1, 2, 2};
         auto r = std::make_unique<CJournalRecordOp111>();
         r->m_number = t.specials.Add(3, chain, 2);
         return r;
       }},
      {"113 special element removed",
       [](Tables& t) {
         auto r = std::make_unique<CJournalRecordOp113>();
         r->m_number = kFirstSpecial - 1;
         r->m_element = t.specials.Remove(r->m_number);
         return r;
       }},
      {"112 special element's chain replaced",
       [](Tables& t) {
         auto r = std::make_unique<CJournalRecordOp112>();
         r->m_number = kFirstSpecial;
         CPieceElement* element = t.specials.Find(kFirstSpecial);
         int16_t type = 0;
         float* points = nullptr;
         void* block = nullptr;
         element->CopyPoints(&type, &points, &block);
         r->m_count = RecI16(static_cast<uint8_t*>(block), CutRec::kChainCount);
         std::memcpy(r->m_points, points, sizeof r->m_points);
         RecSetI16(static_cast<uint8_t*>(block), CutRec::kChainCount, 4);
         const float chain[] = {0, 0, 5, 0, 5, 5, 0, 5};
         element->SetGeometry(kGeomMarkChain, chain, block);
         FreeMem(points);
         FreeMem(block);
         return r;
       }},
      {"114 cut point added",
       [](Tables& t) {
         auto r = std::make_unique<CJournalRecordOp114>();
         r->m_number = kFirstSpecial;
         r->m_position = 4;
         AddCut(t.specials, kFirstSpecial, 10, 9, 7, "D7");
         return r;
       }},
      {"115 cut point renamed",
       [](Tables& t) {
         auto r = std::make_unique<CJournalRecordOp115>();
         r->m_number = kFirstSpecial;
         r->m_position = 2;
         uint8_t* block = Cuts(t.specials, kFirstSpecial);
         r->m_value = RecI32(block, CutRec::kValues + 4);
         std::memcpy(r->m_name, block + CutRec::kNames + CutRec::kNameRoom, CutRec::kNameRoom);
         RecSetI32(block, CutRec::kValues + 4, 5);
         std::memcpy(block + CutRec::kNames + CutRec::kNameRoom, "D5\0\0\0\0", 6);
         return r;
       }},
      {"116 first cut point removed",
       [](Tables& t) {
         auto r = std::make_unique<CJournalRecordOp116>();
         r->m_number = kFirstSpecial;
         r->m_position = 1;
         // as removing it does: the record keeps it, the others move up
         uint8_t* block = Cuts(t.specials, kFirstSpecial);
         r->m_cut.x = RecF32(block, CutRec::kPositions);
         r->m_cut.y = RecF32(block, CutRec::kPositions + 4);
         r->m_cut.value = RecI32(block, CutRec::kValues);
         std::memcpy(r->m_cut.name, block + CutRec::kNames, CutRec::kNameRoom);
         for (int k = 0; k < 2; ++k) {
           std::memcpy(block + CutRec::kPositions + 8 * k, block + CutRec::kPositions + 8 * (k + 1), 8);
           std::memcpy(block + CutRec::kValues + 4 * k, block + CutRec::kValues + 4 * (k + 1), 4);
           std::memcpy(block + CutRec::kNames + CutRec::kNameRoom * k,
                       block + CutRec::kNames + CutRec::kNameRoom * (k + 1), CutRec::kNameRoom);
         }
         std::memset(block + CutRec::kPositions + 16, 0, 8);
         std::memset(block + CutRec::kValues + 8, 0, 4);
         std::memset(block + CutRec::kNames + CutRec::kNameRoom * 2, 0, CutRec::kNameRoom);
         RecSetI16(block, CutRec::kCutCount, 2);
         return r;
       }},
      {"117 cut point moved",
       [](Tables& t) {
         auto r = std::make_unique<CJournalRecordOp117>();
         r->m_number = kFirstSpecial;
         r->m_position = 3;
         uint8_t* block = Cuts(t.specials, kFirstSpecial);
         r->m_x = RecF32(block, CutRec::kPositions + 16);
         r->m_y = RecF32(block, CutRec::kPositions + 20);
         RecSetF32(block, CutRec::kPositions + 16, 10);
         RecSetF32(block, CutRec::kPositions + 20, 6);
         return r;
       }},
      {"121 grade point added",
       [](Tables& t) {
         t.grades.AddEntry(2);
         return std::make_unique<CJournalRecordOp121>();
       }},
      {"122 grade point removed",
       [](Tables& t) {
         auto r = std::make_unique<CJournalRecordOp122>();
         r->m_entry = t.grades.RemoveLastIfEmpty();
         return r;
       },
       [](Tables& t) { t.grades.AddEntry(2); }},
      {"123 rule appended",
       [](Tables& t) {
         auto r = std::make_unique<CJournalRecordOp123>();
         r->m_pieceId = 2;
         r->m_index = 2;
         r->m_kind = 1;
         t.grades.GetAt(2)->AddRule(1, 2, 5, "new", 5);
         return r;
       }},
      {"124 rules replaced",
       [](Tables& t) {
         auto r = std::make_unique<CJournalRecordOp124>();
         r->m_index = 1;
         r->m_kind = 0;
         t.grades.GetAt(1)->CopyRules(0, r->m_rules);
         const GradeRule replacement = Rule(2, "r", 9, 0);
         t.grades.GetAt(1)->ReplaceRules(0, &replacement, 1);
         return r;
       }},
      {"125 amount applied",
       [](Tables& t) {
         auto r = std::make_unique<CJournalRecordOp125>();
         r->m_index = 1;
         r->m_value = 3;
         r->m_amount = 0.1f;
         r->m_mode = 3;
         t.grades.GetAt(1)->ApplyAmount(0.1f, 3);
         return r;
       }},
      {"126 rules taken out",
       [](Tables& t) {
         auto r = std::make_unique<CJournalRecordOp126>();
         r->m_index = 2;
         r->m_kind = 1;
         t.grades.GetAt(2)->TakeRules(1, r->m_rules);
         return r;
       }},
      {"127 every grade point's rules taken out",
       [](Tables& t) {
         auto r = std::make_unique<CJournalRecordOp127>();
         r->m_kind = 1;
         for (int i = 1; i <= t.grades.GetCount(); ++i) {
           r->m_rules.emplace_back();
           t.grades.GetAt(i)->TakeRules(1, r->m_rules.back());
         }
         return r;
       }},
      {"128 change counter",
       [](Tables& t) {
         auto r = std::make_unique<CJournalRecordOp128>();
         r->m_counter = t.grades.GetChangeCounter();
         t.grades.SetChangeCounter(9);
         return r;
       }},
      {"129 key changed",
       [](Tables& t) {
         auto r = std::make_unique<CJournalRecordOp129>();
         r->m_index = 2;
         r->m_oldKey = 3;
         r->m_newKey = 8;
         t.grades.SetKey(2, 8);
         return r;
       }},
      {"131 element rule added",
       [](Tables& t) {
         t.rules.Set(14, nullptr, 2, 2, 1, -1, -1);
         auto r = std::make_unique<CJournalRecordOp131>();
         r->m_key = 14;
         return r;
       }},
      {"132 element rule replaced",
       [](Tables& t) {
         auto r = std::make_unique<CJournalRecordOp132>();
         const CElementRule* old = t.rules.Find(10);
         r->m_key = 10;
         r->m_ruleKind = old->m_ruleKind;
         r->m_side = old->m_side;
         r->m_value = old->m_value;
         r->m_values[0] = old->m_values[0];
         r->m_values[1] = old->m_values[1];
         std::memcpy(r->m_data, old->m_data, sizeof r->m_data);
         uint8_t data[kElementRuleDataSize] = {9};
         t.rules.Set(10, data, 3, 1, 2, 8, 9);
         return r;
       }},
      {"133 element rule removed",
       [](Tables& t) {
         auto r = std::make_unique<CJournalRecordOp133>();
         r->m_key = 12;
         r->m_rule = t.rules.Remove(12);
         return r;
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Tables t;
    if (row.before) row.before(t);
    const std::string before = t.Bytes();
    std::unique_ptr<CJournalRecord> record = row.change(t);
    const std::string after = t.Bytes();
    ASSERT_NE(before, after) << "the change changes the tables";
    for (int round = 0; round < 2; ++round) {
      EXPECT_EQ(t.Apply(*record, false), kJournalApplied);
      EXPECT_EQ(Difference(t.Bytes(), before), "");
      EXPECT_EQ(t.Apply(*record, true), kJournalApplied);
      EXPECT_EQ(Difference(t.Bytes(), after), "");
    }
  }
}

// Applying a record whose target is gone answers 1 and changes nothing, and an
// object the record holds is never dropped.
TEST(JournalApply, MissingTargetsChangeNothing) {
  Tables t;
  for (int k = 0; k < 20; ++k) AddCut(t.specials, kFirstSpecial - 1, 1, 1, k, "full");
  const std::string before = t.Bytes();
  auto missingPoint = std::make_unique<CJournalRecordOp3>();
  missingPoint->m_number = 7;
  missingPoint->m_pieceId = 1;
  auto wrongPiece = std::make_unique<CJournalRecordOp1>();
  wrongPiece->m_pieceId = 5;
  wrongPiece->m_point = std::make_unique<CNumberedPoint>();
  wrongPiece->m_point->m_number = 2;
  auto takenNumber = std::make_unique<CJournalRecordOp2>();  // point 2 exists again
  takenNumber->m_pieceId = 1;
  takenNumber->m_point = std::make_unique<CNumberedPoint>();
  takenNumber->m_point->m_number = 2;
  auto layerOfMissing = std::make_unique<CJournalRecordOp16>();
  layerOfMissing->m_pieceId = 1;
  layerOfMissing->m_number = 9;
  auto attachMissing = std::make_unique<CJournalRecordOp8>();
  attachMissing->m_pieceId = 1;
  attachMissing->m_number = 9;
  auto positionTwice = std::make_unique<CJournalRecordOp14>();  // it has one in piece 1
  positionTwice->m_pointId = kAttachedPointIdTop - 1;
  positionTwice->m_pieceId = 1;
  positionTwice->m_position = std::make_unique<AttachedPosition>();
  positionTwice->m_position->pieceId = 1;
  auto idInUse = std::make_unique<CJournalRecordOp13>();
  idInUse->m_point = std::make_unique<CAttachedPoint>(kAttachedPointIdTop - 1, 10);
  auto noPosition = std::make_unique<CJournalRecordOp15>();
  noPosition->m_pointId = kAttachedPointIdTop - 1;
  noPosition->m_pieceId = 2;
  auto specialTwice = std::make_unique<CJournalRecordOp113>();
  specialTwice->m_element = std::make_unique<CPieceElement>();
  specialTwice->m_element->m_elementNumber = kFirstSpecial;
  auto cutAt0 = std::make_unique<CJournalRecordOp114>();
  cutAt0->m_number = kFirstSpecial;
  cutAt0->m_position = 0;
  auto cutAt21 = std::make_unique<CJournalRecordOp116>();
  cutAt21->m_number = kFirstSpecial;
  cutAt21->m_position = 21;
  auto cutBeyondCount = std::make_unique<CJournalRecordOp116>();  // three cut points
  cutBeyondCount->m_number = kFirstSpecial;
  cutBeyondCount->m_position = 4;
  auto cutIntoFull = std::make_unique<CJournalRecordOp114>();
  cutIntoFull->m_number = kFirstSpecial - 1;
  cutIntoFull->m_position = 21;
  auto cutOfMissing = std::make_unique<CJournalRecordOp117>();
  cutOfMissing->m_number = 5;
  cutOfMissing->m_position = 1;
  auto chainTooLong = std::make_unique<CJournalRecordOp112>();
  chainTooLong->m_number = kFirstSpecial;
  chainTooLong->m_count = 21;
  auto ruleOfMissing = std::make_unique<CJournalRecordOp124>();
  ruleOfMissing->m_index = 3;
  auto otherKind = std::make_unique<CJournalRecordOp124>();
  otherKind->m_index = 1;
  otherKind->m_kind = 2;
  auto noRuleToTake = std::make_unique<CJournalRecordOp123>();
  noRuleToTake->m_index = 2;
  noRuleToTake->m_kind = 0;
  auto entryWithRules = std::make_unique<CJournalRecordOp121>();  // the last one has rules
  auto keyOutOfRange = std::make_unique<CJournalRecordOp129>();
  keyOutOfRange->m_index = 0;
  auto ruleTwice = std::make_unique<CJournalRecordOp131>();  // element 10 has a rule
  ruleTwice->m_key = 10;
  ruleTwice->m_rule = std::make_unique<CElementRule>();
  ruleTwice->m_rule->m_key = 10;
  auto noSuchRule = std::make_unique<CJournalRecordOp132>();
  noSuchRule->m_key = 99;
  auto wrongClass = std::make_unique<CJournalRecord>(3);

  struct Row {
    const char* name;
    CJournalRecord* record;
    bool forward;
  };
  const Row rows[] = {
      {"3 on a missing point", missingPoint.get(), true},
      {"1 into a piece without points", wrongPiece.get(), true},
      {"2 back onto a number in use", takenNumber.get(), false},
      {"16 on a missing point", layerOfMissing.get(), true},
      {"8 on a missing point", attachMissing.get(), true},
      {"14 onto a piece that has a position", positionTwice.get(), true},
      {"13 back onto an id in use", idInUse.get(), false},
      {"15 in a piece without a position", noPosition.get(), true},
      {"113 back onto a number in use", specialTwice.get(), false},
      {"114 at position 0", cutAt0.get(), true},
      {"116 at position 21", cutAt21.get(), false},
      {"116 beyond the cut points", cutBeyondCount.get(), true},
      {"114 into twenty cut points", cutIntoFull.get(), true},
      {"117 of a missing special element", cutOfMissing.get(), true},
      {"112 with 21 points", chainTooLong.get(), true},
      {"124 on a missing grade point", ruleOfMissing.get(), true},
      {"124 of another kind", otherKind.get(), false},
      {"123 with no rule to take back", noRuleToTake.get(), false},
      {"121 backward on a grade point with rules", entryWithRules.get(), false},
      {"129 at position 0", keyOutOfRange.get(), true},
      {"131 onto an element with a rule", ruleTwice.get(), true},
      {"132 of an element without a rule", noSuchRule.get(), true},
      {"a bare record with code 3", wrongClass.get(), true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(t.Apply(*row.record, row.forward), kJournalMissing);
    EXPECT_EQ(Difference(t.Bytes(), before), "");
  }
  EXPECT_NE(wrongPiece->m_point, nullptr) << "the point stays with the record";
  EXPECT_NE(takenNumber->m_point, nullptr);
  EXPECT_NE(ruleTwice->m_rule, nullptr);
  EXPECT_NE(positionTwice->m_position, nullptr);
  EXPECT_NE(idInUse->m_point, nullptr);
  EXPECT_NE(specialTwice->m_element, nullptr);
}

// The amount applied to a grade point, for every record mode, is taken back
// exactly, rule modes 0 to 5 included.
TEST(JournalApply, AmountUndoRestoresEveryMode) {
  for (uint16_t recordMode : {0, 1, 2, 3, 4}) {
    SCOPED_TRACE(recordMode);
    Tables t;
    std::vector<GradeRule> rules;
    for (uint16_t mode = 0; mode < 6; ++mode) rules.push_back(Rule(1, "m", 0.25f * mode, mode));
    t.grades.GetAt(2)->SetRules(0, std::vector<GradeRule>(rules));
    const std::string before = t.Bytes();
    CJournalRecordOp125 record;
    record.m_index = 2;
    record.m_amount = 1.5f;
    record.m_mode = recordMode;
    ASSERT_EQ(t.Apply(record, true), kJournalApplied);
    float amount = 0;
    uint16_t mode = 0;
    t.grades.GetAt(2)->GetAmount(0, 2, &amount, &mode);  // the mode-1 rule
    EXPECT_FLOAT_EQ(amount, 0.25f - 1.5f);
    EXPECT_EQ(mode, 1 ^ recordMode);
    CJournalRecordOp125 fresh;  // a record never applied: the arithmetic inverse
    fresh.m_index = 2;
    fresh.m_amount = 1.5f;
    fresh.m_mode = recordMode;
    ASSERT_EQ(t.Apply(fresh, false), kJournalApplied);
    EXPECT_EQ(Difference(t.Bytes(), before), "");
  }
}
