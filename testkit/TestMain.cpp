// The main of every folder's test binary: GoogleTest, with the test kit's faults
// reported as failures of the test that asked for the sample.
#include <gtest/gtest.h>

#include "testkit/KitFault.h"

namespace {

void FailRunningTest(const char* file, int line, const std::string& what) {
  ADD_FAILURE_AT(file, line) << what;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  SetKitFaultHandler(FailRunningTest);
  return RUN_ALL_TESTS();
}
