// The main of a test program built for a CPU feature that the machine may
// lack: it checks the CPU before any code built for the feature runs, and
// says so and ends with the status ctest takes for a skip where the CPU
// lacks it. The feature is named by ZEPTOR_CPU_FEATURE, as GCC's
// __builtin_cpu_supports() names it.

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (!__builtin_cpu_supports(ZEPTOR_CPU_FEATURE)) {
    std::puts("This CPU lacks " ZEPTOR_CPU_FEATURE
              ": the tests built for it are skipped.");
    return ZEPTOR_SKIP_STATUS;
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
