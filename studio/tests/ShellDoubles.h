// Stand-ins for what sits above the studio's bases in tests: a controller that
// records the view messages it is sent, a main frame port that counts its calls, and
// save dialogs that answer from a script.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "control/InputController.h"
#include "formula/PatternModel.h"
#include "pattern/DesignInfo.h"
#include "studio/ShellPorts.h"

// Every view message as it arrived, with what the controller was bound to then.
class RecordingController : public CInputController {
 public:
  struct Message {
    int32_t message;
    intptr_t wParam;
    intptr_t lParam;
    CPatternData* pattern;      // the pattern data bound at that moment
    CElementPainter* painter;   // the painter the controller held
  };
  RecordingController() { SetModel(&m_model); }
  int16_t OnViewMessage(int32_t message, intptr_t wParam, intptr_t lParam) override {
    messages.push_back({message, wParam, lParam, GetPatternData(), GetPainter()});
    return 0;
  }
  // Makes a command current (a script with one point step), so moves go through.
  void BeginFakeCommand(int16_t id, int16_t feedbackMode) {
    CCommandScript* root = GetRootScript();
    root->GetCommand().words[0] = id;
    root->GetCommand().steps.assign(1, ScriptStep{});
    root->GetCommand().steps[0].code = 1;
    root->m_feedbackMode = feedbackMode;
  }
  void EndFakeCommand() {
    GetRootScript()->GetCommand().words[0] = 0;
    GetRootScript()->GetCommand().steps.clear();
    GetRootScript()->m_feedbackMode = 0;
  }
  std::vector<Message> messages;

 private:
  CPatternModel m_model;
};

class CountingFramePort : public CMainFramePort {
 public:
  void FocusInput() override { ++focus; }
  bool IsWheelZoomOff() const override { return wheelOff; }
  void RefreshKeyInBar() override { ++refreshes; }
  void LayoutKeyInBar() override { ++layouts; }
  int focus = 0;
  int refreshes = 0;
  int layouts = 0;
  bool wheelOff = false;
};

// Answers the save dialogs as told; an empty answer is Cancel. The folder dialog
// makes the folder it answers, as the real one does for a new style.
class ScriptedSaveDialogs : public CSaveDialogPort {
 public:
  bool ChooseStyleFolder(const char* defaultName, CString* folder, PatternDesignInfo* info) override {
    calls.push_back(std::string("folder:") + (defaultName != nullptr ? defaultName : "<null>"));
    if (folderAnswer.empty()) return false;
    std::filesystem::create_directories(folderAnswer);
    *folder = folderAnswer.c_str();
    if (!author.empty()) std::snprintf(info->m_author, sizeof info->m_author, "%s", author.c_str());
    return true;
  }
  bool ChooseSaveFile(const char* defaultName, CString* path, int* fileType, PatternDesignInfo* info) override {
    (void)info;
    calls.push_back(std::string("file:") + (defaultName != nullptr ? defaultName : "<null>"));
    if (fileAnswer.empty()) return false;
    *path = fileAnswer.c_str();
    if (fileType != nullptr) *fileType = fileType_;
    return true;
  }
  bool ChooseSizes(std::vector<SizeChoice>* entries) override {
    calls.push_back("sizes");
    offered = *entries;
    if (checks.empty()) return false;
    for (size_t i = 0; i < entries->size(); ++i) (*entries)[i].checked = i < checks.size() && checks[i];
    return true;
  }
  // What the document said it wrote: "size:" and the path of a size's file, the
  // path of another save, "-" for nothing written.
  void StyleWritten(const char* path) override { written.push_back(path != nullptr ? path : "-"); }
  void SizeFileWritten(const char* path) override { written.push_back(std::string("size:") + path); }
  std::string folderAnswer;
  std::string fileAnswer;
  int fileType_ = kSaveTypePattern;
  std::string author;
  std::vector<bool> checks;
  std::vector<SizeChoice> offered;
  std::vector<std::string> calls;
  std::vector<std::string> written;
};
