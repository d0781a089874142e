// The checks every formula fuzz target makes of an evaluation's answer.
#pragma once

class CFormula;

// An error kind in range; no error with a finite value; an error with the value 0,
// except the kinds a text that evaluated to its end keeps its value with (a value
// beside another, an empty last argument), whose value is finite. Aborts with the
// target's name otherwise.
void CheckFormulaResult(const char* target, const CFormula& formula, float value);
[[noreturn]] void FormulaFuzzFault(const char* target, const char* what);
