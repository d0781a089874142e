// CPieceInfoDlg (dialog 1621): the garment pieces of the current pattern side by side,
// eight at a time: a picture of each, its name, size and material, the width, height,
// box area, perimeter and area of both its outlines and two values of its attributes,
// with a totals column and filters by piece name, size and material. A piece with
// several materials has one column per material; the totals count it once.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "shell/LabelStatic.h"
#include "dialogs/library/PiecePreview.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

class CLayerPiece;
class CDesignController;
class CPatternModel;

// One column of the table: a layer piece with one of its materials. Values 0 to 9 are
// pairs (even: the first outline, odd: the second): width, height, width x height,
// perimeter and area, in centimetres and square centimetres; 10 and 11 come from the
// piece's attribute block.
struct CPieceInfoRow {
  int32_t layer = 0;
  int32_t pieceId = 0;
  std::string material;
  float values[12] = {};
};

// The measures 0 to 9 of a layer piece; false when no outline could be built.
bool MeasurePiece(const CLayerPiece& piece, float values[10]);
// Every shown size's layer pieces (not layer 1, with shapes and a box), one row per
// material of each.
std::vector<CPieceInfoRow> CollectPieceRows(const CPatternModel& model);

// What the filters let through: a piece name, a size (its piece id) and a material;
// empty or 0 for all.
struct CPieceInfoFilter {
  std::string name;
  int32_t pieceId = 0;
  std::string material;
};
// The rows that pass, in order, and the totals of values 0 to 9 over them in the
// display unit, each layer piece counted once whatever its materials.
std::vector<const CPieceInfoRow*> FilterRows(const CPatternModel& model, const std::vector<CPieceInfoRow>& rows,
                                             const CPieceInfoFilter& filter, float totals[10]);
// A value in the display unit: lengths once, areas (values 4, 5, 8, 9) twice.
float DisplayValue(int index, float value);

class CPieceInfoDlg : public CDialog {
  DECLARE_DYNAMIC(CPieceInfoDlg)
 public:
  static constexpr UINT IDD = 1621;
  static constexpr int kColumns = 8;
  static constexpr int kScroll = 2065;
  static constexpr int kNameFilter = 2066, kSizeFilter = 2067, kMaterialFilter = 2068;
  // Three text cells (name, size, material) and twelve value cells a column, column 8
  // the totals; every cell has an id of its own.
  static constexpr int TextId(int column, int j) { return 6300 + 3 * column + j; }
  static constexpr int ValueId(int column, int j) { return 6500 + 12 * column + j; }

  explicit CPieceInfoDlg(CWnd* parent = nullptr);
  ~CPieceInfoDlg() override;
  // The controller whose command opened the table (the step dialog factory sets it);
  // the studio's when none did.
  CDesignController* m_controller = nullptr;

  BOOL OnInitDialog() override;
  void OnCancel() override;
  void OnOK() override { OnPrint(); }  // the print button
  // The filtered columns on the chosen printer, nine a page beside the row heads, the
  // totals after the last; nothing without a printer.
  void OnPrint();
  // Draws the pages on a context whose document is started: false when a page failed.
  bool PrintPages(CDC& dc);
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  void OnFilterChange(UINT id);

  void CollectRows();
  void ShowColumns();
  const std::vector<CPieceInfoRow>& Rows() const { return m_rows; }
  const std::vector<const CPieceInfoRow*>& Shown() const { return m_shown; }
  const float* Totals() const { return m_totals; }
  // The text a cell shows, by its id.
  CString CellText(int id) const;
  int32_t m_firstColumn = 0;
  int32_t m_largestFirstColumn = 0;

 private:
  // A cell's text, by its control id (the cells paint their own text).
  void SetCell(int id, const char* text);
  bool PrintAllPages(CDC& dc);
  void PrintColumn(CDC& dc, int x, int width, int unit, const CPieceInfoRow* row, bool header);
  CFont m_font;
  std::unique_ptr<CPiecePreview> m_previews[9];
  std::vector<std::unique_ptr<CLabelStatic>> m_cells;
  std::map<int, CLabelStatic*> m_cellById;
  std::vector<CPieceInfoRow> m_rows;
  std::vector<const CPieceInfoRow*> m_shown;
  std::vector<int32_t> m_sizeIds;  // the size filter's entries after "all"
  CPieceInfoFilter m_filter;
  float m_totals[10] = {};
  DECLARE_MESSAGE_MAP()
};
