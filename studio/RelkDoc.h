// CRelkDoc and CRelkFrame: the document and child frame of the pattern design module.
// They add nothing to their bases but their message maps; the module's view is
// CRelkView (RelkView.h).
#pragma once
#include "studio/VekDoc.h"
#include "studio/VekFrame.h"

class CRelkDoc : public CVekDoc {
  DECLARE_DYNCREATE(CRelkDoc)

 public:
  CRelkDoc() = default;
  ~CRelkDoc() override = default;

  DECLARE_MESSAGE_MAP()
};

class CRelkFrame : public CVekFrame {
  DECLARE_DYNCREATE(CRelkFrame)

 public:
  CRelkFrame() = default;
  ~CRelkFrame() override = default;

  // -1 when the base could not make the frame's children, else 0.
  int OnCreate(LPCREATESTRUCT cs);

  DECLARE_MESSAGE_MAP()
};
