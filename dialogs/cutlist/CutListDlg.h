// CCutListDlg (dialog 220): the cut list of the design controller's pattern, fifteen
// lines at a time with a picture of the chosen piece and a summary per material; the
// title, remarks and material names edited in place; built again from the pattern,
// opened from and saved to ".lis" files, and printed (OK prints; Cancel closes).
// Nothing goes back to the pattern.
#pragma once
#include <array>
#include <memory>
#include <string>

#include "dialogs/cutlist/CutList.h"
#include "dialogs/library/PiecePreview.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

class CPatternData;

class CCutListDlg : public CDialog {
  DECLARE_DYNAMIC(CCutListDlg)
 public:
  static constexpr UINT IDD = 220;
  static constexpr int kLines = 15;
  static constexpr int kClientWidth = 848;
  static constexpr int kClientHeight = 611;
  enum : UINT {
    kTitle = 1798,
    kScroll = 1793,
    kRefresh = 1799,
    kShowNames = 1790,
    kShowNumbers = 1791,
    kOpen = 1090,
    kSave = 2388,
    kPieceName = 3000,
    kHeads = 3001,     // five header cells
    kNumbers = 3010,   // by line: number, name, material and count cells 15 apart
    kRemarks = 3080,   // by line
    kMaterials = 3100, // the ten name edits
    kLabels = 3110,    // summary: label and counts, ten each
    kCounts = 3120,
    kTotals = 3130,    // three cells
  };

  // `pattern` null: the design controller's.
  explicit CCutListDlg(CPatternData* pattern = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;  // prints

  // Commands, also driven by tests.
  void OnRefresh();
  void OnShowNames();
  void OnShowNumbers();
  void OnOpen();
  void OnSave();
  // Reads and writes one file (the dialogs' parts after the name is chosen).
  bool LoadFile(const std::string& path);
  bool SaveFile(const std::string& path);

  CCutList m_list;
  CCutListItem* m_selected = nullptr;
  bool m_showNames = false;
  int m_position = 0;
  int m_maximum = 0;

  void StoreEdits();
  void FillRows();
  void FillLabels();
  void ResetScroll();

 protected:
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  void OnLButtonUp(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void CreateCells();
  void BuildFromPattern();
  void ShowMaterialNames();
  void ShowSelected();
  CPatternData* Pattern() const;

  CPatternData* m_pattern;
  CFont m_font;
  CEdit m_titleEdit;
  CPiecePreview m_preview;
  CStatic m_previewName;
  std::array<CStatic, 5> m_heads;
  std::array<std::array<CStatic, 4>, kLines> m_cells;
  std::array<CEdit, kLines> m_remarks;
  std::array<CEdit, CCutList::kSlots> m_materialEdits;
  std::array<CStatic, CCutList::kSlots> m_labels;
  std::array<CStatic, CCutList::kSlots> m_counts;
  std::array<CStatic, 3> m_totals;
};

// The name with ".lis" unless it already ends so (in any case).
std::string WithListExtension(const std::string& name);
