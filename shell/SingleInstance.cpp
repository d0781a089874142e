/*
 * Takes a named lock to tell a first copy from a later one, and tags windows with the name Claim
 * stored, so Claim must come before marking.
 */
#include "shell/SingleInstance.h"

#include "platform/ui/Instance.h"
#include "platform/ui/Window.h"

bool CSingleInstance::Claim(const char* name, DWORD waitMs) {
  m_name = name != nullptr ? name : "";
  bool existed = false;
  if (m_lock.Open(m_name, &existed) && existed) {
    BringForwardOtherInstance(m_name, waitMs, 100);
    m_lock.Close();
    return false;
  }
  return true;
}

void CSingleInstance::MarkMainWindow(HWND window, uint32_t tag) const {
  SetProp(window, m_name, reinterpret_cast<HANDLE>(static_cast<uintptr_t>(tag)));
}

void CSingleInstance::UnmarkMainWindow(HWND window) const { RemoveProp(window, m_name); }
