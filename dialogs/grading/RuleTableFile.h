// The rule table file (".RUL"): a pattern's named grading rules with the base size
// they were saved against, and how a read file is fitted onto another pattern's
// sizes. Also the two forms of a rule column: values (offsets as stored) and steps
// (each size's difference to its neighbour towards the base). Rows are sizes, rule i
// (from 1) owns columns 2i-1 (x) and 2i (y); cells in centimetres.
#pragma once
#include <cstdint>
#include <string>

#include "base/ByteSpan.h"
#include "pattern/LabeledTable.h"

class CFileStream;

// The extension a saved name gets when it lacks it in any letter case.
inline constexpr const char* kRuleFileExtension = ".rul";
// The rule table a dialog shows has at least this many columns (10 rules).
inline constexpr int kShownRuleColumns = 20;

// Value form to step form and back, every column, base row `base` (1-based). Rows
// below the base hold value(i+1) - value(i), rows above value(i) - value(i-1).
void RuleValuesToSteps(CLabeledTable& table, int base);
void RuleStepsToValues(CLabeledTable& table, int base);
// The same for one column.
void RuleColumnToSteps(CLabeledTable& table, int column, int base);

// Deletes, from the last to the first, every rule whose x column has no label or an
// empty name (both its columns go).
void DropUnnamedRules(CLabeledTable& table);

// The file's bytes: the 0-based base index, then the table's stream record.
int WriteRuleTable(CFileStream& out, const CLabeledTable& table, int32_t baseIndex);
// 0 when `path` now holds the table; 1 when it could not be written (the previous
// file is left as it was). `report`: the stream's error box on a failed create.
int WriteRuleTableFile(const char* path, const CLabeledTable& table, int32_t baseIndex, bool report = true);

// Reads a whole file into `table` and its 0-based base index; 1 when it is short or
// damaged (`error` says where). The caller's own table is untouched until it swaps.
int ParseRuleTableFile(CFileStream& in, int32_t* baseIndex, CLabeledTable& table, CReadError* error = nullptr);
int ReadRuleTableFile(const char* path, int32_t* baseIndex, CLabeledTable& table, CReadError* error = nullptr,
                      bool report = true);

// The read file `file` (base row fileBase, 1-based) fitted onto `rows` sizes with the
// base row `base` (1-based): the base rows meet, rows the file lacks continue the
// nearest two rows in a straight line, and each file column becomes a column of `out`
// with its label. `out` gets `rows` rows with empty labels; a file without rows gives
// no columns. With `steps`, every column is turned into step form. 0, 1 out of memory.
int FitRuleTable(const CLabeledTable& file, int64_t fileBase, int rows, int base, bool steps, CLabeledTable& out);

// The name the file is saved under: `path`, with ".rul" appended unless its last four
// characters are ".rul" in any letter case.
std::string RuleFileName(const std::string& path);
