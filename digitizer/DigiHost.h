// What the digitizer's document, frame and view ask of the program around them: the
// main window's bars and information panel, its document menu, and the application's
// count of open documents. The program's main frame and application implement it; the
// digitizer folder never names them.
#pragma once
#include <cstdint>

#include "platform/core/String.h"
#include "shell/ShellApp.h"

class CSizeTabStrip;

class CDigiHost {
 public:
  virtual ~CDigiHost() = default;
  // A document window opened (tool bar A hidden, tool bar B and, when hidden, the
  // information panel shown) or closed (the panel and bar B hidden, bar A shown).
  virtual void ShowDocumentBars(bool documentOpen) = 0;
  // The information panel's text.
  virtual void SetInfoText(const CString& text) = 0;
  virtual CString GetInfoText() const = 0;
  // The document menu relabelled and the menu bar drawn again; 0 without a menu.
  virtual int RelabelDocumentMenu() = 0;
  // Tool bar B's size box filled from the strip's tabs, `current` selected.
  virtual void FillSizeBox(const CSizeTabStrip& strip, int current) = 0;
};

// The count of open documents: raised by each File New and File Open, lowered (never
// below 0) when a document window goes.
class CDigiAppBase : public CShellApp {
 public:
  using CShellApp::CShellApp;
  int16_t m_documentCount = 0;
  void LowerDocumentCount() {
    if (m_documentCount > 0) --m_documentCount;
  }
};

// The main window when it is the digitizer's, else null.
CDigiHost* GetDigiHost();
// The application when it is the digitizer's, else null.
CDigiAppBase* GetDigiApp();
