// The codes a command script may name and the controller knows: step letters, the
// action codes of execute steps with their sub-actions, the dialog numbers of dialog
// steps, and the group/first/second combinations a command group carries out. The
// command table's compiler refuses a script that names anything outside these lists.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "control/CommandRows.h"

namespace CommandCodes {

// ---- step letters, with the step kind the controller sets from each
struct StepLetter {
  char letter;
  int16_t kind;
  const char* what;
};
inline constexpr StepLetter kStepLetters[] = {
    {'P', 1, "pick a point, snapped by the point mode"},
    {'D', 2, "pick an element"},
    {'E', 3, "pick an element"},
    {'W', 4, "pick an element"},
    {'O', 5, "pick an element"},
    {'S', 6, "typed value"},
    {'Q', 7, "typed value"},
    {'T', 8, "typed text"},
    {'X', 9, "execute: count is the action code, the prompt field its sub-action"},
    {'L', 10, "dialog: count is the dialog number, negative for a modeless panel"},
    {'U', 11, "the previous step's element becomes the dragged feedback shape (count)"},
    {'V', 12, "feedback step, passes on to its next step"},
    {'N', 13, "points collected with a rubber band"},
    {'M', 14, "pick an element"},
    {'Z', 15, "loop and branch: a click goes to its next step, typed text to its alternative"},
    {'R', 16, "pick an element; count 0 passes the step over"},
    {'A', 17, "advance at once"},
};

constexpr const StepLetter* FindStepLetter(char letter) {
  for (const StepLetter& s : kStepLetters)
    if (s.letter == letter) return &s;
  return nullptr;
}

// ---- action codes of execute steps (X)
// Sub-actions are a set of the values 0 to 30 (bit n: sub-action n is handled), or
// every value where the work does not depend on it or another value has a defined
// branch. A set leaves out the values for which the step would not choose its next
// step and so would run again.
inline constexpr uint32_t kAnySubAction = 0xFFFFFFFFu;
constexpr uint32_t SubActions(std::initializer_list<int> values) {
  uint32_t mask = 0;
  for (int v : values) mask |= 1u << v;
  return mask;
}

struct ActionCode {
  uint16_t code;
  uint32_t subActions;
  const char* what;
};
inline constexpr ActionCode kActionCodes[] = {
#define VK_ACTION_ENTRY(code, family, subActions, what) {code, subActions, what},
    VK_ACTION_CODES(VK_ACTION_ENTRY)
#undef VK_ACTION_ENTRY
};

constexpr const ActionCode* FindActionCode(uint16_t code) {
  for (const ActionCode& a : kActionCodes)
    if (a.code == code) return &a;
  return nullptr;
}
constexpr bool IsKnownSubAction(const ActionCode& action, uint16_t sub) {
  if (action.subActions == kAnySubAction) return true;
  return sub < 31 && (action.subActions >> sub & 1u) != 0;
}

// ---- dialog numbers of dialog steps (L)
enum class DialogKind : uint8_t {
  kModal,       // the factory makes the dialog; its answer is the exit word of its record
  kAnswerOnly,  // no dialog is made (the command's tool opens it); answered from its record
  kPanel,       // a modeless panel of the main frame is shown; the answer is always 7
};
struct DialogNumber {
  int16_t number;
  DialogKind kind;
  const char* what;
};
inline constexpr DialogNumber kDialogNumbers[] = {
    {10218, DialogKind::kModal, "picture and symbol browser, fill"},
    {10220, DialogKind::kModal, "picture and symbol browser, piece fill"},
    {10226, DialogKind::kModal, "lines by values"},
    {10229, DialogKind::kModal, "rotated lines"},
    {10405, DialogKind::kModal, "edit tool dialog"},
    {10603, DialogKind::kModal, "curve library"},
    {10604, DialogKind::kModal, "curve library"},
    {10605, DialogKind::kModal, "curve library, measured between two points"},
    {10606, DialogKind::kModal, "curve library, placed"},
    {10808, DialogKind::kModal, "length modification"},
    {10823, DialogKind::kModal, "sleeve-cap and armhole relation"},
    {10824, DialogKind::kModal, "zoom and shrink"},
    {10836, DialogKind::kModal, "horizontal correction"},
    {11001, DialogKind::kModal, "text input"},
    {11004, DialogKind::kModal, "text modify"},
    {11005, DialogKind::kModal, "text replace"},
    {11009, DialogKind::kModal, "text library"},
    {11010, DialogKind::kModal, "text table input"},
    {11101, DialogKind::kModal, "symbol insertion"},
    {11103, DialogKind::kModal, "line-type registration"},
    {11107, DialogKind::kModal, "symbol library, replace"},
    {11108, DialogKind::kModal, "line-type library"},
    {11109, DialogKind::kModal, "symbol library, place"},
    {11201, DialogKind::kModal, "pleat"},
    {11206, DialogKind::kModal, "dart"},
    {11227, DialogKind::kModal, "split"},
    {11233, DialogKind::kModal, "part attribute (asked unless the options say not to)"},
    {11242, DialogKind::kModal, "tool dialog 1621"},
    {11246, DialogKind::kModal, "part attribute, extraction (asked unless the options say not to)"},
    {11248, DialogKind::kModal, "dart, drawn legs"},
    {11250, DialogKind::kModal, "dart variant"},
    {11251, DialogKind::kModal, "split by values"},
    {11281, DialogKind::kModal, "collar"},
    {11282, DialogKind::kModal, "sleeve conversion"},
    {11601, DialogKind::kModal, "notches"},
    {11603, DialogKind::kModal, "sleeve notch"},
    {11604, DialogKind::kModal, "notches, applied"},
    {11608, DialogKind::kModal, "notches 1677, mode 2"},
    {11611, DialogKind::kModal, "notches 1677, mode 3"},
    {11801, DialogKind::kModal, "seam allowance"},
    {11803, DialogKind::kModal, "seam corner"},
    {11804, DialogKind::kModal, "notch selection"},
    {11805, DialogKind::kModal, "notches 1677, mode 1"},
    {12201, DialogKind::kModal, "colour change"},
    {12207, DialogKind::kModal, "part attribute, information"},
    {12215, DialogKind::kModal, "line-type change"},
    {12216, DialogKind::kModal, "current line type"},
    {12401, DialogKind::kModal, "measure display"},
    {12416, DialogKind::kModal, "measure display, text"},
    {12702, DialogKind::kModal, "parts paste"},
    {12703, DialogKind::kModal, "parts paste, placed"},
    {12806, DialogKind::kModal, "symmetry reference"},
    {12901, DialogKind::kModal, "point by values"},
    {13002, DialogKind::kModal, "margin frame"},
    {14301, DialogKind::kModal, "alignment"},
    {14302, DialogKind::kModal, "move-point information (always answers 7)"},
    {14820, DialogKind::kModal, "tool dialog 207 (answered by its word pair)"},
    {16085, DialogKind::kModal, "zoom and shrink, transformation"},
    {16091, DialogKind::kModal, "zoom and shrink, further pass"},
    {10504, DialogKind::kAnswerOnly, "size table"},
    {14002, DialogKind::kAnswerOnly, "grading rule (\"$$14002\")"},
    {14003, DialogKind::kAnswerOnly, "grading rule (\"$$14002\")"},
    {14004, DialogKind::kAnswerOnly, "grading rule (\"$$14002\")"},
    {14005, DialogKind::kAnswerOnly, "grading rule (\"$$14002\")"},
    {14006, DialogKind::kAnswerOnly, "grading rule (\"$$14002\")"},
    {14007, DialogKind::kAnswerOnly, "grading rule (\"$$14002\")"},
    {14011, DialogKind::kAnswerOnly, "grading rule (\"$$14002\")"},
    {14013, DialogKind::kAnswerOnly, "grading rule (\"$$14002\")"},
    {14014, DialogKind::kAnswerOnly, "grading rule (\"$$14002\")"},
    {14027, DialogKind::kAnswerOnly, "grading rule (\"$$14002\")"},
    {14501, DialogKind::kAnswerOnly, "\"$$14501\""},
    {-14020, DialogKind::kAnswerOnly, "\"$$14020\""},
    {-14806, DialogKind::kPanel, "reference-pattern window"},
    {-14803, DialogKind::kPanel, "reference-pattern window"},
    {-14024, DialogKind::kPanel, "point-rule panel"},
    {-14007, DialogKind::kPanel, "rotation-point panel"},
    {-14303, DialogKind::kPanel, "key-in bar"},
    {-12415, DialogKind::kPanel, "key-in bar"},
    {-12412, DialogKind::kPanel, "key-in bar"},
    {-12409, DialogKind::kPanel, "key-in bar"},
    {-12408, DialogKind::kPanel, "key-in bar"},
    {-12407, DialogKind::kPanel, "key-in bar"},
};

constexpr const DialogNumber* FindDialogNumber(int number) {
  for (const DialogNumber& d : kDialogNumbers)
    if (d.number == number) return &d;
  return nullptr;
}

// ---- group, first and second parameters: the named rows of CommandRows.h. A
// combination that a group accepts but for which it does nothing has no row: a
// command without group work names kNoGroup instead.
using GroupRange = CommandRows::CommandRow;
inline constexpr const auto& kGroupRanges = CommandRows::kRows;
using CommandRows::kNoGroup;
using CommandRows::IsNoGroup;
constexpr const GroupRange* FindGroupRange(int group, int first, int second) {
  return CommandRows::FindRow(group, first, second);
}

}  // namespace CommandCodes
