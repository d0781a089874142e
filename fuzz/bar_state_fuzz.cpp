// libFuzzer entry for the bar state kept in the profile: any bytes are read or
// refused with a field; a state that reads writes the same bytes back, and applied to
// a frame with bars leaves every bar in exactly one place, its dock bar knowing it.
#include <cstdio>
#include <cstdlib>

#include "fuzz/FuzzFonts.h"
#include "platform/ui/BarState.h"
#include "platform/ui/ControlBar.h"
#include "platform/ui/SizingBar.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/ToolBar.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "bar_state_fuzz: %s\n", what);
  std::abort();
}

// One frame for the whole run: three tool bars, a resizable bar and a status bar.
struct Frame {
  CFrameWnd* frame = new CFrameWnd;
  CToolBar bars[3];
  CSizingControlBar sizing;
  CStatusBar status;
  Frame() {
    frame->Create(nullptr, "fuzz", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300), nullptr, 0, nullptr);
    status.Create(frame);
    frame->EnableDocking(CBRS_ALIGN_ANY);
    static const UINT ids[] = {1, 2, 0, 3};
    const DWORD docks[] = {CBRS_ALIGN_ANY, CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT};
    for (int i = 0; i < 3; ++i) {
      bars[i].Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER, 0xE810 + static_cast<UINT>(i));
      bars[i].SetButtons(ids, 4);
      bars[i].EnableDocking(docks[i]);
      frame->DockControlBar(&bars[i], i == 2 ? AFX_IDW_DOCKBAR_LEFT : 0);
    }
    sizing.Create("sizing", frame, CSize(100, 60), TRUE, 125);
    sizing.EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(&sizing, AFX_IDW_DOCKBAR_BOTTOM);
    frame->RecalcLayout();
  }
};

void CheckPlaces(CFrameWnd* frame) {
  for (CControlBar* bar : frame->m_listControlBars) {
    if (bar->IsDockBar()) continue;
    CDockBar* dock = bar->GetDockBar();
    if (!dock) continue;
    int found = 0;
    for (CControlBar* b : dock->m_arrBars) found += b == bar;
    if (found != 1) Fault("a bar's dock bar does not hold it once");
    if (!dock->m_bFloating && ::GetParent(bar->m_hWnd) != dock->m_hWnd) Fault("a docked bar is not a child of its dock bar");
  }
  for (UINT id : {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT}) {
    auto* dock = static_cast<CDockBar*>(frame->GetControlBar(id));
    for (size_t i = 0; i < dock->m_arrBars.size(); ++i) {
      CControlBar* b = dock->m_arrBars[i];
      if (b && b->GetDockBar() != dock) Fault("a dock bar holds a bar that sits elsewhere");
      if (!b && i > 0 && !dock->m_arrBars[i - 1]) Fault("an empty row");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Frame* f = [] {
    StartFontsOutsideLeakCheck();  // buttons without images measure their names
    return new Frame;
  }();
  SBarState s;
  SBarStateError e;
  if (!ReadBarState(data, size, &s, &e)) {
    if (e.kind == SBarStateError::kNone || e.field.IsEmpty()) Fault("a refusal without a reason");
    return 0;
  }
  std::vector<unsigned char> again = WriteBarState(s);
  if (again.size() != size || !std::equal(again.begin(), again.end(), data)) Fault("the state does not write back the same");
  ApplyBarState(f->frame, s);
  CheckPlaces(f->frame);
  return 0;
}
