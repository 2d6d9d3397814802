// Test entry: sets up the process-wide objects that the shared library's
// load step would build, then runs the tests.
#include <gtest/gtest.h>

#include "frame/mutex.h"
#include "frame/thread_context.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  qen::InitThreadContextRegistry();
  qen::InitGlobalMutex();
  int result = RUN_ALL_TESTS();
  qen::DestroyGlobalMutex();
  qen::DestroyThreadContextRegistry();
  return result;
}
