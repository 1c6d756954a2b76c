// Helpers shared by the tests: scratch folders, files, engine runs.
#pragma once

#include <filesystem>
#include <sstream>
#include <string>

#include "run/driver.h"

namespace kamir::test {

// A fresh folder under the system's temporary folder, removed at the end.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    std::string write(const std::string& name, const std::string& content) const;
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

std::string read_file(const std::string& path);
bool file_exists(const std::string& path);

// One engine run with keyboard input `keys`; the screen output is kept.
struct EngineRun {
    RunOutcome outcome;
    std::string screen;
};
EngineRun run_engine(const std::string& argtext, const std::string& keys = "",
                     const RunOptions& opt = {});

// Argument text "control,report,coords," as the front end composes it.
std::string argtext(const std::string& control, const std::string& report,
                    const std::string& coords = "");

}  // namespace kamir::test
