// Journal handlers of the point, attached-point, special-element, grading-rule and
// element-rule tables.
#include <cstring>
#include <utility>

#include "pattern/AttachedPointTable.h"
#include "pattern/Journal.h"
#include "pattern/JournalApply.h"
#include "pattern/PatternData.h"
#include "pattern/ShapeGeom.h"
#include "pattern/SpecialElements.h"

namespace {

// ---- points

int TakePoint(CPointTable& points, CJournalPointRecord& rec) {
  if (rec.m_point) return kJournalMissing;  // the record still holds one: keep both
  std::unique_ptr<CNumberedPoint> point = points.RemovePoint(rec.m_pieceId, rec.m_number, &rec.m_position);
  if (!point) return kJournalMissing;
  rec.m_point = std::move(point);
  const CPiecePoints* piece = points.FindPiece(rec.m_pieceId);
  if (rec.m_madePiece && piece != nullptr && piece->GetCount() == 0) rec.m_piece = points.RemovePiece(rec.m_pieceId);
  return kJournalApplied;
}

int PutPoint(CPointTable& points, CJournalPointRecord& rec) {
  // The record the point was first put in comes back with it, its highest number too.
  if (rec.m_piece && points.FindPiece(rec.m_pieceId) == nullptr) points.SwapPiece(rec.m_pieceId, rec.m_piece);
  rec.m_piece.reset();
  CPiecePoints* piece = points.FindPiece(rec.m_pieceId);
  // A number taken meanwhile would be doubled: the point stays in the record.
  if (!rec.m_point || !piece || piece->Find(rec.m_point->m_number)) return kJournalMissing;
  points.InsertPoint(rec.m_pieceId, std::move(rec.m_point), rec.m_position);
  return kJournalApplied;
}

int ExchangeCoords(CPointTable& points, CJournalRecordOp3& rec) {
  float x = 0, y = 0;
  if (points.GetPointCoords(rec.m_pieceId, rec.m_number, &x, &y) != 0) return kJournalMissing;
  points.SetPointCoords(rec.m_pieceId, rec.m_number, rec.m_x, rec.m_y);
  rec.m_x = x;
  rec.m_y = y;
  return kJournalApplied;
}

int AttachElement(CPointTable& points, CPointElementRecord& rec, bool attach) {
  const int r = attach ? points.AttachObject(rec.m_pieceId, rec.m_number, rec.m_element, rec.m_position)
                       : points.DetachObject(rec.m_pieceId, rec.m_number, rec.m_element, &rec.m_position);
  return r < 0 ? kJournalMissing : kJournalApplied;
}

int SetLayer(CPointTable& points, const CJournalRecordOp16& rec, bool forward) {
  if (points.GetPointLayer(rec.m_pieceId, rec.m_number) < 0) return kJournalMissing;
  points.SetPointLayer(rec.m_pieceId, rec.m_number, forward ? rec.m_newLayer : rec.m_oldLayer);
  return kJournalApplied;
}

// ---- attached points

int TakeAttachedPoint(CAttachedPointTable& table, CAttachedPointRecord& rec) {
  if (rec.m_point) return kJournalMissing;
  rec.m_point = table.Remove(rec.m_pointId, &rec.m_position);
  return rec.m_point ? kJournalApplied : kJournalMissing;
}

int PutAttachedPoint(CAttachedPointTable& table, CAttachedPointRecord& rec) {
  if (!rec.m_point || table.Exists(rec.m_point->id)) return kJournalMissing;
  table.Insert(std::move(rec.m_point), rec.m_position);
  return kJournalApplied;
}

int TakePosition(CAttachedPointTable& table, CJournalRecordOp14& rec) {
  if (rec.m_position) return kJournalMissing;
  rec.m_position = table.RemovePosition(rec.m_pieceId, rec.m_pointId);
  return rec.m_position ? kJournalApplied : kJournalMissing;
}

int PutPosition(CAttachedPointTable& table, CJournalRecordOp14& rec) {
  const CAttachedPoint* point = table.Find(rec.m_pointId);
  // One position per piece: a position made meanwhile keeps this one in the record.
  if (!rec.m_position || !point || point->FindPosition(rec.m_position->pieceId) >= 0) return kJournalMissing;
  table.AddPosition(rec.m_pointId, std::move(rec.m_position));
  return kJournalApplied;
}

int ExchangePosition(CAttachedPointTable& table, CJournalRecordOp15& rec) {
  float x = 0, y = 0;
  int32_t element = 0;
  if (table.GetPosition(rec.m_pieceId, rec.m_pointId, &x, &y, &element) != 0) return kJournalMissing;
  table.SetPosition(rec.m_pieceId, rec.m_pointId, rec.m_x, rec.m_y);
  rec.m_x = x;
  rec.m_y = y;
  return kJournalApplied;
}

// ---- special elements

int TakeSpecialElement(CSpecialElementTable& table, CSpecialElementRecord& rec) {
  if (rec.m_element) return kJournalMissing;
  rec.m_element = table.Remove(rec.m_number, &rec.m_position);
  return rec.m_element ? kJournalApplied : kJournalMissing;
}

int PutSpecialElement(CSpecialElementTable& table, CSpecialElementRecord& rec) {
  if (!rec.m_element || table.Find(rec.m_element->m_elementNumber)) return kJournalMissing;
  table.Insert(rec.m_position, std::move(rec.m_element));
  return kJournalApplied;
}

int ExchangeChain(CSpecialElementTable& table, CJournalRecordOp112& rec) {
  CPieceElement* element = table.Find(rec.m_number);
  if (!element || rec.m_count < 0 || static_cast<size_t>(rec.m_count) > CutRec::kMaxPoints) return kJournalMissing;
  int16_t type = 0;
  HeapBlock<float> points;
  HeapBlock<void> second;
  int result = kJournalMissing;
  if (element->CopyPoints(&type, points.out(), second.out()) == 0 && type == kGeomMarkChain && points && second) {
    uint8_t* block = static_cast<uint8_t*>(second.get());
    const int16_t count = RecI16(block, CutRec::kChainCount);
    RecSetI16(block, CutRec::kChainCount, rec.m_count);
    if (element->SetGeometry(kGeomMarkChain, rec.m_points, block) == 0) {
      rec.m_count = count;
      std::memcpy(rec.m_points, points.get(), sizeof rec.m_points);
      element->UpdateBounds();
      element->m_cacheCurrent = 0;
      result = kJournalApplied;
    }
  }
  return result;
}

// The cut-point block of a special element, null when it has none.
uint8_t* CutBlock(CSpecialElementTable& table, int32_t number) {
  CPieceElement* element = table.Find(number);
  if (!element || element->GetType() != kGeomMarkChain) return nullptr;
  element->m_cacheCurrent = 0;
  return static_cast<uint8_t*>(element->GetGeomDataPtr());
}

// Cut point k (0-based) of a block, and writing one.
SpecialCutPoint CutAt(const uint8_t* block, int k) {
  SpecialCutPoint cut;
  cut.x = RecF32(block, CutRec::kPositions + 8 * k);
  cut.y = RecF32(block, CutRec::kPositions + 8 * k + 4);
  cut.value = RecI32(block, CutRec::kValues + 4 * k);
  std::memcpy(cut.name, block + CutRec::kNames + CutRec::kNameRoom * k, CutRec::kNameRoom);
  return cut;
}

void SetCutAt(uint8_t* block, int k, const SpecialCutPoint& cut) {
  RecSetF32(block, CutRec::kPositions + 8 * k, cut.x);
  RecSetF32(block, CutRec::kPositions + 8 * k + 4, cut.y);
  RecSetI32(block, CutRec::kValues + 4 * k, cut.value);
  std::memcpy(block + CutRec::kNames + CutRec::kNameRoom * k, cut.name, CutRec::kNameRoom);
}

// Inserts the record's cut point at its position (1 to count + 1), the ones behind
// moving down a place.
int InsertCut(CSpecialElementTable& table, CCutPointRecord& rec) {
  uint8_t* block = CutBlock(table, rec.m_number);
  const int count = block ? RecI16(block, CutRec::kCutCount) : 0;
  if (!block || count >= static_cast<int>(CutRec::kMaxPoints) || rec.m_position < 1 || rec.m_position > count + 1)
    return kJournalMissing;
  for (int k = count; k >= rec.m_position; --k) SetCutAt(block, k, CutAt(block, k - 1));
  SetCutAt(block, rec.m_position - 1, rec.m_cut);
  RecSetI16(block, CutRec::kCutCount, static_cast<int16_t>(count + 1));
  rec.m_cut = SpecialCutPoint();
  return kJournalApplied;
}

// Takes the cut point at the record's position into the record; the ones behind
// move up a place and the slot left free is cleared.
int RemoveCut(CSpecialElementTable& table, CCutPointRecord& rec) {
  uint8_t* block = CutBlock(table, rec.m_number);
  const int count = block ? RecI16(block, CutRec::kCutCount) : 0;
  if (!block || rec.m_position < 1 || rec.m_position > count) return kJournalMissing;
  rec.m_cut = CutAt(block, rec.m_position - 1);
  for (int k = rec.m_position; k < count; ++k) SetCutAt(block, k - 1, CutAt(block, k));
  SetCutAt(block, count - 1, SpecialCutPoint());
  RecSetI16(block, CutRec::kCutCount, static_cast<int16_t>(count - 1));
  return kJournalApplied;
}

// The cut point at a position (1 to the cut count), in the block; null outside.
uint8_t* CutPointBlock(CSpecialElementTable& table, int32_t number, int16_t position) {
  uint8_t* block = CutBlock(table, number);
  return block && position >= 1 && position <= RecI16(block, CutRec::kCutCount) ? block : nullptr;
}

int ExchangeCutValue(CSpecialElementTable& table, CJournalRecordOp115& rec) {
  uint8_t* block = CutPointBlock(table, rec.m_number, rec.m_position);
  if (!block) return kJournalMissing;
  SpecialCutPoint cut = CutAt(block, rec.m_position - 1);
  std::swap(cut.value, rec.m_value);
  std::swap(cut.name, rec.m_name);
  SetCutAt(block, rec.m_position - 1, cut);
  return kJournalApplied;
}

int ExchangeCutPosition(CSpecialElementTable& table, CJournalRecordOp117& rec) {
  uint8_t* block = CutPointBlock(table, rec.m_number, rec.m_position);
  if (!block) return kJournalMissing;
  SpecialCutPoint cut = CutAt(block, rec.m_position - 1);
  std::swap(cut.x, rec.m_x);
  std::swap(cut.y, rec.m_y);
  SetCutAt(block, rec.m_position - 1, cut);
  return kJournalApplied;
}

// ---- grading rules

// Exchanges the grade point's rules of one kind with `rules`.
int ExchangeRules(CGradeRuleTable& grades, int index, int kind, std::vector<GradeRule>& rules) {
  CGradeRuleEntry* entry = grades.GetAt(index);
  std::vector<GradeRule> own;
  if (!entry || entry->TakeRules(kind, own) != 0) return kJournalMissing;
  entry->SetRules(kind, std::move(rules));
  rules = std::move(own);
  return kJournalApplied;
}

int AppendRule(CGradeRuleTable& grades, CJournalRecordOp123& rec, bool forward) {
  CGradeRuleEntry* entry = grades.GetAt(rec.m_index);
  std::vector<GradeRule> rules;
  if (!entry || entry->TakeRules(rec.m_kind, rules) != 0) return kJournalMissing;
  int result = kJournalApplied;
  if (forward) {
    rules.push_back(rec.m_rule);
  } else if (rules.empty()) {
    result = kJournalMissing;
  } else {
    rec.m_rule = rules.back();
    rules.pop_back();
  }
  entry->SetRules(rec.m_kind, std::move(rules));
  return result;
}

bool SubtractsAmount(uint16_t mode) { return mode == 1 || mode == 2; }

// Forward applies the amount as the entry does. Backward is its exact inverse:
// the mode first, then the amount by the mode the rule had (the rule "negate the
// amount unless the mode bits are 1 or 2" is the same only for modes below 4).
// Once applied, the record keeps the rules it replaced, so that the next
// application, the other way, restores them bit for bit.
int ApplyAmount(CGradeRuleTable& grades, CJournalRecordOp125& rec, bool forward) {
  CGradeRuleEntry* entry = grades.GetAt(rec.m_index);
  if (!entry) return kJournalMissing;
  std::vector<GradeRule> before[2];
  for (int kind = 0; kind < 2; ++kind) entry->TakeRules(kind, before[kind]);
  for (int kind = 0; kind < 2; ++kind) {
    std::vector<GradeRule> rules;
    if (rec.m_hasRules) {
      rules = std::move(rec.m_rules[kind]);
    } else {
      rules = before[kind];
      for (GradeRule& rule : rules) {
        if (forward) {
          rule.amount = SubtractsAmount(rule.mode) ? rule.amount - rec.m_amount : rule.amount + rec.m_amount;
          rule.mode = static_cast<uint16_t>(rule.mode ^ rec.m_mode);
        } else {
          rule.mode = static_cast<uint16_t>(rule.mode ^ rec.m_mode);
          rule.amount = SubtractsAmount(rule.mode) ? rule.amount + rec.m_amount : rule.amount - rec.m_amount;
        }
      }
    }
    entry->SetRules(kind, std::move(rules));
    rec.m_rules[kind] = std::move(before[kind]);
  }
  rec.m_hasRules = true;
  return kJournalApplied;
}

// Forward takes every grade point's rules of the kind into the record, backward
// gives them back; both as exchanges, so nothing held on either side is lost.
int ExchangeAllRules(CGradeRuleTable& grades, CJournalRecordOp127& rec, bool forward) {
  if (rec.m_kind != 0 && rec.m_kind != 1) return kJournalMissing;
  const size_t count = static_cast<size_t>(grades.GetCount());
  if (forward && rec.m_rules.size() < count) rec.m_rules.resize(count);
  const size_t n = std::min(count, rec.m_rules.size());
  for (size_t i = 0; i < n; ++i) ExchangeRules(grades, static_cast<int>(i) + 1, rec.m_kind, rec.m_rules[i]);
  return kJournalApplied;
}

int TakeEntry(CGradeRuleTable& grades, CGradePointRecord& rec) {
  if (rec.m_entry) return kJournalMissing;
  // Only an entry without rules goes: its rules are taken back by their own records.
  rec.m_entry = grades.RemoveLastIfEmpty();
  return rec.m_entry ? kJournalApplied : kJournalMissing;
}

int PutEntry(CGradeRuleTable& grades, CGradePointRecord& rec) {
  if (!rec.m_entry) return kJournalMissing;
  grades.Append(std::move(rec.m_entry));
  return kJournalApplied;
}

// ---- element rules

int TakeElementRule(CElementRuleTable& rules, CElementRuleRecord& rec) {
  if (rec.m_rule) return kJournalMissing;
  rec.m_rule = rules.Remove(rec.m_key, &rec.m_position);
  return rec.m_rule ? kJournalApplied : kJournalMissing;
}

int PutElementRule(CElementRuleTable& rules, CElementRuleRecord& rec) {
  // An element has one rule: one set meanwhile keeps this one in the record.
  if (!rec.m_rule || rules.Find(rec.m_rule->m_key)) return kJournalMissing;
  rules.Insert(rec.m_position, std::move(rec.m_rule));
  return kJournalApplied;
}

int ExchangeElementRule(CElementRuleTable& rules, CJournalRecordOp132& rec) {
  CElementRule* rule = rules.Find(rec.m_key);
  if (!rule) return kJournalMissing;
  std::swap(rule->m_ruleKind, rec.m_ruleKind);
  std::swap(rule->m_side, rec.m_side);
  std::swap(rule->m_value, rec.m_value);
  std::swap(rule->m_values, rec.m_values);
  std::swap(rule->m_data, rec.m_data);
  return kJournalApplied;
}

}  // namespace

// ---- points

JOURNAL_HANDLER(kPointAdded) {
  return PutOrTake<CJournalPointRecord>(record, data.GetPointTable(), forward, PutPoint, TakePoint);
}
JOURNAL_HANDLER(kPointRemoved) {
  return PutOrTake<CJournalPointRecord>(record, data.GetPointTable(), !forward, PutPoint, TakePoint);
}
JOURNAL_HANDLER(kPointMoved) {
  return WithRecord<CJournalRecordOp3>(record, [&](auto& rec) { return ExchangeCoords(data.GetPointTable(), rec); });
}
JOURNAL_HANDLER(kElementAttached) {
  return WithRecord<CPointElementRecord>(record,
                                         [&](auto& rec) { return AttachElement(data.GetPointTable(), rec, forward); });
}
JOURNAL_HANDLER(kElementDetached) {
  return WithRecord<CPointElementRecord>(record,
                                         [&](auto& rec) { return AttachElement(data.GetPointTable(), rec, !forward); });
}
JOURNAL_HANDLER(kPointLayer) {
  return WithRecord<CJournalRecordOp16>(record,
                                        [&](auto& rec) { return SetLayer(data.GetPointTable(), rec, forward); });
}

// ---- attached points

JOURNAL_HANDLER(kAttachedPointAdded) {
  return PutOrTake<CAttachedPointRecord>(record, data.GetAttachedPoints(), forward, PutAttachedPoint,
                                         TakeAttachedPoint);
}
JOURNAL_HANDLER(kAttachedPointRemoved) {
  return PutOrTake<CAttachedPointRecord>(record, data.GetAttachedPoints(), !forward, PutAttachedPoint,
                                         TakeAttachedPoint);
}
JOURNAL_HANDLER(kAttachedPointPlaced) {
  return WithRecord<CJournalRecordOp14>(record, [&](CJournalRecordOp14& rec) {
    return forward ? PutPosition(data.GetAttachedPoints(), rec) : TakePosition(data.GetAttachedPoints(), rec);
  });
}
JOURNAL_HANDLER(kAttachedPointMoved) {
  return WithRecord<CJournalRecordOp15>(record,
                                        [&](auto& rec) { return ExchangePosition(data.GetAttachedPoints(), rec); });
}

// ---- special elements and their cut points

JOURNAL_HANDLER(kSpecialAdded) {
  return PutOrTake<CSpecialElementRecord>(record, data.GetSpecialElements(), forward, PutSpecialElement,
                                          TakeSpecialElement);
}
JOURNAL_HANDLER(kSpecialRemoved) {
  return PutOrTake<CSpecialElementRecord>(record, data.GetSpecialElements(), !forward, PutSpecialElement,
                                          TakeSpecialElement);
}
JOURNAL_HANDLER(kSpecialChainReplaced) {
  return WithRecord<CJournalRecordOp112>(record,
                                         [&](auto& rec) { return ExchangeChain(data.GetSpecialElements(), rec); });
}
// An added cut point: redo puts it in again, undo takes it out into the record (the
// room the record keeps for it). A removed one is the reverse.
JOURNAL_HANDLER(kCutAdded) {
  return PutOrTake<CCutPointRecord>(record, data.GetSpecialElements(), forward, InsertCut, RemoveCut);
}
JOURNAL_HANDLER(kCutRemoved) {
  return PutOrTake<CCutPointRecord>(record, data.GetSpecialElements(), !forward, InsertCut, RemoveCut);
}
JOURNAL_HANDLER(kCutValueReplaced) {
  return WithRecord<CJournalRecordOp115>(record,
                                         [&](auto& rec) { return ExchangeCutValue(data.GetSpecialElements(), rec); });
}
JOURNAL_HANDLER(kCutMoved) {
  return WithRecord<CJournalRecordOp117>(
      record, [&](auto& rec) { return ExchangeCutPosition(data.GetSpecialElements(), rec); });
}

// ---- grading rules

JOURNAL_HANDLER(kGradePointAdded) {
  return PutOrTake<CGradePointRecord>(record, data.GetGradeRules(), forward, PutEntry, TakeEntry);
}
JOURNAL_HANDLER(kGradePointRemoved) {
  return PutOrTake<CGradePointRecord>(record, data.GetGradeRules(), !forward, PutEntry, TakeEntry);
}
JOURNAL_HANDLER(kGradeRuleAppended) {
  return WithRecord<CJournalRecordOp123>(record,
                                         [&](auto& rec) { return AppendRule(data.GetGradeRules(), rec, forward); });
}
JOURNAL_HANDLER(kGradeRulesReplaced) {
  return WithRecord<CJournalRecordOp124>(
      record, [&](auto& rec) { return ExchangeRules(data.GetGradeRules(), rec.m_index, rec.m_kind, rec.m_rules); });
}
JOURNAL_HANDLER(kGradeAmountApplied) {
  return WithRecord<CJournalRecordOp125>(record,
                                         [&](auto& rec) { return ApplyAmount(data.GetGradeRules(), rec, forward); });
}
// Taking the rules out and giving them back are one exchange with the record.
JOURNAL_HANDLER(kGradeRulesTaken) {
  return WithRecord<CJournalRecordOp126>(
      record, [&](auto& rec) { return ExchangeRules(data.GetGradeRules(), rec.m_index, rec.m_kind, rec.m_rules); });
}
JOURNAL_HANDLER(kAllGradeRulesTaken) {
  return WithRecord<CJournalRecordOp127>(
      record, [&](auto& rec) { return ExchangeAllRules(data.GetGradeRules(), rec, forward); });
}
JOURNAL_HANDLER(kGradeCounterSet) {
  return WithRecord<CJournalRecordOp128>(record, [&](CJournalRecordOp128& rec) {
    CGradeRuleTable& grades = data.GetGradeRules();
    const int32_t counter = grades.GetChangeCounter();
    grades.SetChangeCounter(rec.m_counter);
    rec.m_counter = counter;
    return kJournalApplied;
  });
}
JOURNAL_HANDLER(kGradingLabelsReplaced) {
  return WithRecord<CJournalRecordOp141>(record, [&](CJournalRecordOp141& rec) {
    rec.m_labels = data.GetGradingLabels().Exchange(rec.m_labels);
    return kJournalApplied;
  });
}
JOURNAL_HANDLER(kGradeKeyChanged) {
  return WithRecord<CJournalRecordOp129>(record, [&](CJournalRecordOp129& rec) {
    return data.GetGradeRules().SetKey(rec.m_index, forward ? rec.m_newKey : rec.m_oldKey);
  });
}

// ---- element rules

JOURNAL_HANDLER(kElementRuleAdded) {
  return PutOrTake<CElementRuleRecord>(record, data.GetElementRules(), forward, PutElementRule, TakeElementRule);
}
JOURNAL_HANDLER(kElementRuleRemoved) {
  return PutOrTake<CElementRuleRecord>(record, data.GetElementRules(), !forward, PutElementRule, TakeElementRule);
}
JOURNAL_HANDLER(kElementRuleReplaced) {
  return WithRecord<CJournalRecordOp132>(record,
                                         [&](auto& rec) { return ExchangeElementRule(data.GetElementRules(), rec); });
}

int ExchangeTables(CLabeledTable& a, CLabeledTable& b) {
  if (&a == &b) return 0;
  CLabeledTable copyA, copyB;
  if (copyA.CopyFrom(a) != 0 || copyB.CopyFrom(b) != 0) return 1;
  a.CopyFrom(copyB);
  b.CopyFrom(copyA);
  return 0;
}
