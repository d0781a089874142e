// The main of every folder's test binary: GoogleTest, with the test kit's faults
// reported as failures of the test that asked for the sample. Built with
// VK_TEST_START_UP for the tests over the shared library: each process then runs on
// a private copy of the default program folder, started and shut down explicitly as
// a program is, and removed at the end.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "testkit/KitFault.h"

#ifdef VK_TEST_START_UP
#include "base/StartUp.h"
#include "testkit/TempProgramFolder.h"
#endif

namespace {

// The exit code CTest takes as "skipped" (SKIP_RETURN_CODE in vk_add_test_binary).
constexpr int kSkipped = 77;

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
  const int failed = RUN_ALL_TESTS();
  // A test skips itself only when an outside tool it checks with is missing. Such a run
  // proves less than a full one, so CTest is told (kSkipped), not shown a pass.
  const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
  if (failed == 0 && unit.skipped_test_count() > 0) {
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
      const ::testing::TestSuite& suite = *unit.GetTestSuite(s);
      for (int t = 0; t < suite.total_test_count(); ++t) {
        const ::testing::TestInfo& info = *suite.GetTestInfo(t);
        if (!info.result()->Skipped()) continue;
        std::string why;
        for (int k = 0; k < info.result()->total_part_count(); ++k) {
          if (info.result()->GetTestPartResult(k).skipped()) why = info.result()->GetTestPartResult(k).message();
        }
        std::fprintf(stderr, "skipped: %s.%s: %s\n", suite.name(), info.name(), why.c_str());
      }
    }
    return kSkipped;
  }
  return failed;
}
