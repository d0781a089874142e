// CStepPlayerDlg (dialog 208): replays the construction history of a pattern file on a
// copy of its own, step by step: one step, ten, to a chosen number or to the end, and
// back by emptying the copy and replaying from the first step. It shows the inputs of
// the next step and takes edited texts and dialog values into it (Apply), deletes
// steps, saves the copy and hands it to the pattern design module through a file the
// main frame opens and then deletes. Every history operation binds the design
// controller to the copy first and gives the controller back as it found it after.
#pragma once
#include <cstdint>
#include <map>
#include <utility>
#include <memory>
#include <vector>

#include "base/Containers.h"
#include "dialogs/library/PiecePreview.h"
#include "platform/core/String.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "geometry/GeometryEngine.h"
#include "platform/ui/ToolBar.h"

class CElementPainter;
class CHistoryStep;
class CInputController;
class CLabeledTable;
class CSizeTableModel;
class CPatternData;
class CStyleFile;

// The player's preview: the copy's chosen sizes, and over them the element of the
// clicked input rows in the highlight colour.
class CStepPreview : public CPiecePreview {
 public:
  // Replaces the highlighted element (an empty reference: none) and repaints.
  void Highlight(const CGeoRef& element);
  const CGeoRef& Highlighted() const { return m_highlight; }
  void OnPaint();

 private:
  CGeoRef m_highlight{};
  DECLARE_MESSAGE_MAP()
};

class CStepPlayerDlg : public CDialog {
  DECLARE_DYNAMIC(CStepPlayerDlg)
 public:
  static constexpr UINT IDD = 208;
  static constexpr UINT kMenu = 209;
  static constexpr UINT kToolBar = 214;
  // Commands of the menu and the tool bar.
  enum : UINT {
    kOpen = 32851, kExit = 32852, kForward = 32853, kBack = 32854, kForwardFast = 32855, kBackFast = 32856,
    kGoTo = 32857, kForwardToEnd = 32858, kBackToHead = 32859, kStepBox = 32868, kSave = 32872, kSaveAs = 32873,
    kReturn = 32874, kSizes = 32875, kSizeTable = 32876, kDeleteCurrent = 32877, kDeleteToEnd = 32878,
  };
  static constexpr int kCommandName = 2322, kInputCombo = 127, kApply = 1225, kInputList = 2358;
  static constexpr int kPreviewId = 32851;
  static constexpr int kSizeTableCommand = 9999;  // a step that only sets the size table
  static constexpr int kFastSteps = 10;

  explicit CStepPlayerDlg(CWnd* parent = nullptr);
  ~CStepPlayerDlg() override;

  // What the main frame reads after DoModal: the hand-over file written by Return.
  CString m_handOverPath;
  int16_t m_handOver = 0;
  // The folder of the hand-over files "Pat<n>.pa_" (the Par folder unless set).
  CString m_handOverFolder;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnCommandRange(UINT id) { RunCommand(id); }
  void OnListDblClk(NMHDR* hdr, LRESULT* result);
  void OnListClick(NMHDR* hdr, LRESULT* result);
  BOOL OnToolTipNeedText(UINT id, NMHDR* hdr, LRESULT* result);
  // The elements the selected rows of a point or pick input stand for, highlighted.
  void OnInputListClick();

  // The commands, each as its menu item runs it (the ids above).
  void RunCommand(UINT id);
  // Loads a pattern file into the copy and rewinds (Open after its file dialog):
  // false, with the message shown, when the file is missing, of another kind or
  // cannot be read; the copy and the path are then as they were.
  bool OpenPattern(const char* path, bool withoutHistory = false);
  // Saves the copy as built so far (the steps not run are dropped first, after the
  // question when there are any): false, with the message, when it was not written.
  bool SaveTo(const char* path, bool ask = true);
  // Return: the copy into the first free "Pat<n>.pa_"; true when it was written.
  bool HandOver();
  // Go To with the number given.
  void GoTo(int n);

  void ShowStep(int n);
  void FillInputList(int input);
  void OnInputSelChange();
  void OnApplyInput();
  void OnInputListDblClk();
  void OnSizes();
  // Edits the copy's size table: its pieces are rebuilt from the edited sizes, and a
  // size whose measures changed, that was shown anew or that went loses its drawing,
  // which the next replay makes again. Only the copy changes. False after Cancel.
  bool OnSizeTable();
  // The edit after the editor closed with OK (the editor's model and table), for tests.
  void TakeSizeTable(CSizeTableModel& model, const CLabeledTable& oldSizes,
                     const std::vector<std::pair<int32_t, bool>>& oldSizesShown);

  // The controller the player drives (g_designController unless set, for tests).
  void SetController(CInputController* controller) { m_controller = controller; }
  // A tool-tip's text for a command: the part after "\n", else before "(", else all.
  static CString TipText(const char* text);

  int32_t Position() const { return m_position; }
  int32_t FirstStep() const { return m_firstStep; }
  int32_t StepCount() const { return m_stepCount; }
  const CString& Path() const { return m_path; }
  CStyleFile* Copy() const { return m_copy.get(); }
  const CIntArray& SizeList() const { return m_sizeList; }
  CHistoryStep* ShownStep() const { return m_shownStep; }
  CStepPreview& Preview() { return m_preview; }

 private:
  // Binds the controller to the copy, its preview's painter and the size list, and
  // gives back what it was bound to when the scope ends.
  class Binding;
  bool NeedSizes();
  bool PastEnd();
  void Replay(int first, int last);
  void TruncateSteps(int n);
  void Refresh();
  void MakeToolBar();
  int StepTotal() const;

  CHistoryStep* m_shownStep = nullptr;
  int32_t m_position = 2;
  int32_t m_firstStep = 1;
  int32_t m_stepCount = 0;  // nothing to run before the first Open
  CString m_path;
  CEdit m_stepBox;
  CComboBox m_combo;
  CListCtrl m_list;
  CFont m_font;
  CStepPreview m_preview;
  CToolBar m_toolBar;
  std::unique_ptr<CStyleFile> m_copy;
  CIntArray m_sizeList;
  std::map<UINT, int> m_tips;
  CInputController* m_controller = nullptr;
  // Dialog values a double click took for an input (by its index in the shown step)
  // after the tool dialog's OK, for Apply; the tool's own file is given back.
  std::map<int, std::vector<uint8_t>> m_dialogValues;
  DECLARE_MESSAGE_MAP()
};
