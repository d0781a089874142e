/*
 * Keeps a file dialog's start folder in the main ini file between runs, and reads the preview
 * background colour from the attribute ini.
 */
#include "markerdialogs/LastOpened.h"

#include <cstdio>
#include <cstdlib>

#include "base/Folders.h"
#include "platform/sys/Files.h"
#include "platform/sys/Profile.h"
#include "shell/FileDialogLayout.h"

void StartInLastOpened(CFileDialog& dialog, const char* key, char* folder, size_t size) {
  char last[260] = {};
  GetPrivateProfileString("LastOpened", key, "", last, sizeof last, ProgramMainIni());
  // An empty entry or a folder since deleted both fall back to the Data folder.
  const char* start = last[0] && FolderExists(last) ? last : g_folders.Path(CDataFolders::kData);
  std::snprintf(folder, size, "%s", start);
  // The dialog gets this pointer, not a copy of the text.
  dialog.m_ofn.lpstrInitialDir = folder;
}

void RememberLastOpened(const char* key, const char* folder) {
  if (FolderExists(folder)) WritePrivateProfileString("LastOpened", key, folder, ProgramMainIni());
}

COLORREF OpenPreviewBackground() {
  char back[100] = {};
  GetPrivateProfileString("Line", "BackColor", "16777215", back, sizeof back, ProgramAttributeIni());
  return std::atoi(back) == 0 ? RGB(255, 255, 255) : RGB(0, 0, 0);
}
