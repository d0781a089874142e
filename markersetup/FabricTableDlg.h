// CFabricTableDlg: the fabrics of the marker (template 1126): all 50 marker layers as
// rows, ten a page, each with its in-use flag, name, width, length and bed count and
// three buttons: the shape and grid page, save the row to a fabric file, open one into
// it. The dialog works on its own copies; OK checks the names and the bed counts and
// writes every fabric back into the marker's layers, taking the pieces off beds that
// are gone.
#pragma once
#include <array>
#include <memory>
#include <vector>

#include "markersetup/FabricRecord.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

class CMarkerFile;
class CMarkerLayer;

class CFabricTableDlg : public CDialog {
 public:
  static constexpr UINT IDD = 1126;
  static constexpr int kFontHeight = 12;
  static constexpr int kRows = 10, kPageCount = 5, kRecords = kRows * kPageCount;
  static constexpr int kNextPage = 2390, kPreviousPage = 2391;
  static constexpr int kInUseFirst = 1300, kFabricPageFirst = 1400, kSaveFirst = 1500, kOpenFirst = 1600;
  // Texts of the checks and the files.
  static constexpr int kTextFabric = 822, kTextNothingInUse = 40548, kTextNoName = 40544, kTextSameName = 40541;
  static constexpr int kTextBedCount = 40549, kTextSaveFailed = 40547, kTextOpenFailed = 40543;

  explicit CFabricTableDlg(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

  BOOL OnInitDialog() override;
  void OnOK() override;

  // For the tests: the records, the page and a row's edits (the name, width, length
  // and beds columns have no ids).
  const CFabricRecord& GetRecord(int index) const { return *m_records[static_cast<size_t>(index)]; }
  int GetPage() const { return m_page; }
  HWND GetNameEdit(int row) const { return m_rows[static_cast<size_t>(row)].name.m_hWnd; }
  HWND GetNumberEdit(int row, int column) const;  // column 1 width, 2 length, 3 beds

  // Direction code of a family's angle: exactly 0 gives 1, exactly 90 gives 2, any
  // other angle 0.
  static int16_t DirectionCode(float angle);
  // The name check over the records in order: 0 when they pass, else the message.
  static int CheckNames(const std::vector<std::unique_ptr<CFabricRecord>>& records, CString* message);

 protected:
  void OnPreviousPage();
  void OnNextPage();
  void OnFabricPage(UINT id);
  void OnSaveRow(UINT id);
  void OnOpenRow(UINT id);
  void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  struct Row {
    CButton inUse;
    CStatic number;
    CEdit name, width, length, beds;
    CButton fabricPage, save, open;
  };
  void CreateRowControls();
  void LoadRecords(const CMarkerFile* marker);
  void ShowPage();
  void ReadPage();
  void ReadRow(int row);
  bool CheckBedCounts(CString* message) const;
  void Store(CMarkerFile& marker) const;
  CFabricRecord& RecordOfRow(int row) { return *m_records[static_cast<size_t>(m_page * kRows + row)]; }

  std::vector<std::unique_ptr<CFabricRecord>> m_records;
  std::array<Row, kRows> m_rows;
  std::vector<std::unique_ptr<CStatic>> m_headers;
  int m_page = 0;
  int m_pageCount = kPageCount;
  CFont m_font;
};

// Writes one record into its layer as the fabric table's OK does: fields, grid, the
// pieces on beds beyond the bed count taken off the fabric (with the style pieces'
// placed counts), the statistics. The removals form one undoable step.
void StoreFabricRecord(const CFabricRecord& record, CMarkerFile* marker, CMarkerLayer& layer);
