// The printed cut list: its data lines in page order (the items, a summary heading,
// one line per material in use, the totals) split into pages of 34 lines, and the
// drawing of the pages on a printer context.
#pragma once
#include <array>
#include <string>
#include <vector>

class CCutList;
class CDC;

// One printed line: the five cells' texts.
using CutListLine = std::array<std::string, 5>;

struct CutListPage {
  bool titled = false;  // the title and the header rows before the lines
  std::vector<CutListLine> lines;
};

inline constexpr int kCutListLinesPerPage = 34;

// The material label of a slot: its name with `names`, else "Material" and its number.
std::string CutListMaterialLabel(const CCutList& list, int slot, bool names);
// "%d items:%d pieces" of a slot; empty when either count is below 1.
std::string CutListCountsText(int items, int pieces);
// The totals of the materials in use: how many, their items and pieces.
void CutListTotals(const CCutList& list, int* materials, int* items, int* pieces);

std::vector<CutListPage> CutListPages(const CCutList& list, bool names);

// Draws every page on the started document; false (and the document aborted) when
// a page could not be started or ended.
bool PrintCutListPages(CDC& dc, const CCutList& list, bool names);
