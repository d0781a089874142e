// The main of every folder's test binary: GoogleTest, with the test kit's faults
// reported as failures of the test that asked for the sample. Built with
// VK_TEST_START_UP for the tests over the shared library: each process then runs on
// a private copy of the default program folder, started and shut down explicitly as
// a program is, and removed at the end.
#include <gtest/gtest.h>

#include <memory>

#include "testkit/KitFault.h"

#ifdef VK_TEST_START_UP
#include "base/StartUp.h"
#include "testkit/TempProgramFolder.h"
#endif

namespace {

void FailRunningTest(const char* file, int line, const std::string& what) {
  ADD_FAILURE_AT(file, line) << what;
}

#ifdef VK_TEST_START_UP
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
#endif

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  SetKitFaultHandler(FailRunningTest);
#ifdef VK_TEST_START_UP
  ::testing::AddGlobalTestEnvironment(new ProgramFolderEnvironment);
#endif
  return RUN_ALL_TESTS();
}
