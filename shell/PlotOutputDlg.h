// CPlotOutputDlg (dialog 5654): which plotter, which pages, how many copies, output to
// a file (asking a name), a file per page, paper mode and dash lines between pages;
// kept between runs in "$$14605.par" (PlotOutputSettings.h). The marker program runs
// it in its own form (Options): its own settings file and spool-folder button, every
// opening on all pages and one copy, the scale handed in shown and typed.
#pragma once
#include <string>
#include <vector>

#include "platform/gdi/GdiObject.h"
#include "platform/ui/Dialog.h"
#include "shell/PlotOutputSettings.h"

class CPlotOutputDlg : public CDialog {
  DECLARE_DYNAMIC(CPlotOutputDlg)

 public:
  static constexpr UINT IDD = 5654;
  enum : int {
    kOnePerPage = 1099, kToFile = 1103, kAskName = 1104, kSpin = 1105, kPaperMode = 1107, kCopies = 1109,
    kDashLines = 1111, kScale = 1112, kScaleLabel = 1113, kFolder = 1119, kPlotters = 2406, kPageList = 1061,
    kAllPages = 1059, kListedPages = 1060,
  };

  // What a program other than the studio sets before the dialog opens.
  struct Options {
    const char* settingsName = "$$14605";  // the settings file of the Par folder
    int folderButton = kFolder;            // the spool-folder button of its template
    // The marker program's form: each opening starts on all pages and one copy and
    // shows m_shownScale (the stored scale is not used) in the scale edit; only print
    // queues named after a plotter are listed and names match without case; OK keeps
    // the page numbers of a page range in m_pages; a settings file that cannot be
    // written is not said.
    bool markerForm = false;
    // A program's own dialog font (kept by the caller while the dialog lives); the
    // layout's font when null.
    CFont* font = nullptr;
  };

  explicit CPlotOutputDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  // The largest x of the placed pieces, which the scale label shows.
  float m_usedLength = 0;
  // The answers after OK, as the file stores them (the plot turns the page list into
  // page numbers bounded by its page count).
  PlotOutputSettings m_settings;
  CString GetChosenPlotter() const { return m_chosenPlotter; }
  // True when the stored settings could not be written on OK: the answers still
  // hold for this plot, and the user has been told.
  bool m_saveFailed = false;
  Options m_options;
  // The marker form's scale shown on opening.
  float m_shownScale = 1.0f;
  // The marker form's pages of a page range after OK (the highest is kMaxListedPage).
  std::vector<int> m_pages;
  static constexpr int kMaxListedPage = 9999;
  // The settings file's path for the options.
  std::string SettingsPath() const;

  // The printer queues named after a configured plotter, then the plotters that
  // write files and have no queue: those plot to a file only.
  void FillPlotterList();
  bool IsFilePlotter(const char* name) const;
  bool IsFileOnly(const char* name) const;

  void OnAllPages();
  void OnListedPages();
  void OnToFile();
  void OnPlotterChange();
  // The current plotter's output folder chosen in the folder browser.
  void OnPrintPath();

 private:
  void ShowFileControls(const char* name);
  bool SameName(const std::string& a, const char* b) const;
  // The plotter chosen in the list becomes the current one, which the plot uses (the
  // marker form's: the second current plotter).
  void MakeCurrent(const char* name);

  std::vector<std::string> m_shownNames;
  std::vector<std::string> m_fileOnly;
  CString m_chosenPlotter;
  CFont m_font;

  DECLARE_MESSAGE_MAP()
};

// The dialog run for the plot layout: the answers into *out; false for Cancel.
class CWnd;
bool RunPlotOutputDialog(CWnd* parent, float usedLength, PlotOutputSettings* out);
