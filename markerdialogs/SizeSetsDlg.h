// CSizeSetsDlg: sets of each size to add to or take from a layer (template 5632).
// For one style and one layer it lists the sizes that have sets and pieces there, ten
// to a page, each with its normal and reversed sets now in the layer and an input cell
// (CSizeSetsGrid with its in-place editor CGridCellEdit); OK turns the inputs into
// change records for the frame to apply.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/gdi/GdiObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

class CMarkerFile;

// Posted to the dialog when the cell editor is done (Enter or the focus gone).
inline constexpr UINT WM_GRIDCELL_DONE = WM_USER + 200;

class CGridCellEdit : public CEdit {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CSizeSetsGrid : public CWnd {
 public:
  static constexpr int kRows = 21;  // the header and two rows for each of ten sizes
  static constexpr int kColumns = 4;
  static constexpr int kPageSizes = 10;

  // What the grid shows: the listed sizes (0-based) of `style` in `layer` (0-based).
  void SetSource(const CMarkerFile* file, int style, int layer);
  // The dialog's in-place editor that a click on an input cell opens.
  void SetEditor(CGridCellEdit* editor) { m_editor = editor; }
  void SetSizes(std::vector<int> sizes);
  const std::vector<int>& GetSizes() const { return m_sizes; }
  // Per listed size: the normal and reversed input.
  const std::vector<std::array<int32_t, 2>>& GetInputs() const { return m_inputs; }
  void ClearInputs();
  int GetPageCount() const { return (static_cast<int>(m_sizes.size()) + kPageSizes - 1) / kPageSizes; }
  int GetPage() const { return m_page; }
  void SetPage(int page);
  int GetRowsShown() const { return m_rowsShown; }
  // Row 1..20 below the header at a client point, 0 for the header, -1 outside; the
  // column likewise.
  void HitTest(CPoint point, int* row, int* column) const;
  CRect CellRect(int row, int column) const;
  bool IsEditing() const { return m_editing; }
  // Opens the editor `edit` on `row` (its input, or empty beyond the listed sizes).
  void OpenEditor(CGridCellEdit& edit, int row);
  // Stores the editor's text (empty counts 0) as the open row's input when the row
  // belongs to a listed size, then hides the editor.
  void CommitEditor(CGridCellEdit& edit);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // The index into the inputs of a row of the page, or -1 beyond the listed sizes.
  int InputIndex(int row) const;
  void Paint();
  const CMarkerFile* m_file = nullptr;
  CGridCellEdit* m_editor = nullptr;
  int m_style = 0, m_layer = 0;
  std::vector<int> m_sizes;
  std::vector<std::array<int32_t, 2>> m_inputs;
  int m_page = 0;
  int m_rowsShown = 0;
  int m_editRow = 0;
  bool m_editing = false;
  CFont m_font;
};

class CSizeSetsDlg : public CDialog {
 public:
  static constexpr UINT IDD = 5632;
  static constexpr int kFontHeight = 12;
  static constexpr int kStyleLabel = 1161, kStyleList = 1160, kLayerLabel = 1163, kLayerList = 1156;
  static constexpr int kGrid = 2320, kCellEdit = 2321, kPrevious = 1225, kNext = 1226, kClear = 1227;

  // One change: style and layer (0-based), size (0-based), kind (0 normal, 1
  // reversed), count (above 0 sets to add, below 0 sets to take away).
  struct Change {
    int32_t style, layer, size, kind, count;
  };
  static_assert(sizeof(Change) == 20, "a change record is five 32-bit words");

  // `file` is the marker whose sets are changed (the program's own when null).
  explicit CSizeSetsDlg(CMarkerFile* file = nullptr, CWnd* parent = nullptr);

  // The sizes 1..count of `style` in `layer` (0-based) that have sets there, pieces
  // with a per-layer count there and a name; 0-based.
  static std::vector<int> ListSizes(const CMarkerFile& file, int style, int layer);

  // Results after IDOK.
  std::vector<Change> m_changes;
  int m_additions = 0;
  int m_removals = 0;
  int m_style = 0;
  int m_layer = 0;

  CSizeSetsGrid& Grid() { return m_grid; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void RebuildSizes();
  void UpdatePageButtons();
  CMarkerFile* m_file;
  CSizeSetsGrid m_grid;
  CGridCellEdit m_edit;
  CComboBox m_styleList, m_layerList;
  CFont m_font;
};
