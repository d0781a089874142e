// A headless studio for the tests of the document, frame and view bases: an MDI main
// frame that notes the messages it is posted, one template of CVekDoc, CVekFrame and
// CVekView, the stand-in ports, and a sample style opened in a window of a known size.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "formula/CommandContext.h"
#include "formula/PatternModel.h"
#include "platform/sys/MessageBox.h"
#include "platform/tests/TempFolder.h"
#include "platform/ui/App.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Message.h"
#include "studio/StyleFile.h"
#include "studio/VekDoc.h"
#include "studio/VekFrame.h"
#include "studio/VekView.h"
#include "studio/tests/ShellDoubles.h"

// A view's world window, and a window of a given width shown on the whole view.
struct ViewWindow {
  float x0, y0, x1, y1;
  float Width() const { return x1 - x0; }
  float Height() const { return y1 - y0; }
  float CentreX() const { return (x0 + x1) / 2; }
  float CentreY() const { return (y0 + y1) / 2; }
};
inline ViewWindow WindowOf(CVekView* view) {
  const WorldRect& w = view->GetPainter().GetWorldWindow();
  return {w.x0, w.y0, w.x1, w.y1};
}
// Maps a world window of the given width, left and bottom at 0, onto the whole view.
inline void ShowWindow(CVekView* view, float width) {
  CRect client;
  view->GetClientRect(&client);
  const DeviceRect d{0, 0, client.Width(), client.Height()};
  const WorldRect w{0, 0, width, width * static_cast<float>(client.Height()) / static_cast<float>(client.Width())};
  view->GetPainter().SetMapping(0, &d, &w);
}

// The main frame: the controller's replies it is handed on, and the popup menus it
// owned (each item's id and text), which it cancels as soon as they wait for input.
class KitMainFrame : public CMDIFrameWnd {
  DECLARE_DYNCREATE(KitMainFrame)
 public:
  LRESULT OnInputReply(WPARAM wp, LPARAM lp) {
    replies.emplace_back(static_cast<int>(wp), static_cast<int>(lp));
    return 0;
  }
  LRESULT OnMenuPopup(WPARAM wp, LPARAM lp);
  LRESULT OnEnterIdle(WPARAM wp, LPARAM lp);
  struct PopupItem {
    UINT id;
    std::string text;
    bool isDefault;
  };
  std::vector<std::pair<int, int>> replies;
  std::vector<std::vector<PopupItem>> popups;
  DECLARE_MESSAGE_MAP()
};

class KitApp : public CWinApp {
 public:
  KitApp() : CWinApp("Vekora") {}
};

class StudioWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The template of the windows the test opens (the document, frame and view bases).
  virtual CMultiDocTemplate* MakeTemplate();
  // Opens the sample (a name in the program folder's Data folder, or a full path)
  // in a new window whose view's client area is width x height.
  CVekDoc* OpenStyle(const std::string& path, int width = 800, int height = 600);
  // A copy of the sample in the test's own folder.
  std::string CopySample(const char* name, const char* as);
  static std::string SamplePath(const char* name);
  static void Pump();
  CVekView* ViewOf(CVekDoc* doc) const { return static_cast<CVekView*>(doc->GetView(0)); }
  // Gives the frame of the view a size so that the view's client area is width x height.
  static void SizeView(CVekView* view, int width, int height);

  TempFolder m_folder;
  KitApp* m_app = nullptr;
  KitMainFrame* m_main = nullptr;
  CMultiDocTemplate* m_template = nullptr;
  RecordingController m_controller;
  CountingFramePort m_framePort;
  ScriptedSaveDialogs m_dialogs;
  CPatternModel m_model;
  CCommandContext m_context;
};
