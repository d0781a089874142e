// The codes a command script may name and the controller knows: step letters, the
// action codes of execute steps with their sub-actions, the dialog numbers of dialog
// steps, and the group/first/second combinations a command group carries out. The
// command table's compiler refuses a script that names anything outside these lists.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>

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
    // draw tool step: the tool chooses the next step
    {10210, kAnySubAction, "draw tool step"},
    {10212, kAnySubAction, "draw tool step"},
    {10214, kAnySubAction, "draw tool step"},
    {10215, kAnySubAction, "draw tool step"},
    {10217, kAnySubAction, "draw tool step"},
    {10218, kAnySubAction, "draw tool step"},
    {10219, kAnySubAction, "draw tool step"},
    {10220, kAnySubAction, "draw tool step"},
    {10221, kAnySubAction, "draw tool step"},
    {10224, kAnySubAction, "draw tool step"},
    {18001, kAnySubAction, "draw tool step"},
    // edit tool step with the sub-action as its operation; failure takes the alternative
    {10405, kAnySubAction, "edit tool step"},
    {10406, kAnySubAction, "edit tool step (sub-action + 3)"},
    // dimension tool: 1 and 2 its first two steps, 3 the measured box and the third step
    {10417, SubActions({1, 2, 3}), "dimension tool steps"},
    // curve library placement: 10605 measures a library curve between two points;
    // 10606 1 shows the auxiliary bar, 2 places the curve, 3 draws it, 4 starts its
    // rubber band, 5 hides the bar
    {10605, kAnySubAction, "library curve measured between two points"},
    {10606, SubActions({1, 2, 3, 4, 5}), "library curve placement"},
    // projection tags of a picked element's components
    {10803, kAnySubAction, "projection tags of step 2's element"},
    {10806, kAnySubAction, "joining curve: 1 through a picked guide point, else at a typed distance"},
    {10807, kAnySubAction, "projection tags of step 1's element"},
    // branches on a parameter record a dialog wrote
    {10808, kAnySubAction, "branch on \"$$10808\""},
    // curve edit tool steps
    {10813, kAnySubAction, "curve edit step (code - 10812)"},
    {10814, kAnySubAction, "curve edit step (code - 10812)"},
    {10821, kAnySubAction, "curve step; success continues at step index 7"},
    {10822, kAnySubAction, "curve step (sub-action + 10)"},
    {10824, kAnySubAction, "branch on \"$$10824\""},
    {10834, kAnySubAction, "curve step B (sub-action + 10)"},
    {10835, kAnySubAction, "curve step (sub-action + 20)"},
    {10837, kAnySubAction, "curve step: 1 the base-size operation, else sub-action + 29"},
    {10841, kAnySubAction, "element presence over the sizes"},
    {10852, SubActions({1}), "window stretch: the window's corners put after the picks, the displacement kept"},
    // text tool step: the tool chooses the next step
    {11001, kAnySubAction, "text tool step"},
    {11010, kAnySubAction, "text tool step"},
    {11109, SubActions({1}), "symbol per size from \"$$11109\""},
    {11201, kAnySubAction, "branch on \"$$11201\""},
    // pattern tool steps per size: 1 and 2 call the tool, 3 does nothing
    {11204, SubActions({1, 2, 3}), "pattern tool step per size"},
    {11205, SubActions({1, 2, 3}), "pattern tool step per size"},
    {11206, kAnySubAction, "branch on \"$$11206\": 1 by word 1, else by word 2"},
    {11211, kAnySubAction, "pattern tool step per size"},
    {11214, SubActions({0, 1, 2, 3}), "pattern tool step per size: 3 does nothing"},
    {11227, kAnySubAction, "branch on \"$$11227\""},
    {11232, kAnySubAction, "projection tags of step 1's element"},
    {11233, kAnySubAction, "branch on \"$$11233\""},
    {11246, kAnySubAction, "piece tool step"},
    {11248, kAnySubAction, "branch on \"$$11248\""},
    {11250, kAnySubAction, "branch on \"$$11250\": 1 by word 284, else by words 1 and 2"},
    {11251, kAnySubAction, "branch on \"$$11251\""},
    // notch references and measures
    {11601, kAnySubAction, "notch positions collected over passes"},
    {11603, kAnySubAction, "lengths for the sleeve notch dialog"},
    {11604, kAnySubAction, "notch record applied"},
    // seam allowance: 1 edges, 2 widths per edge, 3 the record's choice, 4 corners
    {11801, SubActions({1, 2, 3, 4}), "seam allowance steps"},
    {11803, kAnySubAction, "branch on \"$$11803\""},
    {11817, kAnySubAction, "net pattern: 1 edges, 2 and 3 widths, else the alternative"},
    // measurement in the key-in bar
    {12207, kAnySubAction, "branch on \"$$12207\""},
    {12407, kAnySubAction, "measure: one element"},
    {12408, kAnySubAction, "measure: two points"},
    {12409, kAnySubAction, "measure: two points"},
    {12412, kAnySubAction, "measure: two elements"},
    {12415, kAnySubAction, "measure: one element"},
    {12703, kAnySubAction, "branch on \"$$12703\""},
    {12806, kAnySubAction, "branch on \"$$12806\""},
    {12901, kAnySubAction, "branch on \"$$12901\": the method"},
    // flipping the dragged shape: 1 clears the record, 2 flips about the click
    {13003, SubActions({1, 2}), "flip the dragged shape"},
    // grading-rule input in the key-in bar
    {14001, kAnySubAction, "grading rule input"},
    {14002, kAnySubAction, "grading rule input"},
    {14003, SubActions({1, 2}), "grading direction marker: 1 drawn, 2 turned"},
    {14004, kAnySubAction, "grading rule input"},
    {14005, kAnySubAction, "grading rule input"},
    {14006, kAnySubAction, "grading rule input"},
    {14007, kAnySubAction, "grading rule input at step sub-action"},
    {14008, kAnySubAction, "grading rule input; 2 branches on the chosen variant"},
    {14009, kAnySubAction, "grading rule input; 2 branches on the chosen variant"},
    {14010, kAnySubAction, "grading rule input"},
    {14011, kAnySubAction, "grading rule input"},
    {14012, kAnySubAction, "grading rule input; 2 branches on the chosen variant"},
    {14013, kAnySubAction, "grading rule input"},
    {14014, kAnySubAction, "grading rule input"},
    {14015, kAnySubAction, "grading rule input at step sub-action"},
    {14016, kAnySubAction, "grading rule input"},
    {14017, kAnySubAction, "grading rule input"},
    {14018, kAnySubAction, "grading rule input"},
    {14019, kAnySubAction, "grading rule input; 2 branches on the chosen variant"},
    {14020, kAnySubAction, "grading rule input; 2 branches on the chosen variant"},
    {14021, kAnySubAction, "grading rule input"},
    {14022, kAnySubAction, "grading rule input; 2 branches on the chosen variant"},
    {14023, kAnySubAction, "grading rule input; 2 branches on the chosen variant"},
    {14024, kAnySubAction, "grading rule input"},
    {14027, kAnySubAction, "grading rule input"},
    // special elements of the grading
    {14104, SubActions({1, 2}), "point of a special element: 1 taken, 2 moved"},
    {14105, kAnySubAction, "grading rule input"},
    {14106, kAnySubAction, "measured and presented in the key-in bar"},
    {14110, kAnySubAction, "grading rule input"},
    {14111, SubActions({1, 2}), "special elements mirrored: 1 dragged, 2 flipped"},
    {14112, SubActions({1, 2}), "special elements mirrored: 1 dragged, 2 flipped"},
    {14114, kAnySubAction, "grading rule input"},
    {14301, kAnySubAction, "branch on \"$$14301\""},
    {14302, kAnySubAction, "point for the move-rule dialog"},
    {14303, kAnySubAction, "measure: one element"},
    {14701, kAnySubAction, "grading rule input; 2 branches on the chosen variant"},
    // result reference drawn by the view: 1 takes step 1's reference, others nothing
    {14803, kAnySubAction, "result reference from step 1"},
    {14804, kAnySubAction, "result reference from step 1"},
    {14806, kAnySubAction, "result reference from step 1"},
    {14807, kAnySubAction, "result reference from step 1"},
    {14820, kAnySubAction, "nearest special element for a text dialog"},
    {16085, kAnySubAction, "branch on \"$$16085\": 1 the first pass, else a further pass"},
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

// ---- group, first and second parameters the command groups carry out
// A row covers the seconds secondLow to secondHigh of one group and first parameter.
// Combinations that a group accepts but for which it does nothing are left out: a
// command without group work names kNoGroup instead.
struct GroupRange {
  int16_t group;
  int16_t first;
  uint16_t secondLow;
  uint16_t secondHigh;
  const char* what;
};
inline constexpr uint16_t kAnySecondHigh = 0xFFFF;
// Group, first and second all 999: the step entry returns at once, nothing is called.
inline constexpr int16_t kNoGroup = 999;

inline constexpr GroupRange kGroupRanges[] = {
    {1, 1, 1, 27, "drawing: the draw tool operation of the second parameter"},
    {2, 1, 1, 19, "editing: undo 1, redo 2, move, flip, correct, delete, clear pattern 15, align"},
    {2, 2, 1, 15, "modification: mirror, join, split, trim, corners, length, scaling"},
    {2, 3, 1, 17, "curves: curve edit operations, sleeve relation"},
    {2, 3, 19, 19, "curves: curve step 33"},
    {2, 3, 21, 21, "curves: a curve's shape carried to the other sizes"},
    {2, 4, 0, kAnySecondHigh, "curve operations: the second parameter is the operation"},
    {2, 5, 1, 3, "pieces: attributes, extraction, division"},
    {2, 5, 8, 8, "pieces: piece information"},
    {2, 5, 10, 12, "pieces: per-size operation, positions"},
    {2, 5, 14, 15, "pieces: transformations"},
    {3, 1, 1, 4, "texts: input, edit modes"},
    {3, 1, 6, 6, "texts: text table"},
    {3, 2, 2, 3, "symbols: place, replace"},
    {4, 1, 1, 8, "constructions: darts, pleats"},
    {4, 1, 11, 20, "constructions: pleat, split, spread, darts, collar, sleeve"},
    {5, 2, 1, 13, "named values built from picked points and elements"},
    {6, 1, 1, 8, "notch operations"},
    {6, 2, 1, 6, "piece tool operations"},
    {6, 4, 6, 9, "dimension marks and measures"},
    {6, 4, 11, 11, "dimension marks with text"},
    {6, 5, 1, 3, "line attributes: colour, current line type, current pen width"},
    {6, 5, 6, 13, "line attributes, marking circles, the symmetry reference"},
    {6, 6, 1, 3, "part files: register, paste"},
    {7, 1, 6, 6, "point input by values for the interrupted command"},
    {8, 1, 0, kAnySecondHigh, "grading rules: point rules and step grading"},
    {8, 2, 0, kAnySecondHigh, "grading rules: cut lines"},
    {8, 3, 0, kAnySecondHigh, "grading rules: element rules"},
    {8, 4, 0, kAnySecondHigh, "grading rules"},
    {8, 5, 0, kAnySecondHigh, "grading rules"},
    {8, 6, 0, kAnySecondHigh, "grading rules"},
    {9, 1, 1, 3, "band outline, margin frame, placed copy"},
    {10, 1, 0, 5, "pick mode of the interrupted command := second"},
    {10, 2, 7, 13, "point mode of the interrupted command := second - 7"},
};

constexpr const GroupRange* FindGroupRange(int group, int first, int second) {
  for (const GroupRange& g : kGroupRanges)
    if (g.group == group && g.first == first && second >= g.secondLow && second <= g.secondHigh) return &g;
  return nullptr;
}
constexpr bool IsNoGroup(int group, int first, int second) {
  return group == kNoGroup && first == kNoGroup && second == kNoGroup;
}

}  // namespace CommandCodes
