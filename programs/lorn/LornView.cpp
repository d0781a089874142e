#include "programs/lorn/LornView.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Folders.h"
#include "devices/DevManager.h"
#include "devices/HpglWriter.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/Profile.h"
#include "platform/ui/App.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Message.h"
#include "programs/lorn/LornText.h"

IMPLEMENT_DYNCREATE(CLornDoc, CDocument)
IMPLEMENT_DYNCREATE(CLornView, CView)

BEGIN_MESSAGE_MAP(CLornView, CView)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_TIMER()
  ON_WM_CONTEXTMENU()
  ON_COMMAND(32777, OnPause)
  ON_COMMAND(32778, OnContinue)
  ON_COMMAND(32783, OnDelete)
  ON_UPDATE_COMMAND_UI(32777, OnUpdatePause)
  ON_UPDATE_COMMAND_UI(32778, OnUpdateContinue)
  ON_NOTIFY(LVN_KEYDOWN, CLornView::kListId, OnListKeyDown)
  ON_MESSAGE(CPortWriter::kNoteMessage, OnWriterNote)
  ON_MESSAGE(CPortWriter::kJobEndedMessage, OnWriterJobEnded)
END_MESSAGE_MAP()

namespace {

// Text numbers of the job window.
constexpr int kHeaderName = 55001, kHeaderState = 950, kHeaderProgress = 55002, kHeaderSender = 55003,
              kHeaderTime = 55004;
constexpr int kTextPaused = 55005, kTextSending = 55006, kTextWaiting = 55007, kTextContinue = 55008,
              kTextDelete = 55009, kTextHeld = 55028;
constexpr UINT kPause = 32777, kContinue = 32778, kDelete = 32783;

// The failures told once each until a job starts again.
enum Failure { kNoFailure = 0, kNoRecord, kPortFailed, kOtherPort };

CString PortsFile() { return CString(g_folders.Path(CDataFolders::kProgram)) + "/Ports.ini"; }

bool SamePath(const CString& a, const CString& b) { return !a.IsEmpty() && a.CompareNoCase(b) == 0; }

CString PortKind(CString port) {
  port.TrimLeft();
  return port.Left(3);
}

CString Percent(uint64_t written, uint64_t total) {
  CString text;
  text.Format("%d %%", static_cast<int>(written * 100 / total));
  return text;
}

}  // namespace

LornTiming ReadLornTiming(const char* ini) {
  LornTiming t;
  auto read = [ini](const char* key, DWORD def) {
    return static_cast<DWORD>(GetPrivateProfileInt("Timing", key, static_cast<int>(def), ini));
  };
  t.progressMs = std::max<DWORD>(read("ProgressMs", t.progressMs), 10);
  t.rescanMs = std::max<DWORD>(read("RescanMs", t.rescanMs), 10);
  t.writer.pauseStepMs = read("PauseStepMs", t.writer.pauseStepMs);
  t.writer.afterDeleteMs = read("AfterDeleteMs", t.writer.afterDeleteMs);
  t.writer.afterJobMs = read("AfterJobMs", t.writer.afterJobMs);
  return t;
}

CLornView::CLornView() {
  m_timing = ReadLornTiming(CString(g_folders.Path(CDataFolders::kProgram)) + "/Lorn.ini");
  m_serialWriter.m_timing = m_timing.writer;
  m_parallelWriter.m_timing = m_timing.writer;
}

CLornView::~CLornView() {
  if (m_inotify >= 0) ::close(m_inotify);
}

void CLornView::OnDraw(CDC* dc) { (void)dc; }

int CLornView::OnCreate(LPCREATESTRUCT cs) {
  if (CView::OnCreate(cs) == -1) return -1;
  if (!m_list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, CRect(0, 0, 0, 0), this, kListId))
    return -1;
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  const int headers[] = {kHeaderName, kHeaderState, kHeaderProgress, kHeaderSender, kHeaderTime};
  for (int i = 0; i < 5; ++i) m_list.InsertColumn(i, LornText(headers[i]), LVCFMT_CENTER, kColumnWidth);
  m_list.InsertColumn(kPath, "", LVCFMT_CENTER, 0);
  m_serialWriter.m_notify = m_hWnd;
  m_parallelWriter.m_notify = m_hWnd;
  return 0;
}

void CLornView::OnSize(UINT type, int cx, int cy) {
  (void)type;
  if (m_list.m_hWnd != nullptr) m_list.MoveWindow(0, 0, cx, cy);
}

void CLornView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  SetTimer(kProgressTimer, m_timing.progressMs);
  SetTimer(kRescanTimer, m_timing.rescanMs);
}

void CLornView::OnDestroy() {
  BeginWaitCursor();
  for (CPortWriter* w : {static_cast<CPortWriter*>(&m_serialWriter), &m_parallelWriter}) {
    if (!w->HasThread()) continue;
    // The job stays in the folder; the next start sends it again.
    w->m_stop = 1;
    w->WaitForEnd(w->EndBound());
    w->Close();
  }
  EndWaitCursor();
  KillTimer(kProgressTimer);
  KillTimer(kRescanTimer);
  CView::OnDestroy();
}

// ---- the plotter record and its folder

bool CLornView::LoadRecord(CPlotter* out) const {
  // The device file is read again only when it changed (the timers ask many times a
  // second while jobs go).
  struct stat st {};
  const CString file = CString(g_folders.Path(CDataFolders::kProgram)) + "/Device.drv";
  const bool seen = ::stat(file, &st) == 0;
  const RecordStamp stamp{seen, static_cast<long long>(st.st_ino), static_cast<long long>(st.st_size),
                          static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec, m_plotterName};
  if (!(m_recordStamp == stamp)) {
    m_recordStamp = stamp;
    m_recordFound = false;
    CDevManager devices;
    if (seen && devices.LoadDeviceFile()) {
      for (int i = 0; i < devices.GetPlotterCount() && !m_recordFound; ++i) {
        CPlotter* p = devices.GetPlotterAt(i);
        if (p != nullptr && p->m_name.CompareNoCase(m_plotterName) == 0) {
          m_record = *p;
          m_recordFound = true;
        }
      }
    }
  }
  if (m_recordFound) *out = m_record;
  return m_recordFound;
}

CString CLornView::GetSpoolFolder() const {
  CPlotter record;
  if (LoadRecord(&record)) return PlotterSpoolFolder(record);
  return CString(g_folders.Path(CDataFolders::kHpgl)) + "/" + m_plotterName;
}

CString CLornView::GetPortName() const {
  CPlotter record;
  return LoadRecord(&record) ? record.m_port : CString();
}

CLornView::LineCodes CLornView::LineCodesOf(const CPlotter& r) {
  LineCodes c{};
  c.baudRate = std::atoi(r.m_baudRate);
  c.dataBits = std::atoi(r.m_dataBits);
  c.stopBits = r.m_stopBits.CompareNoCase("1.5") == 0 ? 1 : r.m_stopBits.CompareNoCase("2") == 0 ? 2 : 0;
  const char* parities[] = {"None", "Odd", "Even", "Mark", "Space"};
  c.parity = 0;
  for (int i = 0; i < 5; ++i)
    if (r.m_parity == parities[i]) c.parity = i;
  c.flow = r.m_flowControl == "Hardware" ? 1 : r.m_flowControl == "Xon \\ Xoff" ? 2 : 0;
  return c;
}

bool CLornView::OpenPort() {
  CPlotter record;
  if (!LoadRecord(&record)) return false;
  const CString kind = PortKind(record.m_port);
  CString port = record.m_port;
  port.TrimLeft();
  if (kind.CompareNoCase("COM") == 0) {
    const LineCodes c = LineCodesOf(record);
    return m_serialWriter.Open(port, PortsFile(), c.baudRate, c.dataBits, c.stopBits, c.parity, c.flow);
  }
  if (kind.CompareNoCase("LPT") == 0) return m_parallelWriter.Open(port, PortsFile());
  return true;
}

CPortWriter* CLornView::WriterOfPort(const CString& port) {
  const CString kind = PortKind(port);
  if (kind.CompareNoCase("COM") == 0) return &m_serialWriter;
  if (kind.CompareNoCase("LPT") == 0) return &m_parallelWriter;
  return nullptr;
}

CPortWriter* CLornView::ActiveWriter() { return WriterOfPort(GetPortName()); }

// ---- the list

CString CLornView::StateText(const CString& path) const {
  if (SamePath(path, m_heldPath)) return LornText(kTextHeld);
  if (SamePath(path, m_currentJobPath)) return LornText(m_sending != 0 ? kTextSending : kTextPaused);
  return LornText(kTextWaiting);
}

CString CLornView::ProgressText() const {
  const CPortWriter* w = const_cast<CLornView*>(this)->WriterOfPort(GetPortName());
  if (w == nullptr) return "0 %";
  const int32_t total = w->m_total;
  if (total == 0) return CString();
  if (total < 0) return "0 %";
  // 64 bits: jobs above 42,949,672 bytes overflow a 32-bit product.
  return Percent(std::min<uint64_t>(w->m_written, static_cast<uint64_t>(total)), static_cast<uint64_t>(total));
}

void CLornView::RefreshJobList() {
  namespace fs = std::filesystem;
  // The rows the user chose stay chosen over the rescan, so a Delete chosen just after
  // it still finds them.
  std::vector<CString> chosen;
  for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED))
    chosen.push_back(m_list.GetItemText(row, kPath));
  m_list.DeleteAllItems();
  const CString folder = GetSpoolFolder();
  WatchFolder();
  std::error_code ec;
  if (folder.IsEmpty() || !fs::is_directory(static_cast<const char*>(folder), ec)) return;
  struct Job {
    long long when;
    std::string name, path;
  };
  std::vector<Job> jobs;
  for (fs::directory_iterator it(static_cast<const char*>(folder), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() < 4 || CString(name.substr(name.size() - 4).c_str()).CompareNoCase(".plt") != 0) continue;
    struct stat st {};
    if (::stat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    jobs.push_back({static_cast<long long>(st.st_mtime), name, it->path().string()});
  }
  // Oldest first, each inserted at the top: the newest job heads the list.
  std::sort(jobs.begin(), jobs.end(),
            [](const Job& a, const Job& b) { return a.when != b.when ? a.when < b.when : a.name < b.name; });
  const CString progress = ProgressText();
  for (const Job& j : jobs) {
    const CString path = j.path.c_str();
    const int row = m_list.InsertItem(0, JobNameOf(j.name.c_str()));
    m_list.SetItemText(row, kState, StateText(path));
    CString shown = "0 %";
    if (SamePath(path, m_heldPath)) shown = m_heldTotal > 0 ? Percent(m_heldAt, m_heldTotal) : CString();
    else if (SamePath(path, m_currentJobPath)) shown = progress;
    m_list.SetItemText(row, kProgress, shown);
    m_list.SetItemText(row, kSender, SenderOf(j.name.c_str()));
    m_list.SetItemText(row, kTime, JobTimeOf(j.name.c_str()));
    m_list.SetItemText(row, kPath, path);
  }
  for (int row = 0; row < m_list.GetItemCount() && !chosen.empty(); ++row) {
    const CString path = m_list.GetItemText(row, kPath);
    if (std::any_of(chosen.begin(), chosen.end(), [&](const CString& c) { return SamePath(c, path); }))
      m_list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  }
}

void CLornView::UpdateJobStates() {
  for (int row = 0; row < m_list.GetItemCount(); ++row)
    m_list.SetItemText(row, kState, StateText(m_list.GetItemText(row, kPath)));
}

void CLornView::UpdateProgress() {
  const CString progress = ProgressText();
  for (int row = 0; row < m_list.GetItemCount(); ++row)
    if (SamePath(m_list.GetItemText(row, kPath), m_currentJobPath) && !IsHeld())
      m_list.SetItemText(row, kProgress, progress);
}

// ---- sending

void CLornView::ReportOnce(int kind, const char* text) {
  if (m_reported == kind) return;
  m_reported = kind;
  if (text != nullptr) AfxMessageBox(text, MB_OK);
}

void CLornView::CollectEndedJob(CPortWriter* writer) {
  // Only a thread that has ended: a timer may have started the next job before the
  // end of the last one was handled here.
  if (writer->m_busy != 0 || !writer->HasThread()) return;
  if (writer->m_held != 0 && !m_currentJobPath.IsEmpty()) {
    m_heldPath = m_currentJobPath;
    m_heldAt = writer->m_written;
    m_heldTotal = writer->m_total > 0 ? static_cast<uint32_t>(writer->m_total) : 0;
  }
  StopWriter(writer);
}

bool CLornView::StartNextJob() {
  CollectEndedJob(&m_serialWriter);
  CollectEndedJob(&m_parallelWriter);
  if (m_serialWriter.m_busy != 0 || m_parallelWriter.m_busy != 0) return true;
  // A held job keeps its place: the ones after it wait until it is continued or deleted.
  if (IsHeld()) return true;
  const CString next = FindNextJob();
  if (next.IsEmpty()) return true;
  m_currentJobPath = next;
  const CString port = GetPortName();
  if (port.IsEmpty()) {
    ReportOnce(kNoRecord, "Device.Drv file error!");
    return false;
  }
  CPortWriter* writer = WriterOfPort(port);
  if (writer == nullptr) {
    ReportOnce(kOtherPort, nullptr);
    return false;
  }
  writer->WaitForEnd(writer->EndBound());
  if (!writer->IsOpen() && !OpenPort()) {
    writer->Close();
    if (writer->m_lastNote == static_cast<uint32_t>(PortNote::kPortNotOpened))
      ReportOnce(kPortFailed, PortNoteText(PortNote::kPortNotOpened));
    else
      ReportOnce(kPortFailed, nullptr);  // a line that cannot be configured says nothing
    return false;
  }
  writer->m_timing = m_timing.writer;
  // A view that shows "paused" keeps its writer paused for the next job too.
  if (!writer->StartJob(next, 0, m_sending == 0)) return false;
  m_reported = kNoFailure;
  UpdateJobStates();
  return true;
}

void CLornView::StopWriter(CPortWriter* writer) {
  writer->WaitForEnd(writer->EndBound());
  writer->Close();
}

LRESULT CLornView::OnWriterNote(WPARAM wp, LPARAM) {
  const auto note = static_cast<PortNote>(wp);
  // A port that cannot be opened is told by StartNextJob, once.
  if (note != PortNote::kPortNotOpened && note != PortNote::kNone) AfxMessageBox(PortNoteText(note), MB_OK);
  return 0;
}

LRESULT CLornView::OnWriterJobEnded(WPARAM wp, LPARAM) {
  auto* writer = reinterpret_cast<CPortWriter*>(wp);
  if (writer != &m_serialWriter && writer != &m_parallelWriter) return 0;
  CollectEndedJob(writer);
  RefreshJobList();
  StartNextJob();
  return 0;
}

void CLornView::OnTimer(UINT_PTR id) {
  if (id == kProgressTimer) {
    UpdateProgress();
    if (FolderChanged()) {
      RefreshJobList();
      StartNextJob();
    }
  } else if (id == kRescanTimer) {
    RefreshJobList();
    StartNextJob();  // a failure is told once; the next tick tries again
  }
}

// ---- the folder watch: a new job starts at once, not at the next rescan

void CLornView::WatchFolder() {
  const CString folder = GetSpoolFolder();
  if (folder == m_watched && m_inotify >= 0) return;
  if (m_inotify >= 0) ::close(m_inotify);
  m_inotify = -1;
  m_watched = folder;
  if (folder.IsEmpty()) return;
  m_inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (m_inotify >= 0 && ::inotify_add_watch(m_inotify, folder, IN_MOVED_TO | IN_CLOSE_WRITE) < 0) {
    ::close(m_inotify);
    m_inotify = -1;
  }
}

bool CLornView::FolderChanged() {
  if (m_inotify < 0) return false;
  bool changed = false;
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(m_inotify, buffer, sizeof buffer);
    if (n <= 0) break;
    for (ssize_t at = 0; at < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
      const std::string name = e->len > 0 ? e->name : "";
      if (name.size() >= 4 && CString(name.substr(name.size() - 4).c_str()).CompareNoCase(".plt") == 0) changed = true;
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
    }
  }
  return changed;
}

// ---- the commands

void CLornView::OnPause() {
  m_sending = 0;
  m_serialWriter.m_pause = 1;
  m_parallelWriter.m_pause = 1;
  UpdateJobStates();
}

void CLornView::OnContinue() {
  m_sending = 1;
  m_serialWriter.m_pause = 0;
  m_parallelWriter.m_pause = 0;
  CollectEndedJob(&m_serialWriter);
  CollectEndedJob(&m_parallelWriter);
  if (IsHeld() && m_serialWriter.m_busy == 0 && m_parallelWriter.m_busy == 0) {
    // The held job goes on with its next unsent byte.
    CPortWriter* writer = WriterOfPort(GetPortName());
    if (writer != nullptr) {
      StopWriter(writer);
      if (OpenPort() && writer->IsOpen()) {
        writer->m_timing = m_timing.writer;
        const CString path = m_heldPath;
        const uint32_t at = m_heldAt;
        m_heldPath.Empty();
        m_currentJobPath = path;
        if (!writer->StartJob(path, at)) {
          m_heldPath = path;
        }
      } else {
        writer->Close();
        AfxMessageBox(PortNoteText(PortNote::kPortNotOpened), MB_OK);
      }
    }
  }
  UpdateJobStates();
}

void CLornView::OnDelete() {
  std::vector<int> rows;
  for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED))
    rows.push_back(row);
  BeginWaitCursor();
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    const CString path = m_list.GetItemText(*it, kPath);
    if (SamePath(path, m_currentJobPath)) {
      if (CPortWriter* writer = WriterOfPort(GetPortName()); writer != nullptr && writer->HasThread()) {
        writer->m_delete = 1;
        StopWriter(writer);
      }
    }
    if (SamePath(path, m_heldPath)) m_heldPath.Empty();
    ::unlink(path);  // already gone when the send thread removed it
    m_list.DeleteItem(*it);
  }
  EndWaitCursor();
}

void CLornView::OnUpdatePause(CCmdUI* ui) { ui->Enable(!m_currentJobPath.IsEmpty() && m_sending != 0); }
void CLornView::OnUpdateContinue(CCmdUI* ui) {
  ui->Enable(!m_currentJobPath.IsEmpty() && (m_sending == 0 || IsHeld()));
}

void CLornView::OnListKeyDown(NMHDR* nm, LRESULT* result) {
  if (reinterpret_cast<NMLVKEYDOWN*>(nm)->wVKey == VK_DELETE) OnDelete();
  *result = 0;
}

void CLornView::OnContextMenu(CWnd* wnd, CPoint point) {
  (void)wnd;
  CMenu menu;
  if (!menu.CreatePopupMenu()) return;
  menu.AppendMenu(MF_STRING, kPause, LornText(kTextPaused));
  menu.AppendMenu(MF_STRING, kContinue, LornText(kTextContinue));
  menu.AppendMenu(MF_STRING, kDelete, LornText(kTextDelete));
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, AfxGetMainWnd());
}
