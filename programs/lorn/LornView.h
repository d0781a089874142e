// CLornDoc and CLornView: one job window per served plotter. The view watches the
// plotter's spool folder, lists the ".plt" jobs waiting there (job name, state,
// progress, sender, date, path), sends the oldest through the port writer of the
// plotter's port kind, and pauses, continues and deletes jobs. The folder is the
// whole interface to the programs that plot: a job is written under ".tmp" and
// renamed to ".plt" when complete; the writer deletes it once the port has it all.
#pragma once
#include <cstdint>
#include <ctime>
#include <vector>

#include "devices/Plotter.h"
#include "platform/core/String.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Doc.h"
#include "platform/ui/View.h"
#include "programs/lorn/PortWriter.h"


class CLornDoc : public CDocument {
  DECLARE_DYNCREATE(CLornDoc)

 public:
  // Nothing of it is ever saved.
  BOOL IsModified() override { return FALSE; }
  BOOL SaveModified() override { return TRUE; }
};

// The view's intervals, milliseconds; the defaults are the ones users get, and the
// program folder's Lorn.ini [Timing] may shorten them (the tests do).
struct LornTiming {
  DWORD progressMs = 2000;
  DWORD rescanMs = 10000;
  PortWriterTiming writer;
};
LornTiming ReadLornTiming(const char* iniPath);

class CLornView : public CView {
  DECLARE_DYNCREATE(CLornView)

 public:
  static constexpr UINT kProgressTimer = 1430;
  static constexpr UINT kRescanTimer = 1431;
  static constexpr UINT kListId = 1;
  static constexpr int kColumnWidth = 120;
  enum Column { kName = 0, kState, kProgress, kSender, kTime, kPath, kColumnCount };
  // The name shown for a job whose file name has no brackets to read it from.
  static constexpr const char* kFallbackName = "VANDRO";

  CLornView();
  ~CLornView() override;

  // ---- the job file names: "[job][sender]<seconds>[_n].plt"
  static CString JobNameOf(const char* fileName);
  static CString SenderOf(const char* fileName);
  // The job's local date and time "%d-%d-%d %d:%d:%d"; `now` for a name without a
  // time count.
  static CString JobTimeOf(const char* fileName, time_t now);
  static CString JobTimeOf(const char* fileName) { return JobTimeOf(fileName, std::time(nullptr)); }
  // The file name back from the three parts; empty when the date has fewer than six
  // numbers.
  static CString BuildJobFileName(const char* jobName, const char* sender, const char* dateTime);
  // The line codes of a plotter record as the serial writer takes them.
  struct LineCodes {
    int baudRate, dataBits, stopBits, parity, flow;
  };
  static LineCodes LineCodesOf(const CPlotter& record);

  // The oldest ".plt" file of `folder` by last-write second, ties by name; empty for
  // none or a folder that is not there.
  static CString FindOldestJob(const char* folder);

  // ---- the queue
  CString GetSpoolFolder() const;
  CString FindNextJob() const { return FindOldestJob(GetSpoolFolder()); }
  CString GetPortName() const;
  void RefreshJobList();
  void UpdateJobStates();
  void UpdateProgress();
  // false when the job could not be started (no record or port, a port that cannot
  // be opened or is of another kind); the timers keep running and try again, and a
  // failure is told once until a job starts again.
  bool StartNextJob();
  bool OpenPort();
  // The progress text of the current job from the writer of its port kind.
  CString ProgressText() const;

  void OnPause();
  void OnContinue();
  void OnDelete();
  void OnUpdatePause(CCmdUI* ui);
  void OnUpdateContinue(CCmdUI* ui);

  // The rows' texts (for the tests and the screenshots' description).
  CListCtrl& List() { return m_list; }
  bool IsHeld() const { return !m_heldPath.IsEmpty(); }
  CPortWriter* ActiveWriter();

  CString m_currentJobPath;
  uint8_t m_sending = 1;
  CString m_plotterName;
  CSerialPortWriter m_serialWriter;
  CPortWriter m_parallelWriter;
  LornTiming m_timing;

 protected:
  void OnDraw(CDC* dc) override;
  void OnInitialUpdate() override;
  int OnCreate(LPCREATESTRUCT cs);
  void OnDestroy();
  void OnSize(UINT type, int cx, int cy);
  void OnTimer(UINT_PTR id);
  void OnContextMenu(CWnd* wnd, CPoint point);
  void OnListKeyDown(NMHDR* nm, LRESULT* result);
  LRESULT OnWriterNote(WPARAM wp, LPARAM lp);
  LRESULT OnWriterJobEnded(WPARAM wp, LPARAM lp);

 private:
  // The plotter record of the view's plotter in a device manager read from the
  // device file (none: false).
  bool LoadRecord(CPlotter* out) const;
  CString StateText(const CString& path) const;
  CPortWriter* WriterOfPort(const CString& port);
  void StopWriter(CPortWriter* writer);
  // Takes in a send thread that has ended: a held job is kept, the writer closed.
  void CollectEndedJob(CPortWriter* writer);
  void ReportOnce(int kind, const char* text);
  void WatchFolder();
  bool FolderChanged();

  struct RecordStamp {
    bool seen = false;
    long long inode = 0, size = 0, modified = 0;
    CString plotter;
    bool operator==(const RecordStamp& o) const {
      return seen == o.seen && inode == o.inode && size == o.size && modified == o.modified && plotter == o.plotter;
    }
  };
  mutable RecordStamp m_recordStamp;
  mutable bool m_recordFound = false;
  mutable CPlotter m_record;

  CListCtrl m_list;
  // A job whose port refused a byte: kept, shown as held, resumed by Continue from
  // m_heldAt, or deleted.
  CString m_heldPath;
  uint32_t m_heldAt = 0;
  uint32_t m_heldTotal = 0;
  int m_reported = 0;  // the failure last told, so that a retry does not repeat it
  int m_inotify = -1;
  CString m_watched;

  DECLARE_MESSAGE_MAP()
};
