/*
 * Holds the two registered ports in file-local pointers; nothing here deletes them, and setting
 * null unsets a port again.
 */
#include "studio/ShellPorts.h"

namespace {
CMainFramePort* g_mainFramePort = nullptr;
CSaveDialogPort* g_saveDialogPort = nullptr;
}  // namespace

void SetMainFramePort(CMainFramePort* port) { g_mainFramePort = port; }
CMainFramePort* GetMainFramePort() { return g_mainFramePort; }
void SetSaveDialogPort(CSaveDialogPort* port) { g_saveDialogPort = port; }
CSaveDialogPort* GetSaveDialogPort() { return g_saveDialogPort; }
