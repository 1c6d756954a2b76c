/*
 * Implements the test helpers: uniquely named scratch folders under the system temporary folder,
 * whole-file reads and writes, and one `run_computation` call fed from a string keyboard whose
 * screen output is captured.
 */
#include "support.h"

#include <atomic>
#include <fstream>
#include <random>

#include <unistd.h>

namespace kamir::test {

namespace fs = std::filesystem;

ScratchDir::ScratchDir()
{
    static std::atomic<int> counter{0};
    // The process id plus a per-process counter keeps folders apart across concurrent test
    // processes and across instances in one process.
    dir_ = fs::temp_directory_path() /
           ("kamir-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
}

ScratchDir::~ScratchDir()
{
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(dir_, ec);
}

std::string ScratchDir::write(const std::string& name, const std::string& content) const
{
    const std::string p = path(name);
    std::ofstream out(p, std::ios::binary);
    out << content;
    return p;
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool file_exists(const std::string& path) { return fs::exists(path); }

EngineRun run_engine(const std::string& text, const std::string& keys, const RunOptions& opt)
{
    std::istringstream keyboard(keys);
    std::ostringstream screen;
    Console con{keyboard, screen};
    std::string buffer = text;
    // Pads with spaces to exactly 806 characters; longer text is cut to 806.
    buffer.resize(806, ' ');
    EngineRun r;
    r.outcome = run_computation(buffer.c_str(), con, opt);
    r.screen = screen.str();
    return r;
}

std::string argtext(const std::string& control, const std::string& report, const std::string& coords)
{
    // E.g. argtext("a", "b") gives "a,b,,".
    return control + "," + report + "," + coords + ",";
}

}  // namespace kamir::test
