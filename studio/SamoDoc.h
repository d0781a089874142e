// CSamoDoc and CSamoFrame: the document and child frame of the grading module. They
// add nothing to their bases but their message maps; what a grading window shows and
// does is in its view (SamoView.h) and in the grading commands.
#pragma once
#include "studio/VekDoc.h"
#include "studio/VekFrame.h"

class CSamoDoc : public CVekDoc {
  DECLARE_DYNCREATE(CSamoDoc)

 public:
  CSamoDoc() = default;
  ~CSamoDoc() override = default;

  DECLARE_MESSAGE_MAP()
};

class CSamoFrame : public CVekFrame {
  DECLARE_DYNCREATE(CSamoFrame)

 public:
  CSamoFrame() = default;
  ~CSamoFrame() override = default;

  DECLARE_MESSAGE_MAP()
};
