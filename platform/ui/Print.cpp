/*
 * Prints by drawing PDF pages into a temporary file and submitting its bytes to a queue when the
 * document ends. CPrintDialog settles the queue and copies, from a queued answer, the default
 * queue or the user, and Finish turns them into a printer context. CreatePrinterDC keeps each
 * context in a map under its handle until DeleteDC removes it. One mutex guards both that map and
 * the queued answers.
 */
#include "platform/ui/Print.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/sys/MessageBox.h"
#include "platform/sys/NamedLock.h"
#include "platform/sys/PrintJob.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MessageDialog.h"

namespace {

constexpr int kTextNoPrinter = 64133;  // "No printer is set up."
constexpr WORD kMaxCopies = 999;

// PDF pages in a file of the user's own folder, sent to the queue as one job when
// the document ends; the file goes in every case.
class CPrinterDevice : public CDocumentDevice {
 public:
  // The base class is initialised first, so it gets the path before m_path moves it away.
  CPrinterDevice(std::string queue, std::string path, int copies)
      : CDocumentDevice(path, kPrintPaperWidthMm, kPrintPaperHeightMm, kPrintDpi),
        m_queue(std::move(queue)),
        m_path(std::move(path)),
        m_copies(copies) {}
  ~CPrinterDevice() override {
    Close();
    ::unlink(m_path.c_str());
  }
  bool StartDoc(const char* name) override {
    // A second StartDoc is refused until EndDoc or AbortDoc has ended the first.
    if (!IsValid() || m_started) return false;
    m_started = true;
    m_title = name && *name ? name : "Vekora";
    return true;
  }
  bool EndDoc() override {
    if (!m_started) return false;
    m_started = false;
    // An open last page is ended by closing; a document without pages sends nothing.
    if (!Close()) return false;
    if (PageCount() == 0) return true;
    // The whole PDF is read into memory and its file removed before the job is submitted, so the
    // file is gone whether or not the queue accepts it.
    std::string bytes;
    if (std::FILE* f = std::fopen(m_path.c_str(), "rb")) {
      char buf[65536];
      size_t got;
      while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, got);
      std::fclose(f);
    }
    ::unlink(m_path.c_str());
    // Also covers a file that could not be opened.
    if (bytes.empty()) return false;
    std::string reason;
    return SubmitPrintJob(m_queue.c_str(), m_title.c_str(), kPrintFormatPdf, bytes.data(), bytes.size(), &reason,
                          m_copies);
  }
  bool AbortDoc() override {
    m_started = false;
    Close();
    ::unlink(m_path.c_str());
    return true;
  }

 private:
  std::string m_queue, m_path, m_title;
  int m_copies;
  bool m_started = false;
};

// The printer contexts handed out as handles, deleted with DeleteDC.
std::mutex& ContextLock() {
  // Allocated once and never destroyed, so it stays usable while other static objects are
  // destroyed at exit. The map and the answers below do the same.
  static auto* m = new std::mutex;
  return *m;
}
std::map<HDC, std::unique_ptr<CDC>>& Contexts() {
  static auto* m = new std::map<HDC, std::unique_ptr<CDC>>;
  return *m;
}

// An answer left at its defaults is a cancel; PushCancel relies on this.
struct SAnswer {
  bool cancel = true;
  CString queue;
  int copies = 1;
};
std::deque<SAnswer>& Answers() {
  static auto* q = new std::deque<SAnswer>;
  return *q;
}

}  // namespace

HDC CreatePrinterDC(const char* queue, int copies) {
  if (!IsPrintQueueName(queue)) return nullptr;
  std::string folder = UserRuntimeFolder();
  if (folder.empty()) {
    const char* tmp = std::getenv("TMPDIR");
    folder = tmp && *tmp ? tmp : "/tmp";
  }
  std::string path = folder + "/print-XXXXXX.pdf";
  // Creates the file and writes its unique name into `path`; the 4 is the length of ".pdf", which
  // has to stay at the end.
  const int fd = ::mkstemps(path.data(), 4);
  if (fd < 0) return nullptr;
  ::close(fd);
  auto device = std::make_shared<CPrinterDevice>(queue, path, copies < 1 ? 1 : copies);
  // Returning here drops the device, whose destructor removes the file.
  if (!device->IsValid()) return nullptr;
  auto dc = std::make_unique<CDC>(device);
  HDC h = dc->GetSafeHdc();
  std::lock_guard<std::mutex> g(ContextLock());
  Contexts()[h] = std::move(dc);
  return h;
}

bool DeleteDC(HDC hdc) {
  // Declared outside the locked block, so the context, and the device's closing and file removal
  // with it, goes after the lock is released.
  std::unique_ptr<CDC> gone;
  {
    std::lock_guard<std::mutex> g(ContextLock());
    auto it = Contexts().find(hdc);
    if (it == Contexts().end()) return false;
    gone = std::move(it->second);
    Contexts().erase(it);
  }
  return true;
}

namespace PrintDialogHook {
void PushPrinter(const CString& queue, int copies) {
  std::lock_guard<std::mutex> g(ContextLock());
  Answers().push_back(SAnswer{false, queue, copies});
}
void PushCancel() {
  std::lock_guard<std::mutex> g(ContextLock());
  Answers().push_back(SAnswer{});
}
void Reset() {
  std::lock_guard<std::mutex> g(ContextLock());
  Answers().clear();
}
}  // namespace PrintDialogHook

IMPLEMENT_DYNAMIC(CPrintDialog, CDialog)

CPrintDialog::CPrintDialog(BOOL printSetupOnly, DWORD flags, CWnd* parent) : CDialog(kPrintDialogTemplate, parent) {
  m_pd.Flags = flags | (printSetupOnly ? PD_PRINTSETUP : PD_RETURNDC);
  m_pd.nMinPage = m_pd.nFromPage = 1;
  m_pd.nMaxPage = m_pd.nToPage = 0xFFFF;
}

// After a choice: the copies kept in range and, with PD_RETURNDC, the context made.
BOOL CPrintDialog::Finish() {
  // nCopies is unsigned, so this catches just 0.
  if (m_pd.nCopies < 1) m_pd.nCopies = 1;
  if (m_pd.nCopies > kMaxCopies) m_pd.nCopies = kMaxCopies;
  if (m_pd.Flags & PD_RETURNDC) {
    m_pd.hDC = ::CreatePrinterDC(m_printer, m_pd.nCopies);
    // On failure DoModal reports a cancel, GetDefaults gives FALSE and OnOK leaves the dialog
    // open.
    if (!m_pd.hDC) return FALSE;
  }
  return TRUE;
}

INT_PTR CPrintDialog::DoModal() {
  m_pd.hDC = nullptr;
  SAnswer a;
  bool queued = false;
  {
    // The answer is copied out and the lock released before Finish runs: CreatePrinterDC takes the
    // same non-recursive mutex and would deadlock.
    std::lock_guard<std::mutex> g(ContextLock());
    if (!Answers().empty()) {
      a = Answers().front();
      Answers().pop_front();
      queued = true;
    }
  }
  if (queued) {
    if (a.cancel) return IDCANCEL;
    m_printer = a.queue;
    // Limited before the cast, since a WORD would turn 70000 into 4464. A negative count becomes
    // 0, which Finish raises to 1.
    m_pd.nCopies = static_cast<WORD>(a.copies < 0 ? 0 : a.copies > kMaxCopies ? kMaxCopies : a.copies);
    return Finish() ? IDOK : IDCANCEL;
  }
  // Checked after the queued answers, so those work without a display.
  if (!AfxCanShowDialogs()) return IDCANCEL;
  if (PrintQueues().empty()) {
    AfxMessageBox(AfxLoadText(kTextNoPrinter), MB_ICONSTOP);
    return IDCANCEL;
  }
  return CDialog::DoModal();
}

BOOL CPrintDialog::GetDefaults() {
  m_printer = DefaultPrintQueue().c_str();
  if (m_printer.IsEmpty()) return FALSE;
  return Finish();
}

HDC CPrintDialog::CreatePrinterDC() {
  if (m_printer.IsEmpty()) return nullptr;
  return ::CreatePrinterDC(m_printer, m_pd.nCopies);
}

BOOL CPrintDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  CComboBox queues;
  queues.Attach(::GetDlgItem(m_hWnd, kIdPrintQueue));
  const std::string preferred = m_printer.IsEmpty() ? DefaultPrintQueue() : std::string(m_printer.GetString());
  // The first queue stays selected when the preferred one is not listed.
  int at = 0;
  for (const std::string& q : PrintQueues()) {
    const int i = queues.AddString(q.c_str());
    if (q == preferred) at = i;
  }
  queues.SetCurSel(at);
  // The control belongs to the dialog; the local wrapper lets go of it before being destroyed.
  queues.Detach();
  SetDlgItemInt(kIdPrintCopies, m_pd.nCopies);
  SendDlgItemMessage(kIdPrintCopiesSpin, UDM_SETRANGE32, 1, kMaxCopies);
  return TRUE;
}

void CPrintDialog::OnOK() {
  CComboBox queues;
  queues.Attach(::GetDlgItem(m_hWnd, kIdPrintQueue));
  const int at = queues.GetCurSel();
  if (at >= 0) queues.GetLBText(at, m_printer);
  queues.Detach();
  BOOL ok = FALSE;
  const UINT copies = GetDlgItemInt(kIdPrintCopies, &ok, FALSE);
  // Unreadable input counts as one copy; a typed 0 passes here and becomes 1 in Finish.
  m_pd.nCopies = static_cast<WORD>(ok ? (copies > kMaxCopies ? kMaxCopies : copies) : 1);
  // Returning without the base class's OnOK keeps the dialog open for another choice.
  if (m_printer.IsEmpty() || !Finish()) return;
  CDialog::OnOK();
}
