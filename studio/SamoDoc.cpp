/*
 * Hooks the two grading classes into run-time creation and routes three save commands to document
 * handlers.
 */
#include "studio/SamoDoc.h"

IMPLEMENT_DYNCREATE(CSamoDoc, CVekDoc)
BEGIN_MESSAGE_MAP(CSamoDoc, CVekDoc)
  ON_COMMAND(kCommandSave, OnFileSave)
  ON_COMMAND(kCommandSaveAs, OnFileSaveAs)
  ON_COMMAND(kCommandSaveToFolder, OnStyleSaveAs)
END_MESSAGE_MAP()

IMPLEMENT_DYNCREATE(CSamoFrame, CVekFrame)
BEGIN_MESSAGE_MAP(CSamoFrame, CVekFrame)
END_MESSAGE_MAP()
