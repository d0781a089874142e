// The notch dialogs of the notch commands along elements and on sleeves:
// - CElementNotchDlg (1625): up to ten notch distances, each from the previous notch,
//   as formulas (one per row for every size) or as numbers per checked size, and two
//   notch styles; command 11601 keeps them in "$$11601" (mode 1), 11604 in "$$11604".
// - CSleeveNotchDlg (1081, "$$11603"): the front's and back's armhole, sleeve cap and
//   ease lengths with five notch distances each, the cap's distances following the
//   armhole's by the ease (or the other way round).
// Lengths are kept in centimetres and shown in the display unit.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/library/EditableListCtrl.h"
#include "dialogs/tool/ToolDialog.h"

class CDesignController;

class CElementNotchDlg : public CToolDialog {
  DECLARE_DYNAMIC(CElementNotchDlg)
 public:
  static constexpr UINT IDD = 1625;
  static constexpr size_t kRecordSize = 4878;
  static constexpr int kRows = 10;
  static constexpr int kMostSizes = 100;  // room of a row's distances
  static constexpr size_t kFormulaRoom = 80;
  static constexpr int kNotchList = 2358;
  static constexpr int kReferenceList = 2382;
  enum : size_t {
    kOn1 = 0, kOn2 = 2, kShape1 = 4, kShape2 = 6, kSize12 = 8, kSize22 = 12, kSize11 = 16, kSize21 = 20,
    kInputMode = 24, kRowsInUse = 26, kFormulas = 28, kDistances = 828, kChain = 4828, kReference = 4830,
    kOption = 4872, kEndNotches = 4874,
  };
  static size_t DistanceAt(int row, int size) { return kDistances + 4 * (static_cast<size_t>(row) * kMostSizes + static_cast<size_t>(size)); }

  CElementNotchDlg();
  ~CElementNotchDlg() override;
  std::string RecordName() const override { return m_mode == 1 ? "11601" : "11604"; }

  CDesignController* m_controller = nullptr;
  // The checked sizes (piece ids) in shown-list order, at most kMostSizes.
  const std::vector<int32_t>& CheckedSizes() const { return m_sizes; }
  int RememberedRow() const { return m_row; }
  // A click on the notch list at a client point: its row and column remembered.
  void ClickNotchList(CPoint p);
  // A double click on the reference list at a client point: "[name]" of its row added
  // to the remembered row's formula (formula mode only).
  void InsertReference(CPoint p);

 protected:
  BOOL OnInitDialog() override;
  int CaptionText() const override { return 18231; }
  void SetDefaults() override;
  void Show() override;
  void ReadControls() override;
  void FindSizes();
  void FillReferences();
  // The formula's value for a size: the evaluator bound to it.
  float Evaluate(const std::string& formula, int32_t piece);
  int16_t CountRowsInUse();

  void OnChoice(UINT id);
  void OnEndNotch(UINT id);
  void OnShape(UINT id);
  void OnDrawItem(int id, LPDRAWITEMSTRUCT dis);
  void OnNotchClick(NMHDR* nm, LRESULT* result);
  void OnReferenceDoubleClick(NMHDR* nm, LRESULT* result);

  CEditableListCtrl m_notches;
  CListCtrl m_references;
  CPictureButtonRow m_row1;
  CPictureButtonRow m_row2;
  std::vector<int32_t> m_sizes;
  int m_notchColumns = 0;
  int m_referenceColumns = 0;
  int m_row = -1;
  int m_column = -1;
  DECLARE_MESSAGE_MAP()
};

class CSleeveNotchDlg : public CToolDialog {
  DECLARE_DYNAMIC(CSleeveNotchDlg)
 public:
  static constexpr UINT IDD = 1081;
  static constexpr size_t kRecordSize = 220;
  static constexpr int kTableRows = 6;
  static constexpr int kTableColumns = 8;
  static constexpr int kFirstCell = 591;
  enum : size_t { kShape1 = 0, kShape2 = 2, kSize12 = 4, kSize22 = 8, kSize11 = 12, kSize21 = 16, kTable = 20,
                  kEntryRows = 212, kFrontSide = 214, kBackSide = 216 };
  // Rows of the length table: front armhole, cap, ease; back armhole, cap, ease.
  // Columns: 0 total A, 1 to 5 the notch distances, 6 their sum B, 7 A - B.
  static size_t CellAt(int row, int column) { return kTable + 4 * static_cast<size_t>(row * kTableColumns + column); }

  CSleeveNotchDlg();
  std::string RecordName() const override { return "11603"; }

 protected:
  int CaptionText() const override { return 18241; }
  void SetDefaults() override;
  void Show() override;
  void ReadControls() override;
  void Sums();
  void OnRecalculate(UINT id);
  void OnShape(UINT id);
  void OnDrawItem(int id, LPDRAWITEMSTRUCT dis);
  CPictureButtonRow m_row1;
  CPictureButtonRow m_row2;
  DECLARE_MESSAGE_MAP()
};
