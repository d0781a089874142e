// CMarkerFile: the marker document that holds the layers and styles. Here only what
// the layers reach of it: the serial number last given to a placed piece.
#pragma once
#include <cstdint>

#include "platform/core/Object.h"

class CMarkerFile : public CObject {
 public:
  int32_t GetLastSerialNumber() const { return m_lastSerialNumber; }
  void SetLastSerialNumber(int32_t serial) { m_lastSerialNumber = serial; }

 private:
  int32_t m_lastSerialNumber = 0;
};
