// The material usage dialog: the frame's usage sheet as a printed form, three layers
// of six sections a page, with the layers' factors and texts, the sections' counts,
// the header, remark and footer texts typed in place; calculate, paging, print, and
// the sheet saved to or read from a ".ust" file. The form is made in code at a fixed
// 943 x 600 client area; the seven buttons come from the template. Closing copies the
// form into the sheet, so nothing typed is lost.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "markerdialogs/UsageSheet.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

class CDC;
class CMarkerFile;

class CMaterialUsageDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 180;
  enum { kUp = 1096, kDown = 1097, kOpen = 1095, kCalculate = 1093, kPrint = 1094, kSave = 1098 };
  static constexpr int kColumns = 3, kRowsPerPage = 6;
  static constexpr int kClientWidth = 943, kClientHeight = 600;
  // The sheet's texts: header 1-4, remark 1-2, footer 1-4.
  enum TextField { kHeader1 = 0, kHeader4 = 3, kRemark1 = 4, kRemark2 = 5, kFooter1 = 6 };
  // A layer column's fields and a section row's fields, for the edit ids below.
  enum LayerField { kName, kFactor1, kText1, kText2, kFactor2, kText3, kText4, kText5, kText6, kLayerFields };
  enum SectionField { kSizes, kWidth, kLength, kCount, kUsage, kSectionFields };
  static constexpr int kDateId = 3020;
  static int TextEditId(int field) { return 3010 + field; }  // field 0..9 of the sheet's texts
  static int LayerEditId(int column, int field) { return 3100 + 100 * column + field; }
  static int SectionEditId(int column, int row, int field) {
    return 3100 + 100 * column + 20 + kSectionFields * row + field;
  }

  // `sheet` is the frame's working sheet; `file` the marker it is built from (none:
  // the sheet is taken as it is).
  CMaterialUsageDlg(CUsageSheet* sheet, const CMarkerFile* file, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnCancel() override;

  // (layer group, section block) of every page, group by group.
  static std::vector<std::pair<int, int>> BuildPages(const CUsageSheet& sheet);
  const std::vector<std::pair<int, int>>& Pages() const { return m_pages; }
  int CurrentPage() const { return m_page; }

  void FormToSheet();
  void ClearForm();
  void ShowPage();
  // Prints every page from the current one on, cyclically, onto `dc` as one document;
  // false when a page could not be made (the document is then aborted).
  bool PrintPages(CDC& dc);
  // The print's font: its height in the printer's units.
  static constexpr int kPrintFontHeight = 96;
  static void MakePrintFont(CFont& font, int height);

 protected:
  void OnPageUp();
  void OnPageDown();
  void OnOpenFile();
  void OnSaveFile();
  void OnPrint();
  void OnCalculate();
  DECLARE_MESSAGE_MAP()

 private:
  void CreateForm();
  void SetLabels();
  CStatic* AddLabel(int x0, int y0, int x1, int y1, const char* text, bool border = true);
  void AddCell(int x0, int y0, int x1, int y1, int id, DWORD style = 0);
  void DrawPage(CDC& dc, int page, const int grid[4]);
  CUsageLayer* ShownLayer(int column) const;

  CUsageSheet* m_sheet;
  const CMarkerFile* m_file;
  CUsageSheet m_backup;
  std::vector<std::unique_ptr<CStatic>> m_labels;
  std::vector<std::unique_ptr<CEdit>> m_edits;
  std::vector<std::pair<int, int>> m_pages;
  int m_page = 0;
  int m_lastPage = -1;
  CFont m_font;
};
