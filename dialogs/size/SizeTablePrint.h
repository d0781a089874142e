// Printing the size table: the sizes of the editor's view across and its named
// measures down, as a ruled table cut into pages with the header row and column on
// every page. Cells and pages are in the printer's own units.
#pragma once
#include <string>
#include <vector>

class CDC;
class CSizeTableModel;

// What is printed: size names, measure labels ("name/second", or the name alone) and
// the value texts, values[measure][size], in the display unit.
struct SizePrintTable {
  std::vector<std::string> sizes;
  std::vector<std::string> measures;
  std::vector<std::vector<std::string>> values;
  bool Empty() const { return sizes.empty() || measures.empty(); }
};
// The view's sizes in view order and the measures with a name, in table order.
SizePrintTable CollectSizePrint(const CSizeTableModel& model);

// How a page takes the table: cell size, size columns and measure rows besides the
// headers (each at least 1, however wide a label is), and the margins.
struct SizePrintLayout {
  int cellWidth = 0, cellHeight = 0;
  int columns = 1, rows = 1;
  int left = 0, top = 0;
};
SizePrintLayout LayoutSizePrint(int pageWidth, int pageHeight, int cellWidth, int cellHeight);

// The pages in order: bands of `rows` measures, within each band bands of `columns`
// sizes; each page its first measure and first size (0-based).
std::vector<std::pair<int, int>> SizePrintPages(const SizePrintTable& table, const SizePrintLayout& layout);

// Prints the table's pages on a document already started, with the font and pen
// selected: false when a page did not start or end (the caller aborts the job).
bool PrintSizeTablePages(CDC& dc, const SizePrintTable& table);
