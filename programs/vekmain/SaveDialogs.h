// The save dialogs the document bases ask for, over the platform's common dialogs:
// the file to save to (a pattern file) and the folder a style goes into. The style
// information fields and the size choice come with the file module's own dialogs;
// until then the information stays as the style has it and the size choice is
// cancelled.
#pragma once
#include "studio/ShellPorts.h"

class CWnd;

class CStudioSaveDialogs : public CSaveDialogPort {
 public:
  explicit CStudioSaveDialogs(CWnd* owner = nullptr) : m_owner(owner) {}
  void SetOwner(CWnd* owner) { m_owner = owner; }
  bool ChooseStyleFolder(const char* defaultName, CString* folder, PatternDesignInfo* info) override;
  bool ChooseSaveFile(const char* defaultName, CString* path, int* fileType, PatternDesignInfo* info) override;
  bool ChooseSizes(std::vector<SizeChoice>* entries) override;

 private:
  CWnd* m_owner;
};
