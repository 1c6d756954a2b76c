// A program run through the shell, as a user calls it: its exit code and
// what it wrote to standard output and error.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support.h"

namespace kamir::test {

struct ProgramCall {
    int rc = -1;
    std::string out, err;
};

// Runs `command` (quoted as needed) with no input; its output is kept in
// files of `dir`.
inline ProgramCall call_program(const ScratchDir& dir, const std::string& command)
{
    const std::string cmd = command + " >" + dir.path("out.txt") + " 2>" + dir.path("err.txt") + " </dev/null";
    const int status = std::system(cmd.c_str());
    ProgramCall c;
    c.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    c.out = read_file(dir.path("out.txt"));
    c.err = read_file(dir.path("err.txt"));
    return c;
}

}  // namespace kamir::test
