// The numbered texts of the grading routines' messages (vekstr.edt).
#pragma once
#include <cstdint>
#include <string>

inline constexpr int32_t kTextRuleOfPoint = 22450;       // "The rule of grade point"
inline constexpr int32_t kTextReplaceOtherRule = 22451;  // question: another kind of rule
inline constexpr int32_t kTextNoCommonReference = 22452; // the referenced point's rules differ
inline constexpr int32_t kTextRulesDiffer = 22453;       // the chosen sizes' rules differ
inline constexpr int32_t kTextDeleteAllRules = 22454;    // question: delete every rule
inline constexpr int32_t kTextMissingPoint = 22459;      // a rule names a point that is not there
inline constexpr int32_t kTextCutLineTooLong = 22900;    // a cut line of more than 20 points
inline constexpr int32_t kTextNoCutLineNumber = 22901;   // no number left for a new cut line
inline constexpr int32_t kTextReplacePartInfo = 22902;   // question: a part record of that name

// The text of the number; empty when the table has none.
std::string GradingText(int32_t number);
// The message about grade point n: the lead text, "P" and n, then the text `tail`.
std::string GradePointMessage(int32_t gradePoint, int32_t tail);
