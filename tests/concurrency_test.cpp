// Several threads call the entry point at once, each on its own copy of an
// example: every computation runs whole, and every thread reads the status
// and message of its own run. Built alone under ThreadSanitizer in CI.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "kamir/kamir.h"
#include "support.h"

using kamir::test::ScratchDir;
using kamir::test::read_file;

namespace {

TEST(ConcurrentCalls, EachThreadGetsTheOutcomeOfItsOwnRun)
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 5;
    const std::string example = read_file(std::string(KAMIR_EXAMPLES) + "/levelling-free.agl");
    ASSERT_FALSE(example.empty());

    // Even threads compute the example; odd ones name a report in a folder
    // that does not exist, which stops their run with a file error naming it.
    std::vector<ScratchDir> dirs(kThreads);
    std::vector<std::string> failures(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            const ScratchDir& dir = dirs[static_cast<std::size_t>(t)];
            const std::string control = dir.write("netz.agl", example);
            const std::string report =
                t % 2 == 0 ? dir.path("netz.aus") : dir.path("missing" + std::to_string(t) + "/netz.aus");
            std::string text = control + "," + report + ",,";
            text.resize(806, ' ');
            std::string& failure = failures[static_cast<std::size_t>(t)];
            for (int round = 0; round < kRounds && failure.empty(); ++round) {
                KAMIR(text.c_str(), static_cast<int>(text.size()));
                // Other threads' runs end meanwhile: the outcome read after
                // the pause must still be this thread's.
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                const int status = KAMIR_STATUS();
                const std::string message = KAMIR_MESSAGE();
                const bool own = t % 2 == 0 ? status == KAMIR_FINISHED && message.empty()
                                            : status == KAMIR_FILE_ERROR &&
                                                  message.find("missing" + std::to_string(t) + "/") != std::string::npos;
                if (!own) failure = "status " + std::to_string(status) + ", message \"" + message + "\"";
            }
        });
    }
    for (std::thread& th : threads) th.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(failures[static_cast<std::size_t>(t)], "") << "thread " << t;

    // The computed reports are whole: they end with the export lines.
    for (int t = 0; t < kThreads; t += 2)
        EXPECT_NE(read_file(dirs[static_cast<std::size_t>(t)].path("netz.aus")).find("KOVARIANZ MATRIX F"),
                  std::string::npos)
            << "thread " << t;
}

}  // namespace
