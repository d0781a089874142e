// The text routines of grading rule formulas: the amounts of a move formula and the
// tidying of a formula after values were put in for references. Texts are at most
// kRuleTextMax characters; nothing here reads the pattern.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr size_t kRuleTextMax = 80;

// For a move formula "...(...,x,y)": part 0 keeps the text between the first and the
// second comma (x), part 1 the text after the second comma up to the last ")" (y).
// 0; 1 when a comma, or for part 1 the ")", is missing, and the text is unchanged.
int16_t ExtractMoveArgument(int part, std::string& text);

// Tidies a formula after reference values were put in: a unary minus before a whole
// 0 goes, a doubled unary minus cancels (with the brackets of "--(...)"), a doubled
// minus between two operands becomes "+", and a negative term of more than four
// characters after a comma is bracketed. Each on its first occurrence. 0.
int16_t NormaliseRuleText(std::string& text);
