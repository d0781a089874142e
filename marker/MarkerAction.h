// CMarkerAction: one recorded change of a marker, which knows its type code and how to
// redo and undo itself; the layer's undo history holds them.
#pragma once
#include <cstdint>

#include "platform/core/Collections.h"

class CMarkerAction : public CObject {
 public:
  CMarkerAction() = default;
  CMarkerAction(const CMarkerAction&) = delete;
  CMarkerAction& operator=(const CMarkerAction&) = delete;
  ~CMarkerAction() override = default;

  virtual void Undo() {}
  virtual void Redo() {}
  virtual void CopyFrom(const CMarkerAction& other) { m_type = other.m_type; }
  int32_t GetType() const { return m_type; }

 protected:
  explicit CMarkerAction(int32_t type) : m_type(type) {}
  int32_t m_type = 0;
};

// The actions of a layer's history and of its open step, owned by the layer.
class CActionArray : public CObArray {
 public:
  CMarkerAction* GetActionAt(INT_PTR i) const { return static_cast<CMarkerAction*>(GetAt(i)); }
};
