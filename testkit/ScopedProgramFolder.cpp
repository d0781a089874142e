/*
 * Points g_folders at a temporary folder, then back before the base destructor deletes it.
 */
#include "testkit/ScopedProgramFolder.h"

#include "base/Folders.h"

ScopedProgramFolder::ScopedProgramFolder(Layout layout)
    : TempProgramFolder(layout), m_saved(g_folders.Path(CDataFolders::kProgram)) {
  // The base's Ok() is named because this class's own returns m_taken, still false here.
  m_taken = TempProgramFolder::Ok() && g_folders.SetProgramFolder(Path().c_str());
}

ScopedProgramFolder::~ScopedProgramFolder() {
  if (m_saved.empty())
    g_folders = CDataFolders();
  else
    g_folders.SetProgramFolder(m_saved.c_str());
}
