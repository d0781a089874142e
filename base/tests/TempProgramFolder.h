// TempProgramFolder: a fresh temporary folder that g_folders takes as the program
// folder for one test; the previous program folder is put back afterwards.
#pragma once
#include <string>

#include "base/Folders.h"
#include "platform/tests/TempFolder.h"

class TempProgramFolder : public TempFolder {
 public:
  TempProgramFolder() : m_saved(g_folders.m_paths[0]) {
    EXPECT_TRUE(g_folders.SetProgramFolder(Path().c_str()));
  }
  ~TempProgramFolder() { g_folders.SetProgramFolder(m_saved.c_str()); }

 private:
  std::string m_saved;
};
