// CViewTool: the base of the view tools (zoom to a dragged window, pan, ...) that a
// view holds while they take its mouse input. A view holds at most one and deletes
// it when a new one replaces it or the view goes.
#pragma once
#include <cstdint>

#include "platform/core/Object.h"
#include "platform/core/Types.h"

class CVekView;
class CWnd;

class CViewTool : public CObject {
  DECLARE_DYNAMIC(CViewTool)

 public:
  explicit CViewTool(CVekView* view) : m_view(view) {}
  ~CViewTool() override = default;
  CViewTool(const CViewTool&) = delete;
  CViewTool& operator=(const CViewTool&) = delete;

  virtual int GetKind() const { return 0; }
  // Points: two 32-bit client coordinates.
  virtual void OnLButtonDown(UINT /*flags*/, const int32_t* /*point*/) {}
  virtual void OnLButtonUp(UINT /*flags*/, const int32_t* /*point*/) {}
  virtual void OnMouseMove(UINT /*flags*/, const int32_t* /*point*/) {}
  virtual void OnRButtonDown(UINT /*flags*/, const int32_t* /*point*/) {}
  virtual BOOL OnSetCursor(CWnd* /*window*/, UINT /*hitTest*/, UINT /*message*/) { return TRUE; }
  // Ends the tool: the view lets go of it (which deletes it).
  virtual void Finish();

 protected:
  CVekView* m_view;  // not owned
};
