// The main of the test programs that use the shared library: every test runs on a
// private copy of the default program folder, started and shut down explicitly as
// a program is, and removed at the end.
#include <gtest/gtest.h>

#include <memory>

#include "base/StartUp.h"
#include "testkit/TempProgramFolder.h"

namespace {

class ProgramFolderEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    m_folder = std::make_unique<TempProgramFolder>();
    ASSERT_TRUE(m_folder->Ok()) << "cannot lay out a program folder from " << DefaultProgramFolder();
    ASSERT_TRUE(VkStartUp(m_folder->Path().c_str()));
  }
  void TearDown() override {
    VkShutDown();
    m_folder.reset();
  }

 private:
  std::unique_ptr<TempProgramFolder> m_folder;
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new ProgramFolderEnvironment);
  return RUN_ALL_TESTS();
}
