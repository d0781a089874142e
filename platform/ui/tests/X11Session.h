// What the dialog tests under X share: a private X server made this process's
// display for the test, and the build folder's pictures.
#pragma once
#include <memory>
#include <string>

#include "platform/ui/tests/X11Kit.h"

namespace uitest {

// A private X server (screen as Xvfb takes it) that this process's windows use. The
// test is skipped when Xvfb is not on PATH or the build has no X11 display, and
// fails when the server does not start; it goes on only when Ready().
class X11Session {
 public:
  explicit X11Session(const char* screen = "640x480x24");
  bool Ready() const { return m_ready; }
  // The display's name, for xdotool and screen pictures.
  const std::string& Name() const;

 private:
  std::unique_ptr<Xvfb> m_server;
  bool m_ready = false;
};

// The path of picture file `file` in `folder` under the build folder (the folder is
// made when missing).
std::string PicturePath(const std::string& folder, const std::string& file);
// A dialog's picture: dialogs/pictures/<name>.png under the build folder.
std::string Shot(const std::string& name);

}  // namespace uitest
