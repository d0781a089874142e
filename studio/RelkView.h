// CRelkView: the view of the pattern design module. It draws the style with its 50
// named colours, the special elements of the current piece and the running command's
// feedback; hands mouse input to its view tool or to the input controller; sets the
// direction of a text (11001) and of command 13003 by a drag; opens the user's
// context menu; and carries the module's zoom commands. The main frame's command hub reaches
// the view commands through the public entry points below.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/String.h"
#include "shell/ContextMenuFile.h"
#include "studio/VekView.h"

class CCommandScript;

class CRelkView : public CVekView {
  DECLARE_DYNCREATE(CRelkView)

 public:
  // The module's view commands.
  static constexpr UINT kCommandZoomWindow = 12101;
  static constexpr UINT kCommandZoomOut = 12102;
  static constexpr UINT kCommandRedraw = 12111;
  static constexpr UINT kCommandZoomPattern = 12112;
  static constexpr UINT kCommandPreviousView = 12113;
  // The commands whose direction a drag sets, the step that takes it, and where
  // their parameter records keep it (degrees, a float at that byte of the record).
  static constexpr int16_t kCommandText = 11001;
  static constexpr int16_t kTextDirectionStep = 2;
  static constexpr int32_t kTextRecordBytes = 29634;
  static constexpr int32_t kTextAngleAt = 29628;
  static constexpr int16_t kCommandTurned = 13003;
  static constexpr int16_t kTurnedDirectionStep = 3;
  static constexpr int32_t kTurnedRecordBytes = 10;
  static constexpr int32_t kTurnedAngleAt = 4;
  // The joining curve, whose result the view shows while it runs.
  static constexpr int16_t kCommandJoiningCurve = 10806;
  // The text's direction line starts this many pixels long.
  static constexpr int32_t kTextLinePixels = 50;

  CRelkView();
  ~CRelkView() override;

  void OnDraw(CDC* dc) override;
  // Fills the active child frame's piece tabs and fits the whole pattern.
  void InitStyleView() override;

  // ---- view commands (message map and command hub)
  // 12101: a zoom window tool waits for two clicks.
  void OnZoomWindow();
  // 12102: twice the window, same centre.
  void OnZoomOut();
  // 12111: the whole view drawn again.
  void OnRedraw();
  // 12112: the whole pattern.
  void OnZoomPattern();
  // 12113: the previous view and this one change places.
  void OnPreviousView() { SwapPreviousView(); }

  // ---- message handlers
  void OnLButtonDown(UINT flags, CPoint p);
  void OnLButtonUp(UINT flags, CPoint p);
  void OnMouseMove(UINT flags, CPoint p);
  void OnRButtonDown(UINT flags, CPoint p);
  void OnMButtonDown(UINT flags, CPoint p);
  void OnMButtonUp(UINT flags, CPoint p);
  BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);

  uint8_t m_dragStarted = 0;  // the press of 13003's direction step was taken here

 protected:
  // The user's context menu file of the module.
  virtual CString ContextMenuPath() const { return ContextMenuFilePath(); }
  // The last argument of the pieces' drawing: the grading label records shown (1).
  virtual int16_t GradingLabels() const { return 0; }

 private:
  // The running command's script and its id and step index (null, 0, -1 for none).
  CCommandScript* RunningScript(int16_t* id, int16_t* step) const;
  // The rubber band restarted as a line from p to `length` pixels right of it, its
  // feedback element kept.
  void StartDirectionLine(CCommandScript& script, CPoint p, int32_t length);
  // The dragged direction in degrees into the float at `angleAt` of the command's
  // parameter record ("$$<command>.par"); then the base's click at the line's start.
  void FinishDirection(CCommandScript& script, UINT flags, int16_t command, int32_t recordBytes, int32_t angleAt,
                       bool updateSteps);
  // The user's context menu at the click; false when its file does not open.
  bool ShowContextMenu(CPoint p);
  // After the pattern, while the frame's switch is on: the style's sleeve relations,
  // drawn by the frame's port through the controller bound to this view.
  void DrawSleeveRelations(CInputController& c, CStyleFile* style);

  DECLARE_MESSAGE_MAP()
};
