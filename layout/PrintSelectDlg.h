// The print scale dialogs, each remembering its answer in a parameter file of the Par
// folder. CPrintSelectDlg (dialog 221), before the plot layout prints: the whole
// layout fitted to one page, or at a scale over as many pages as it needs ("$$Pring
// Select": the scale, then the mode). CPrintSelectGDlg (dialog 5659), before the
// grading print: mode 0, or one of two scales for modes 1 and 2 ("$$PringSelectG":
// both scales, then the mode). A scale the chosen mode uses has to be above 0: OK
// says so and keeps the dialog open.
#pragma once
#include <cstdint>
#include <string>

#include "platform/gdi/GdiObject.h"
#include "platform/ui/Dialog.h"

struct PrintSelection {
  int16_t mode = 0;
  float scales[2] = {1.0f, 1.0f};
};

// The files' paths in the Par folder.
std::string PrintSelectPath();
std::string PrintSelectGPath();
// One scale (`scales` 1) or two (2), then the mode. A missing or short file gives
// mode 0 and scales of 1.0 (false).
bool ReadPrintSelection(const char* path, int scales, PrintSelection* out);
bool WritePrintSelection(const char* path, int scales, const PrintSelection& selection);

class CPrintSelectDlg : public CDialog {
  DECLARE_DYNAMIC(CPrintSelectDlg)

 public:
  static constexpr UINT IDD = 221;
  enum : int { kFit = 1032, kAtScale = 1033, kScale = 1008 };

  explicit CPrintSelectDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;

  int16_t m_mode = 0;
  float m_scale = 1.0f;

 private:
  void OnFit();
  void OnAtScale();
  CFont m_font;
  DECLARE_MESSAGE_MAP()
};

class CPrintSelectGDlg : public CDialog {
  DECLARE_DYNAMIC(CPrintSelectGDlg)

 public:
  static constexpr UINT IDD = 5659;
  enum : int { kMode0 = 1032, kMode1 = 1033, kMode2 = 1034, kScale1 = 1008, kScale2 = 1009 };

  explicit CPrintSelectGDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  // The scale of the chosen mode: 1.0 for mode 0.
  float ChosenScale() const { return m_mode == 1 ? m_scale1 : m_mode == 2 ? m_scale2 : 1.0f; }

  int16_t m_mode = 0;
  float m_scale1 = 1.0f;
  float m_scale2 = 1.0f;

 private:
  void ShowMode(int16_t mode);
  void OnMode0() { ShowMode(0); }
  void OnMode1() { ShowMode(1); }
  void OnMode2() { ShowMode(2); }
  CFont m_font;
  DECLARE_MESSAGE_MAP()
};
