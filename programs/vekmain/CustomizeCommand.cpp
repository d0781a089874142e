/*
 * Runs the customise sheet modally with four pages, lending two of them to the main frame through
 * plain pointers while it is open.
 */
#include "programs/vekmain/CustomizeCommand.h"

#include <memory>

#include "dialogs/settings/ExchangePages.h"
#include "programs/vekmain/MainFrame.h"
#include "shell/ContextPage.h"
#include "shell/CustomizeSheet.h"

void OpenCustomizeSheet(CMainFrame& frame) {
  CCustomizeSheet sheet("Customize", &frame);
  auto toolBars = std::make_unique<CToolBarPage>(frame);
  auto context = std::make_unique<CContextPage>();
  // The page gets 0 for the pattern module and 1 for any other.
  context->m_module = frame.ModuleOf(frame.MDIGetActive()) == StudioModule::kPattern ? 0 : 1;
  context->m_relabel = [&frame](CMenu& menu, int which) { frame.BuildMenus(&menu, which); };
  CDxfPage dxf;
  CPltPage plt;
  frame.m_pToolBarPage = toolBars.get();
  frame.m_pContextPage = context.get();
  sheet.AddPage(toolBars.get());
  sheet.AddPage(context.get());
  sheet.AddPage(&dxf);
  sheet.AddPage(&plt);
  sheet.DoModal();
  while (sheet.GetPageCount() > 0) sheet.RemovePage(0);
  // The frame does not own the pages; they die with this function, so its pointers must be
  // cleared.
  frame.m_pToolBarPage = nullptr;
  frame.m_pContextPage = nullptr;
}
