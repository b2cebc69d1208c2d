// A test program that fails on purpose, built only to check that the Windows tree's tests cannot
// pass when their program crashes or ends early (see crash_fails_its_test in CMakeLists.txt).
// Never part of any other suite.
#include <windows.h>

#include <gtest/gtest.h>

// The pointer is volatile, so the compiler cannot see it is null and keeps the read.
TEST(Faulting, ReadsAddressZero) {
    const volatile int* volatile nowhere = nullptr;
    EXPECT_EQ(*nowhere, 0);
}

// Ends the process the way a crash under a debugger could: status 0, no summary.
TEST(Faulting, EndsTheProcessWithStatusZero) {
    ExitProcess(0);
}

// Runs only when the run went on past the case before it.
TEST(Faulting, NeverStarts) {
    SUCCEED();
}
