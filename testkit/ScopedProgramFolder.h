// ScopedProgramFolder: a temporary program folder that g_folders takes for the life
// of the object (one test), the previous program folder put back afterwards.
#pragma once
#include <string>

#include "testkit/TempProgramFolder.h"

class ScopedProgramFolder : public TempProgramFolder {
 public:
  // g_folders takes the new folder (creating its sub-folders); Ok() is false when
  // it refused it.
  explicit ScopedProgramFolder(Layout layout = kEmpty);
  // Puts the previous program folder back.
  ~ScopedProgramFolder() override;

  bool Ok() const { return m_taken; }

 private:
  std::string m_saved;
  bool m_taken = false;
};
