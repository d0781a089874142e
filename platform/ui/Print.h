// Printing: the printer chooser (CPrintDialog) and printer device contexts, whose
// pages are PDF pages (cairo) that go to a print queue (CUPS) as one job at EndDoc.
// A headless run takes an answer a test queued (PrintDialogHook), else cancels.
#pragma once
#include "platform/gdi/DC.h"
#include "platform/ui/Dialog.h"

// PRINTDLG flags.
inline constexpr DWORD PD_ALLPAGES = 0x0;
inline constexpr DWORD PD_SELECTION = 0x1;
inline constexpr DWORD PD_PAGENUMS = 0x2;
inline constexpr DWORD PD_NOSELECTION = 0x4;
inline constexpr DWORD PD_NOPAGENUMS = 0x8;
inline constexpr DWORD PD_PRINTSETUP = 0x40;
inline constexpr DWORD PD_RETURNDC = 0x100;
inline constexpr DWORD PD_RETURNDEFAULT = 0x400;
inline constexpr DWORD PD_USEDEVMODECOPIES = 0x40000;
inline constexpr DWORD PD_HIDEPRINTTOFILE = 0x100000;

struct PRINTDLG {
  DWORD Flags = 0;
  HDC hDC = nullptr;  // the printer context with PD_RETURNDC after OK
  WORD nFromPage = 0, nToPage = 0, nMinPage = 0, nMaxPage = 0;
  WORD nCopies = 1;
};

// The paper of the printer contexts: A4 upright at 300 dots an inch.
inline constexpr double kPrintPaperWidthMm = 210.0;
inline constexpr double kPrintPaperHeightMm = 297.0;
inline constexpr int kPrintDpi = 300;

class CPrintDialog : public CDialog {
  DECLARE_DYNAMIC(CPrintDialog)
 public:
  // Print mode adds PD_RETURNDC (OK then makes the printer context); set-up mode
  // only chooses the printer.
  explicit CPrintDialog(BOOL printSetupOnly,
                        DWORD flags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE |
                                      PD_NOSELECTION,
                        CWnd* parent = nullptr);
  INT_PTR DoModal() override;
  // The default printer without asking (and its context with PD_RETURNDC); FALSE
  // when there is none.
  BOOL GetDefaults();
  CString GetDeviceName() const { return m_printer; }
  HDC GetPrinterDC() const { return m_pd.hDC; }
  // A new context on the chosen printer; the caller deletes it (DeleteDC).
  HDC CreatePrinterDC();
  int GetCopies() const { return m_pd.nCopies; }
  int GetFromPage() const { return m_pd.nFromPage; }
  int GetToPage() const { return m_pd.nToPage; }
  BOOL PrintAll() const { return (m_pd.Flags & (PD_PAGENUMS | PD_SELECTION)) == 0; }
  BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
  BOOL PrintSelection() const { return (m_pd.Flags & PD_SELECTION) != 0; }
  PRINTDLG m_pd;

  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  BOOL Finish();
  CString m_printer;
};

// A printer context drawing A4 pages for the queue (`copies` of the job); null when
// the queue name is unusable. The job is sent at EndDoc (nothing without a page);
// AbortDoc, or deleting the context before EndDoc, sends nothing.
HDC CreatePrinterDC(const char* queue, int copies = 1);
// Deletes a printer context (false for any other handle).
bool DeleteDC(HDC hdc);

namespace PrintDialogHook {
// Queues the answer of the next printer chooser: the queue and copies, or a cancel.
void PushPrinter(const CString& queue, int copies = 1);
void PushCancel();
void Reset();
}  // namespace PrintDialogHook

// Template and control ids of the printer chooser.
enum : int { kPrintDialogTemplate = 64104, kIdPrintQueue = 1160, kIdPrintCopies = 1161, kIdPrintCopiesSpin = 1162 };
