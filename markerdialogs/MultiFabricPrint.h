// The output of several fabrics: the fabrics in use, pages of ten, each with the beds
// to print (CBedChoiceDlg), and the rows and columns of printer pages the print is
// spread over. The chosen beds form one virtual sheet, columns x page width by rows x
// page height, cut into the pages; every bed gets a band of the sheet, top to bottom
// in list and bed order, into which its used length by the fabric width is drawn at
// one scale with its pieces and the fabric outline. Print prints at once and keeps the
// dialog open; the preview (pexa::CPrintPreviewDlg) shows the pages and prints too.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "draw/ViewTransform.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Print.h"

class CDC;
class CDevicePainter;
class CMarkerFile;

// The choices the dialog hands to the print job and the preview.
struct MultiFabricChoice {
  static constexpr int kLayers = 50, kBeds = 10;
  int16_t layerNumber[kLayers];           // 1..50 in layer order; -1 unused
  int16_t checked[kLayers] = {};          // 1: printed
  int16_t beds[kLayers][kBeds] = {};      // 1 printed, 0 not, -1 a bed without content
  int16_t rows = 1, columns = 1;
  MultiFabricChoice() {
    for (int16_t& n : layerNumber) n = -1;
  }
  // (layer number, bed) of every chosen bed of a checked fabric, in list and bed order.
  std::vector<std::pair<int, int>> ChosenBeds() const;
};

// Band k of n on a sheet of columns x horz by rows x vert units, 10 units kept on the
// outer edges and between bands.
DeviceRect MultiFabricBand(int k, int n, int rows, int columns, int horz, int vert);

// The pages of the preview: rows x columns pages of the aspect (width / height) fitted
// into a pane of width x height and centred there.
struct PreviewGrid {
  double left = 0, top = 0, pageWidth = 0, pageHeight = 0;
};
PreviewGrid FitPreviewGrid(double aspect, int width, int height, int rows, int columns);

// Draws page `page` (0-based, row by row) of the sheet: each chosen bed in its band,
// mapped into `pageArea`, the device rectangle of the page (the whole page of
// horz x vert units, at its top left).
void DrawMultiFabricPage(CDevicePainter& painter, CDC& dc, const CMarkerFile& file, const MultiFabricChoice& choice,
                         int page, int horz, int vert, const DeviceRect& pageArea);

// The print job on a printer context: a document "Pexa" of rows x columns pages. The
// number of pages made; 0 (and nothing printed) without a chosen bed, -1 when a page
// failed (the pages so far are dropped).
int PrintMultiFabric(CDC& dc, const CMarkerFile& file, const MultiFabricChoice& choice);

class CBedChoiceDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 1675;
  static constexpr int kBoxes[10] = {2029, 2030, 2031, 2032, 2033, 1024, 1025, 1026, 1027, 1028};
  enum { kSelectAll = 3, kClearAll = 1225 };
  explicit CBedChoiceDlg(CWnd* parent = nullptr) : CDialog(kTemplate, parent) {}
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  int16_t m_flags[10] = {};  // 1 chosen, 0 not, -1 no such bed

 protected:
  void OnSelectAll();
  void OnClearAll();
  DECLARE_MESSAGE_MAP()

 private:
  CFont m_font;
};

class CMultiFabricPrintDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 623;
  static constexpr int kRows = 10;
  static constexpr int kChecks[kRows] = {2029, 2030, 2031, 2032, 2033, 1024, 1025, 1026, 1027, 1028};
  enum { kFirstBedButton = 2362, kFirstBedLabel = 2372, kPrevious = 2391, kNext = 2390, kPreview = 1231,
         kRowsEdit = 2357, kColumnsEdit = 2358 };

  CMultiFabricPrintDlg(CMarkerFile* file, CWnd* parent = nullptr);
  ~CMultiFabricPrintDlg() override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  // The choices as the dialog holds them (the shown page's checks saved first).
  MultiFabricChoice& Choice();
  // Reads rows and columns from their edits; false unless both are above 0.
  bool ReadSheets();
  // The printer of the next job from the preview: the one last chosen, else the
  // default; null without one. The caller deletes it.
  HDC MakePrinterDC();
  // Runs the printer chooser again (the preview's printer set-up).
  void SetUpPrinter();

  int m_nLayerCount = 0;
  int m_nPages = 1, m_nPage = 1;
  CString m_strColumns = "1", m_strRows = "1";
  std::unique_ptr<CPrintDialog> m_pPrintDlg;

 protected:
  void OnPrevious();
  void OnNext();
  void OnPreview();
  void OnBedButton(int row);
  DECLARE_MESSAGE_MAP()

 private:
  void ShowPage();
  void SaveChecks();
  CString BedLabel(int position) const;
  CMarkerFile* m_file;
  MultiFabricChoice m_choice;
  bool m_chosen = false;  // a printer was chosen in this dialog
  CFont m_font;
};

namespace pexa {

// The preview's drawing pane: an edit control whose painting shows the pages.
class CPrintPreviewPane : public CEdit {
 public:
  CMultiFabricPrintDlg* m_owner = nullptr;
  double m_aspect = 1;  // the printer page's width / height
  int m_horz = 0, m_vert = 0;
  // Paints the pages into `area` of `dc`.
  void Paint(CDC& dc, const CRect& area);

 protected:
  void OnPaint();
  DECLARE_MESSAGE_MAP()
};

class CPrintPreviewDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 401;
  enum { kPane = 1231, kSetUp = 1232 };
  explicit CPrintPreviewDlg(CMultiFabricPrintDlg* owner, CWnd* parent = nullptr)
      : CDialog(kTemplate, parent), m_owner(owner) {}
  BOOL OnInitDialog() override;
  void OnOK() override;
  CPrintPreviewPane& Pane() { return m_pane; }

 protected:
  void OnSetUp();
  DECLARE_MESSAGE_MAP()

 private:
  void TakePageSize();
  CMultiFabricPrintDlg* m_owner;
  CPrintPreviewPane m_pane;
  CFont m_font;
};

}  // namespace pexa
