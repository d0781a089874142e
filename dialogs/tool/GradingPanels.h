// The grading commands' two modeless windows, members of the main frame and shown by
// its commands: the point rule window (dialog 5635), a list of the pattern's named
// rules whose clicked number makes "<name>" the point rule command's rule text in
// "$$PointRule"; and the angle rotation point window (dialog 202), twelve choices of
// the rotation's signs and a copy flag, kept at once in "$$14020".
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

class CPatternData;

class CPointRuleWnd : public CDialog {
  DECLARE_DYNAMIC(CPointRuleWnd)
 public:
  static constexpr UINT IDD = 5635;
  static constexpr int kRows = 10;
  static constexpr COLORREF kChosenBack = 0xBFFFBF;
  enum : UINT { kScroll = 1001, kFirstNumber = 2302, kFirstName = 2313 };

  CPointRuleWnd();
  // Made hidden with the frame as parent; FALSE when the dialog cannot be made.
  BOOL Create(CWnd* parent);
  // The pattern whose rules the window lists (not owned); null lists none.
  void SetPattern(CPatternData* pattern) { m_pattern = pattern; }

  // Enter: the rule table dialog on the pattern, the list taken again when it ends
  // with OK. Escape hides the window.
  void OnOK() override;
  void OnCancel() override;

  // The rule table dialog (false when cancelled); none set: Enter does nothing.
  static void SetRuleTableOpener(std::function<bool(CPatternData&)> opener);

  int m_first = 0;        // first shown rule, 0-based
  int16_t m_chosen = 0;   // chosen rule number, 1-based; 0 none
  std::vector<std::string> m_names;  // the pattern's rule names
  int MaxFirst() const { return std::max(0, static_cast<int>(m_names.size()) - kRows); }

  void Refresh();
  void TakeRules();
  // A click on the number label of shown row `row` (0-based).
  void ChooseRow(int row);

 protected:
  void OnShowWindow(BOOL show, UINT status);
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  void OnNumber(UINT id);
  void OnDrawItem(int id, LPDRAWITEMSTRUCT dis);
  DECLARE_MESSAGE_MAP()

 private:
  CPatternData* m_pattern = nullptr;
  CFont m_font;
  bool m_fontSet = false;
};

class CAngleRotationWnd : public CDialog {
  DECLARE_DYNAMIC(CAngleRotationWnd)
 public:
  static constexpr UINT IDD = 202;
  enum : UINT { kFirstChoice = 1689, kLastChoice = 1700, kCopy = 1979 };
  static constexpr size_t kRecordSize = 5;

  CAngleRotationWnd();
  // Made hidden with the frame as parent; "$$14020" read and written back with its
  // fixed fields. FALSE when the dialog cannot be made.
  BOOL Create(CWnd* parent);
  void OnOK() override {}
  void OnCancel() override { ShowWindow(SW_HIDE); }

  int16_t m_choice = -1;  // 0 to 11 for the twelve buttons
  uint8_t m_copy = 0;

 protected:
  void OnShowWindow(BOOL show, UINT status);
  void OnChoice(UINT id);
  void OnCopy();
  DECLARE_MESSAGE_MAP()

 private:
  void Store();
  CFont m_font;
};
