// The journal records of a pattern, one class per operation code: what each change
// replaced or took out, so that it can be taken back (undo) and made again (redo).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Containers.h"
#include "base/Memory.h"
#include "pattern/AttachedPoint.h"
#include "pattern/Element.h"
#include "pattern/ElementRuleTable.h"
#include "pattern/GradeRuleTable.h"
#include "pattern/JournalCodes.h"
#include "pattern/JournalRecord.h"
#include "pattern/LabeledTable.h"
#include "pattern/Layer.h"
#include "pattern/LayerPiece.h"
#include "pattern/PieceTable.h"
#include "pattern/PointTable.h"
#include "pattern/PrimRecords.h"

// A record owns what it holds: an object taken out of the pattern stays the
// record's until an application puts it back (and clears the pointer), and goes
// with the record when the record is deleted. A record that takes an object out of
// an ordered list keeps its index there (m_position, 0-based) and puts it back at
// that index, so that undo restores the order too; -1 (or an index past the end by
// then) puts it at the end.

// Codes 1 (a point was added) and 2 (removed).
class CJournalPointRecord : public CJournalRecord {
 public:
  std::unique_ptr<CNumberedPoint> m_point;
  int32_t m_number = 0;
  int32_t m_pieceId = 0;
  int32_t m_position = -1;  // in the piece's points
  // A point added as its piece's first: the piece had no point record before, so
  // taking the point back takes the emptied record too (a save would store it),
  // kept here until the point goes back.
  bool m_madePiece = false;
  std::unique_ptr<CPiecePoints> m_piece;

 protected:
  explicit CJournalPointRecord(int32_t code) : CJournalRecord(code) {}
};
class CJournalRecordOp1 final : public CJournalPointRecord {
 public:
  CJournalRecordOp1() : CJournalPointRecord(journal::kPointAdded) {}
};
class CJournalRecordOp2 final : public CJournalPointRecord {
 public:
  CJournalRecordOp2() : CJournalPointRecord(journal::kPointRemoved) {}
};

// A point was moved; the record keeps the other position.
class CJournalRecordOp3 final : public CJournalRecord {
 public:
  CJournalRecordOp3() : CJournalRecord(journal::kPointMoved) {}
  float m_x = 0;
  float m_y = 0;
  int32_t m_number = 0;
  int32_t m_pieceId = 0;
};

// Codes 8 (an element was attached to a point) and 9 (detached).
class CPointElementRecord : public CJournalRecord {
 public:
  int32_t m_element = 0;
  int32_t m_number = 0;
  int32_t m_pieceId = 0;
  int32_t m_position = -1;  // in the point's elements

 protected:
  explicit CPointElementRecord(int32_t code) : CJournalRecord(code) {}
};
class CJournalRecordOp8 final : public CPointElementRecord {
 public:
  CJournalRecordOp8() : CPointElementRecord(journal::kElementAttached) {}
};
class CJournalRecordOp9 final : public CPointElementRecord {
 public:
  CJournalRecordOp9() : CPointElementRecord(journal::kElementDetached) {}
};

// Codes 12 (an attached point was added) and 13 (removed).
class CAttachedPointRecord : public CJournalRecord {
 public:
  int32_t m_pointId = 0;
  std::unique_ptr<CAttachedPoint> m_point;
  int32_t m_position = -1;  // in the table

 protected:
  explicit CAttachedPointRecord(int32_t code) : CJournalRecord(code) {}
};
class CJournalRecordOp12 final : public CAttachedPointRecord {
 public:
  CJournalRecordOp12() : CAttachedPointRecord(journal::kAttachedPointAdded) {}
};
class CJournalRecordOp13 final : public CAttachedPointRecord {
 public:
  CJournalRecordOp13() : CAttachedPointRecord(journal::kAttachedPointRemoved) {}
};

// An attached point got a position in a piece.
class CJournalRecordOp14 final : public CJournalRecord {
 public:
  CJournalRecordOp14() : CJournalRecord(journal::kAttachedPointPlaced) {}
  int32_t m_pointId = 0;
  int32_t m_pieceId = 0;
  std::unique_ptr<AttachedPosition> m_position;
};

// An attached point was moved in a piece; the record keeps the other position.
class CJournalRecordOp15 final : public CJournalRecord {
 public:
  CJournalRecordOp15() : CJournalRecord(journal::kAttachedPointMoved) {}
  int32_t m_pointId = 0;
  int32_t m_pieceId = 0;
  float m_x = 0;
  float m_y = 0;
};

// A point's layer number was changed.
class CJournalRecordOp16 final : public CJournalRecord {
 public:
  CJournalRecordOp16() : CJournalRecord(journal::kPointLayer) {}
  int32_t m_number = 0;
  int32_t m_pieceId = 0;
  int32_t m_oldLayer = 0;
  int32_t m_newLayer = 0;
};

// Codes 21 (an instance was added to a piece) and 22 (removed).
class CInstanceRecord : public CJournalRecord {
 public:
  std::unique_ptr<CPieceElement> m_instance;
  int32_t m_element = 0;
  int32_t m_pieceId = 0;
  int32_t m_position = -1;  // in the element's instances
  // An instance added to an element the change made (code 21): taking the instance
  // back takes the emptied element out of the pattern's elements too (a save would
  // store its slot), kept here with its index until the instance goes back.
  bool m_madeElement = false;
  std::unique_ptr<CElement> m_elementHeld;
  int32_t m_elementPosition = -1;

 protected:
  explicit CInstanceRecord(int32_t code) : CJournalRecord(code) {}
};
class CJournalRecordOp21 final : public CInstanceRecord {
 public:
  CJournalRecordOp21() : CInstanceRecord(journal::kInstanceAdded) {}
};
class CJournalRecordOp22 final : public CInstanceRecord {
 public:
  CJournalRecordOp22() : CInstanceRecord(journal::kInstanceRemoved) {}
};

// An instance's geometry was replaced; the record keeps the other one in the form
// CShape::CopyPoints gives and CShape::SetGeometry takes, and with it the link the
// instance had (kind -1: none kept), which a primitive of another type may not hold.
class CJournalRecordOp23 final : public CJournalRecord {
 public:
  CJournalRecordOp23() : CJournalRecord(journal::kGeometryReplaced) {}
  HeapBlock<float> m_points;
  HeapBlock<void> m_second;
  int16_t m_type = 0;
  int16_t m_linkKind = -1;
  HeapBlock<void> m_link;
  int32_t m_packedId = 0;
  int32_t m_pieceId = 0;
};

// An instance's primitive data record was replaced; the record keeps the other one
// with the type code it belongs to (which tells its layout and size).
class CJournalRecordOp24 final : public CJournalRecord {
 public:
  CJournalRecordOp24() : CJournalRecord(journal::kGeomDataReplaced) {}
  int16_t m_type = 0;
  HeapBlock<void> m_data;
  int32_t m_packedId = 0;
  int32_t m_pieceId = 0;
};

// An instance's link was replaced; the record keeps the other kind and record
// (kind -1: no link).
class CJournalRecordOp25 final : public CJournalRecord {
 public:
  CJournalRecordOp25() : CJournalRecord(journal::kLinkReplaced) {}
  int16_t m_linkKind = -1;
  HeapBlock<void> m_link;
  int32_t m_packedId = 0;
  int32_t m_pieceId = 0;
};

// An instance's drawing attributes, style data and name were replaced.
class CJournalRecordOp26 final : public CJournalRecord {
 public:
  CJournalRecordOp26() : CJournalRecord(journal::kAttributesReplaced) {}
  ShapeStyle m_style;
  uint8_t m_styleData[CShape::kStyleDataSize] = {};
  char m_name[CShape::kNameSize] = {};
  int32_t m_packedId = 0;
  int32_t m_pieceId = 0;
};

// An instance's flag word was replaced.
class CJournalRecordOp27 final : public CJournalRecord {
 public:
  CJournalRecordOp27() : CJournalRecord(journal::kFlagsReplaced) {}
  uint32_t m_flags = 0;
  int32_t m_packedId = 0;
  int32_t m_pieceId = 0;
};

// An instance's point links were replaced.
class CJournalRecordOp30 final : public CJournalRecord {
 public:
  CJournalRecordOp30() : CJournalRecord(journal::kPointLinksReplaced) {}
  int32_t m_link1 = 0;
  int32_t m_link2 = 0;
  int16_t m_linkCount = 0;
  int32_t m_packedId = 0;
  int32_t m_pieceId = 0;
};

// Codes 41 (a piece was put on a layer) and 42 (taken off).
class CLayerPieceRecord : public CJournalRecord {
 public:
  std::unique_ptr<CLayerPiece> m_layerPiece;
  int32_t m_layer = 0;
  int32_t m_pieceId = 0;
  int32_t m_position = -1;  // in the layer's layer pieces
  // The same for a layer made for the piece (code 41).
  bool m_madeLayer = false;
  std::unique_ptr<CLayer> m_layerHeld;
  int32_t m_layerPosition = -1;

 protected:
  explicit CLayerPieceRecord(int32_t code) : CJournalRecord(code) {}
};
class CJournalRecordOp41 final : public CLayerPieceRecord {
 public:
  CJournalRecordOp41() : CLayerPieceRecord(journal::kLayerPieceAdded) {}
};
class CJournalRecordOp42 final : public CLayerPieceRecord {
 public:
  CJournalRecordOp42() : CLayerPieceRecord(journal::kLayerPieceRemoved) {}
};

// Codes 45 (an instance was moved to another layer; the record keeps the layer it
// came from) and 46 (an instance was taken out of its layer piece).
class CInstanceLayerRecord : public CJournalRecord {
 public:
  int32_t m_element = 0;
  int32_t m_layer = 0;
  int32_t m_pieceId = 0;
  int32_t m_position = -1;  // in the layer piece's shapes it was taken out of

 protected:
  explicit CInstanceLayerRecord(int32_t code) : CJournalRecord(code) {}
};
class CJournalRecordOp45 final : public CInstanceLayerRecord {
 public:
  CJournalRecordOp45() : CInstanceLayerRecord(journal::kInstanceLayerMoved) {}
};
class CJournalRecordOp46 final : public CInstanceLayerRecord {
 public:
  CJournalRecordOp46() : CInstanceLayerRecord(journal::kInstanceLeftLayerPiece) {}
};


// A layer piece's id list (1 or 2) was replaced; the record keeps the other list.
class CJournalRecordOp47 final : public CJournalRecord {
 public:
  CJournalRecordOp47() : CJournalRecord(journal::kIdListReplaced) {}
  int16_t m_list = 0;
  CIntArray m_ids;
  int32_t m_layer = 0;
  int32_t m_pieceId = 0;
};

// A layer's flag and value were replaced; the record keeps the other pair.
class CJournalRecordOp48 final : public CJournalRecord {
 public:
  CJournalRecordOp48() : CJournalRecord(journal::kLayerValuesReplaced) {}
  int32_t m_layer = 0;
  int16_t m_flag = 0;
  int32_t m_value = 0;
};

// The value tables and the piece table were changed together (a piece was added);
// the record keeps the other set.
class CJournalRecordOp51 final : public CJournalRecord {
 public:
  CJournalRecordOp51() : CJournalRecord(journal::kValueTablesReplaced) {}
  CLabeledTable m_elementRuleValues;
  CLabeledTable m_namedRuleValues;
  CLabeledTable m_specialValues;
  CLabeledTable m_gradeValues0;
  CLabeledTable m_gradeValues1;
  CLabeledTable m_sizeTable;
  CPieceTable m_pieceTable;
};

// Tables that code 52 names.
enum : int16_t {
  kJournalSpecialValues = 1,
  kJournalElementRuleValues = 2,
  kJournalNamedRuleValues = 3,
  kJournalGradeValues0 = 4,
  kJournalGradeValues1 = 5,
};

// One value table was replaced; the record keeps the other one.
class CJournalRecordOp52 final : public CJournalRecord {
 public:
  CJournalRecordOp52() : CJournalRecord(journal::kValueTableReplaced) {}
  int16_t m_table = 0;  // one of the kJournal... table names
  CLabeledTable m_values;
};

// Codes 111 (a special element was added) and 113 (removed).
class CSpecialElementRecord : public CJournalRecord {
 public:
  int32_t m_number = 0;
  std::unique_ptr<CPieceElement> m_element;
  int32_t m_position = -1;  // in the table

 protected:
  explicit CSpecialElementRecord(int32_t code) : CJournalRecord(code) {}
};
class CJournalRecordOp111 final : public CSpecialElementRecord {
 public:
  CJournalRecordOp111() : CSpecialElementRecord(journal::kSpecialAdded) {}
};
class CJournalRecordOp113 final : public CSpecialElementRecord {
 public:
  CJournalRecordOp113() : CSpecialElementRecord(journal::kSpecialRemoved) {}
};

// A special element's chain points were replaced; the record keeps the other
// count and points.
class CJournalRecordOp112 final : public CJournalRecord {
 public:
  CJournalRecordOp112() : CJournalRecord(journal::kSpecialChainReplaced) {}
  int32_t m_number = 0;
  int16_t m_count = 0;
  float m_points[2 * CutRec::kMaxPoints] = {};
};

// One cut point of a special element.
struct SpecialCutPoint {
  float x = 0;
  float y = 0;
  int32_t value = 0;
  char name[CutRec::kNameRoom] = {};
};

// Codes 114 (a cut point was added at a position, 1 to 20; the record holds it
// while it is taken back) and 116 (the cut point at a position was removed).
class CCutPointRecord : public CJournalRecord {
 public:
  int32_t m_number = 0;
  int16_t m_position = 0;
  SpecialCutPoint m_cut;

 protected:
  explicit CCutPointRecord(int32_t code) : CJournalRecord(code) {}
};
class CJournalRecordOp114 final : public CCutPointRecord {
 public:
  CJournalRecordOp114() : CCutPointRecord(journal::kCutAdded) {}
};
class CJournalRecordOp116 final : public CCutPointRecord {
 public:
  CJournalRecordOp116() : CCutPointRecord(journal::kCutRemoved) {}
};

// A cut point's value and name were replaced; the record keeps the other pair.
class CJournalRecordOp115 final : public CJournalRecord {
 public:
  CJournalRecordOp115() : CJournalRecord(journal::kCutValueReplaced) {}
  int32_t m_number = 0;
  int16_t m_position = 0;
  int32_t m_value = 0;
  char m_name[CutRec::kNameRoom] = {};
};

// A cut point was moved; the record keeps the other position.
class CJournalRecordOp117 final : public CJournalRecord {
 public:
  CJournalRecordOp117() : CJournalRecord(journal::kCutMoved) {}
  int32_t m_number = 0;
  int16_t m_position = 0;
  float m_x = 0;
  float m_y = 0;
};

// Codes 121 (a grade point was added) and 122 (the last one was removed).
class CGradePointRecord : public CJournalRecord {
 public:
  std::unique_ptr<CGradeRuleEntry> m_entry;

 protected:
  explicit CGradePointRecord(int32_t code) : CJournalRecord(code) {}
};
class CJournalRecordOp121 final : public CGradePointRecord {
 public:
  CJournalRecordOp121() : CGradePointRecord(journal::kGradePointAdded) {}
};
class CJournalRecordOp122 final : public CGradePointRecord {
 public:
  CJournalRecordOp122() : CGradePointRecord(journal::kGradePointRemoved) {}
};

// A grading rule was appended to a grade point's rules of one kind; the record
// holds it while it is taken back.
class CJournalRecordOp123 final : public CJournalRecord {
 public:
  CJournalRecordOp123() : CJournalRecord(journal::kGradeRuleAppended) {}
  int32_t m_pieceId = 0;
  int32_t m_index = 0;  // grade point, 1-based
  int16_t m_kind = 0;
  GradeRule m_rule;
};

// A grade point's rules of one kind were replaced; the record keeps the other list.
class CJournalRecordOp124 final : public CJournalRecord {
 public:
  CJournalRecordOp124() : CJournalRecord(journal::kGradeRulesReplaced) {}
  int32_t m_index = 0;
  int16_t m_kind = 0;
  std::vector<GradeRule> m_rules;
};

// An amount was applied to every rule of a grade point (both kinds).
class CJournalRecordOp125 final : public CJournalRecord {
 public:
  CJournalRecordOp125() : CJournalRecord(journal::kGradeAmountApplied) {}
  int32_t m_index = 0;
  int16_t m_value = 0;  // the caller's, kept only
  float m_amount = 0;
  uint16_t m_mode = 0;
  // The grade point's rules as one application left them, so that applying the
  // other way again restores them bit for bit rather than by float arithmetic.
  bool m_hasRules = false;
  std::vector<GradeRule> m_rules[2];
};

// A grade point's rules of one kind were taken out.
class CJournalRecordOp126 final : public CJournalRecord {
 public:
  CJournalRecordOp126() : CJournalRecord(journal::kGradeRulesTaken) {}
  int32_t m_index = 0;
  int16_t m_kind = 0;
  std::vector<GradeRule> m_rules;
};

// Every grade point's rules of one kind were taken out, one list per grade point.
class CJournalRecordOp127 final : public CJournalRecord {
 public:
  CJournalRecordOp127() : CJournalRecord(journal::kAllGradeRulesTaken) {}
  int16_t m_kind = 0;
  std::vector<std::vector<GradeRule>> m_rules;
};

// The move-amount labels were replaced; the record keeps the other list (its records
// one after the other).
class CJournalRecordOp141 final : public CJournalRecord {
 public:
  CJournalRecordOp141() : CJournalRecord(journal::kGradingLabelsReplaced) {}
  std::vector<uint8_t> m_labels;
};

// The grading change counter was set; the record keeps the other value.
class CJournalRecordOp128 final : public CJournalRecord {
 public:
  CJournalRecordOp128() : CJournalRecord(journal::kGradeCounterSet) {}
  int32_t m_counter = 0;
};

// A grade point was given another key.
class CJournalRecordOp129 final : public CJournalRecord {
 public:
  CJournalRecordOp129() : CJournalRecord(journal::kGradeKeyChanged) {}
  int32_t m_index = 0;  // 1-based
  int32_t m_oldKey = 0;
  int32_t m_newKey = 0;
};

// Codes 131 (an element rule was added) and 133 (removed).
class CElementRuleRecord : public CJournalRecord {
 public:
  int32_t m_key = 0;
  std::unique_ptr<CElementRule> m_rule;
  int32_t m_position = -1;  // in the table

 protected:
  explicit CElementRuleRecord(int32_t code) : CJournalRecord(code) {}
};
class CJournalRecordOp131 final : public CElementRuleRecord {
 public:
  CJournalRecordOp131() : CElementRuleRecord(journal::kElementRuleAdded) {}
};
class CJournalRecordOp133 final : public CElementRuleRecord {
 public:
  CJournalRecordOp133() : CElementRuleRecord(journal::kElementRuleRemoved) {}
};

// An element rule's fields were replaced; the record keeps the other fields.
class CJournalRecordOp132 final : public CJournalRecord {
 public:
  CJournalRecordOp132() : CJournalRecord(journal::kElementRuleReplaced) {}
  int32_t m_key = 0;
  int16_t m_ruleKind = 0;
  int16_t m_side = 0;
  int16_t m_value = 0;
  int32_t m_values[2] = {0, 0};
  uint8_t m_data[kElementRuleDataSize] = {};
};

// All data of a piece was taken out: its instances, its layer pieces and its points.
// Each instance and layer piece comes with its index in its element's or layer's list.
class CJournalRecordOp151 final : public CJournalRecord {
 public:
  CJournalRecordOp151() : CJournalRecord(journal::kPieceDataRemoved) {}
  std::vector<std::unique_ptr<CLayerPiece>> m_layerPieces;
  std::vector<int> m_layerPiecePositions;
  std::vector<std::unique_ptr<CPieceElement>> m_instances;
  std::vector<int> m_instancePositions;
  std::unique_ptr<CPiecePoints> m_points;
  int32_t m_pieceId = 0;
};
