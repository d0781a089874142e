/*
 * Starts a test's private X server and builds picture paths; a skipped or failed start still
 * leaves a constructed session, just not a ready one.
 */
#include "platform/ui/tests/X11Session.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testkit/OutsideTool.h"

namespace uitest {

namespace {

// Kept out of the constructor because ASSERT_TRUE and GTEST_SKIP return a void expression, which a
// constructor may not do.
void Start(std::unique_ptr<Xvfb>& server, bool& ready, const char* screen) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  server = std::make_unique<Xvfb>(screen);
  ASSERT_TRUE(server->Ok()) << "no X server could be started";
  if (!UseX11Display(*server)) GTEST_SKIP() << "built without the X11 display";
  ready = true;
}

}  // namespace

X11Session::X11Session(const char* screen) { Start(m_server, m_ready, screen); }

const std::string& X11Session::Name() const {
  // Static, so the returned reference outlives the call.
  static const std::string none;
  return m_server != nullptr ? m_server->Name() : none;
}

std::string PicturePath(const std::string& folder, const std::string& file) {
  const std::string dir = std::string(VK_TEST_PROGRAM_DIR) + "/../" + folder;
  // Does nothing when the folder exists; throws on failure.
  std::filesystem::create_directories(dir);
  return dir + "/" + file;
}

std::string Shot(const std::string& name) { return PicturePath("dialogs/pictures", name + ".png"); }

}  // namespace uitest
