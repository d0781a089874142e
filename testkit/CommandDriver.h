// CCommandDriver: runs commands through a design controller without a screen, as
// the pattern view and the main frame would: it binds the controller to a pattern,
// a painter over a 400 x 300 raster and a command table, starts a command by id,
// feeds it clicks at world points, typed values and Shift/Ctrl, answers its dialogs
// with the records a test gives, and hands every reply the controller posts back to
// it in posting order. What was posted and the pattern afterwards are there to read.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "control/ControllerMessages.h"
#include "control/DesignController.h"
#include "control/StudioPatternModel.h"
#include "draw/DevicePainter.h"
#include "formula/GradingFormula.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DrawDevice.h"

class CCommandTable;
class CPatternData;

class CCommandDriver : public CViewReplyPort, public CFramePort, public CStepDialogFactory {
 public:
  // A reply as the view received it.
  struct Reply {
    int32_t message;
    intptr_t parameter;
    bool operator==(const Reply& o) const { return message == o.message && parameter == o.parameter; }
  };
  // Replies handed back before the driver calls the chain endless.
  static constexpr int kReplyLimit = 10000;

  // The view shows world (-5, -5) to (35, 25), 0.1 cm a pixel.
  CCommandDriver(CPatternData& pattern, const CCommandTable& table);
  ~CCommandDriver() override;

  CDesignController& Controller() { return m_controller; }
  CPatternData& Pattern() { return m_pattern; }
  CDevicePainter& Painter() { return m_painter; }
  // The 400 x 300 raster the painter draws on.
  CRasterDevice& Raster() { return *m_device; }

  // The command hub's direct call: WM_INPUT_BEGIN with the id; the result.
  int16_t Start(int32_t commandId);
  // A left click at a world point with the mouse key flags (kMouseShift, kMouseControl).
  void Click(float x, float y, int32_t keyFlags = 0);
  void RightClick(float x, float y);
  // The mouse moved to a world point, as the view's mouse-move handler reports it.
  void Move(float x, float y);
  // Enter in the key-in edit with the text; the arrow keys with no text.
  void Type(const std::string& text);
  void Arrow(int32_t key);
  // Escape in the key-in edit.
  void Escape();
  // Shift or Ctrl down and up in the key-in edit.
  void Press(int32_t key);
  void Release(int32_t key);
  // Ends every running command, the nested ones first, as a cancel of each would.
  void EndCommands();
  // Dialog `number` answers with this record: shown, it writes the parameter file as
  // the real dialog does (the int block, then the record).
  void AnswerDialog(int16_t number, std::vector<uint8_t> record);
  // Dialog `number` answers by running `answer` when shown: for a dialog that reads
  // what the steps before it left and writes files of its own, not one record.
  void AnswerDialog(int16_t number, std::function<void()> answer);

  // Every reply posted since the last ClearReplies, in order.
  const std::vector<Reply>& Replies() const { return m_replies; }
  std::vector<int32_t> Messages() const;
  void ClearReplies() { m_replies.clear(); }
  // The texts of the message boxes shown, and the dialogs shown by number.
  const std::vector<std::string>& MessageBoxes() const { return m_boxes; }
  const std::vector<int16_t>& DialogsShown() const { return m_shown; }
  // Whether a reply chain ran past kReplyLimit (a command stepping for ever).
  bool RanAway() const { return m_ranAway; }
  // The device point of a world point.
  intptr_t PointAt(float x, float y) const;

  // ---- the ports
  void PostReply(int32_t message, intptr_t parameter) override;
  void Redraw() override { ++m_redraws; }
  // How often the view was asked to be drawn again.
  int Redraws() const { return m_redraws; }
  void ShowMessage(const char* text) override { m_boxes.emplace_back(text != nullptr ? text : ""); }
  void ShowPanel(int16_t number) override { m_panels.push_back(number); }
  void ShowKeyInBar() override { ++m_keyInBarShown; }
  void HideLibraryToolBar() override { ++m_toolBarHidden; }
  bool IsControlDown() const override { return m_controlDown; }
  void SetKeyInText(const char* text) override { m_keyInText = text != nullptr ? text : ""; }
  std::unique_ptr<CStepDialog> MakeStepDialog(const StepDialogSpec& spec) override;
  // What the frame was asked to show or hide.
  const std::vector<int16_t>& PanelsShown() const { return m_panels; }
  int KeyInBarShown() const { return m_keyInBarShown; }
  int ToolBarHidden() const { return m_toolBarHidden; }
  // What the controller last put in the key-in edit.
  const std::string& KeyInText() const { return m_keyInText; }

 private:
  void Send(int32_t message, intptr_t wParam, intptr_t lParam);
  void Pump();

  CPatternData& m_pattern;
  CStudioPatternModel m_model;  // the studio's model, as vekmain runs commands on it
  CPatternFormula m_formula;
  CDesignController m_controller;
  std::shared_ptr<CRasterDevice> m_device;
  CDC m_dc;
  CDevicePainter m_painter;
  std::vector<Reply> m_replies;
  std::vector<Reply> m_queue;
  size_t m_next = 0;
  bool m_pumping = false;
  bool m_ranAway = false;
  std::vector<std::string> m_boxes;
  std::vector<int16_t> m_shown;
  std::vector<int16_t> m_panels;
  int m_keyInBarShown = 0;
  int m_toolBarHidden = 0;
  int m_redraws = 0;
  bool m_controlDown = false;  // between Press and Release of Ctrl
  std::string m_keyInText;
  std::map<int16_t, std::vector<uint8_t>> m_answers;
  std::map<int16_t, std::function<void()>> m_answerers;
  int16_t m_savedSize = 0;
};
