// Bad input must never crash or hang the engine: the example networks and
// their coordinate and covariance files, damaged in many ways with a fixed
// seed, each end with a status (never an internal error).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "kamir/kamir.h"
#include "support.h"

using namespace kamir::test;

namespace {

std::vector<std::string> split_lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

std::string join_lines(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

// One random damage: characters replaced, a line dropped, doubled or
// swapped, digits changed, a count blown up, the file cut short.
std::string damage(const std::string& text, std::mt19937& rnd)
{
    std::vector<std::string> lines = split_lines(text);
    if (lines.empty()) return text;
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rnd); };
    const std::size_t at = pick(lines.size());
    std::string& line = lines[at];
    static const std::string alphabet = "0123456789 .,-+eEdDxX/*\t";
    switch (pick(8)) {
    case 0:
        for (int k = 0; k < 3 && !line.empty(); ++k) line[pick(line.size())] = alphabet[pick(alphabet.size())];
        break;
    case 1: lines.erase(lines.begin() + static_cast<long>(at)); break;
    case 2: lines.insert(lines.begin() + static_cast<long>(at), line); break;
    case 3: std::swap(line, lines[pick(lines.size())]); break;
    case 4: lines.resize(at); break;
    case 5: line = std::to_string(static_cast<int>(pick(100)) - 20) + " " + line; break;
    case 6:
        for (char& c : line)
            if (c >= '0' && c <= '9' && pick(4) == 0) c = static_cast<char>('0' + pick(10));
        break;
    default: line.clear(); break;
    }
    return join_lines(lines);
}

TEST(Robustness, DamagedControlFilesEndWithAStatus)
{
    const std::string ex = KAMIR_EXAMPLES;
    const std::vector<std::pair<std::string, std::string>> bases = {
        {"levelling-free.agl", ""},
        {"levelling-connected.agl", ""},
        {"gps-integration.agl", "gps-integration.koo"},
        {"gps-planning.agl", "gps-integration.koo"},
    };
    // KAMIR_ROBUSTNESS_ROUNDS runs more rounds per example (default 60).
    const char* env = std::getenv("KAMIR_ROBUSTNESS_ROUNDS");
    const int rounds = env ? std::max(1, std::atoi(env)) : 60;
    std::mt19937 rnd(12345);
    kamir::RunOptions opt;
    opt.memory_limit = 64u << 20;  // a damaged count must not take the machine
    int finished = 0, stopped = 0;
    for (const auto& [control, coords] : bases) {
        const std::string text = read_file(ex + "/" + control);
        ASSERT_FALSE(text.empty()) << control;
        for (int round = 0; round < rounds; ++round) {
            ScratchDir dir;
            std::string damaged = text;
            const int hits = 1 + round % 3;
            for (int h = 0; h < hits; ++h) damaged = damage(damaged, rnd);
            const std::string ctl = dir.write("netz.agl", damaged);
            // Every third round damages the coordinate and covariance files too.
            auto side_file = [&](const std::string& name) {
                const std::string original = read_file(ex + "/" + name);
                return round % 3 == 2 ? damage(original, rnd) : original;
            };
            if (!coords.empty()) dir.write("netz.koo", side_file(coords));
            dir.write("gps-session2.cov", side_file("gps-session2.cov"));
            const EngineRun run =
                run_engine(argtext(ctl, dir.path("netz.aus"), coords.empty() ? "" : dir.path("netz.koo")), "", opt);
            const int s = run.outcome.status;
            EXPECT_TRUE(s >= KAMIR_FINISHED && s <= KAMIR_FILE_ERROR)
                << control << " round " << round << ": status " << s << " " << run.outcome.message;
            (s == KAMIR_FINISHED ? finished : stopped) += 1;
        }
    }
    // The damage is real: many runs stop, and some still finish.
    EXPECT_GT(stopped, 40);
    EXPECT_GT(finished, 10);
}

}  // namespace
