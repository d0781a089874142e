// CRelkView: the view of the pattern design module. It draws the style with its 50
// named colours, the special elements of the current piece and the running command's
// feedback; hands mouse input to its view tool or to the input controller; opens the
// user's context menu; and carries the module's zoom commands. The main frame's command hub reaches
// the view commands through the public entry points below.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/String.h"
#include "studio/VekView.h"

// One entry of the user's context menu file.
struct ContextMenuEntry {
  int32_t id = 0;  // -1 a separator
  CString text;
};

// The context menu file ("$$14506.par" in the Par folder): a 32-bit count, then per
// entry a 32-bit command id and a 260-byte text. The count is bounded by the entries
// the file holds and by kContextMenuLimit. -1 when the file cannot be opened, else
// the entries read (none for a count of 0 or less, or a file too short for one).
inline constexpr int kContextMenuTextBytes = 260;
inline constexpr int kContextMenuLimit = 1024;
int ReadContextMenuFile(const char* path, std::vector<ContextMenuEntry>* entries);
// Its path in the program folder's Par folder.
CString ContextMenuFilePath();

class CRelkView : public CVekView {
  DECLARE_DYNCREATE(CRelkView)

 public:
  // The module's view commands.
  static constexpr UINT kCommandZoomWindow = 12101;
  static constexpr UINT kCommandZoomOut = 12102;
  static constexpr UINT kCommandRedraw = 12111;
  static constexpr UINT kCommandZoomPattern = 12112;
  static constexpr UINT kCommandPreviousView = 12113;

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

 private:
  // The user's context menu at the click; false when its file does not open.
  bool ShowContextMenu(CPoint p);

  DECLARE_MESSAGE_MAP()
};
