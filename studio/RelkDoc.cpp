/*
 * Routes three save commands to inherited handlers and reduces the base frame's creation result to
 * -1 or 0.
 */
#include "studio/RelkDoc.h"

IMPLEMENT_DYNCREATE(CRelkDoc, CVekDoc)
BEGIN_MESSAGE_MAP(CRelkDoc, CVekDoc)
  ON_COMMAND(kCommandSave, OnFileSave)
  ON_COMMAND(kCommandSaveAs, OnFileSaveAs)
  ON_COMMAND(kCommandSaveToFolder, OnStyleSaveAs)
END_MESSAGE_MAP()

IMPLEMENT_DYNCREATE(CRelkFrame, CVekFrame)
BEGIN_MESSAGE_MAP(CRelkFrame, CVekFrame)
  ON_WM_CREATE()
END_MESSAGE_MAP()

int CRelkFrame::OnCreate(LPCREATESTRUCT cs) { return CVekFrame::OnCreate(cs) == -1 ? -1 : 0; }
