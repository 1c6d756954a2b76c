// The runner of the GoogleTest stand-in: runs every registered test in
// the order of registration and reports each failed check.
#include "gtest/gtest.h"

#include <cstdio>
#include <exception>
#include <utility>

namespace {

struct Registered {
    const char* name;
    minitest::Factory factory;
};

// A function-local static is built on its first call, so add works even when called from the
// registration initializers of other files, whatever their order.
std::vector<Registered>& registry()
{
    static std::vector<Registered> tests;
    return tests;
}

int failedChecks = 0;

} // namespace

namespace minitest {

int add(const char* name, Factory factory)
{
    registry().push_back({name, std::move(factory)});
    // The zero only serves to initialize the static int that each TEST defines.
    return 0;
}

Failure::Failure(const char* file, int line, std::string what)
{
    ++failedChecks;
    // Each failure is counted at once; main compares the count before and after each test.
    note_ << file << ':' << line << ": failed " << what;
}

Failure::~Failure()
{
    // Printed when the temporary dies at the end of the check's statement, after all streamed
    // notes.
    std::printf("%s\n", note_.str().c_str());
}

} // namespace minitest

int main()
{
    int failedTests = 0;
    for (const Registered& test : registry()) {
        std::printf("[ RUN      ] %s\n", test.name);
        // Flushed so the test's name shows even if the test crashes.
        std::fflush(stdout);
        const int before = failedChecks;
        try {
            const std::unique_ptr<testing::Test> fixture = test.factory();
            fixture->SetUp();
            fixture->TestBody();
            fixture->TearDown();
        } catch (const std::exception& error) {
            std::printf("exception: %s\n", error.what());
            // An exception counts as one failed check, and TearDown is skipped.
            ++failedChecks;
        }
        const bool passed = failedChecks == before;
        failedTests += passed ? 0 : 1;
        std::printf("[ %s ] %s\n", passed ? "      OK" : " FAILED ", test.name);
    }
    std::printf("%zu tests, %d failed\n", registry().size(), failedTests);
    return failedTests == 0 ? 0 : 1;
}
