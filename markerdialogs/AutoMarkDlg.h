// CAutoMarkDlg: the "Auto Mark" dialog (template 159) in which the automatic marker's
// job runs. OK starts the run and then the compaction pass, with the progress bar
// moving and Cancel served between placements; Cancel sets the job's stop flag and
// closes. The dialog is the job's host: its progress, messages and message boxes.
#pragma once

#include "nesting/AutoMarkEngine.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Dialog.h"

class CAutoMarkDlg : public CDialog, public CAutoMarkHost {
 public:
  static constexpr UINT IDD = 159;
  static constexpr UINT kProgressBar = 1088;
  static constexpr int kTextTitle = 41082;
  static constexpr int kTextOk = 901;
  static constexpr int kTextCancel = 902;
  static constexpr int kFontHeight = 12;

  explicit CAutoMarkDlg(CWnd* parent = nullptr) : CDialog(IDD, parent) {}
  // The job the dialog runs (not owned); set before the dialog is shown.
  void SetJob(CAutoMarkEngine* job) { m_job = job; }
  CAutoMarkEngine* GetJob() const { return m_job; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  void SetProgress(int percent) override;
  void PumpMessages() override;
  void ShowMessage(const char* text) override;

 private:
  CAutoMarkEngine* m_job = nullptr;
  CWnd* m_progress = nullptr;
  CFont m_font;
};
