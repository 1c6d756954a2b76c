// Ending a run early.
//
// A fatal condition writes its message (report, and screen where the
// step says so) and then throws RunStop. The entry point catches it,
// closes the files (what was written stays) and returns to its host; the
// library never ends the process that loaded it.
#pragma once

#include <stdexcept>
#include <string>

#include "kamir/kamir.h"

namespace kamir {

struct RunStop : std::runtime_error {
    RunStop(int status_code, std::string reason)
        : std::runtime_error(reason), status(status_code)
    {
    }
    int status;  // one of the KAMIR_* codes
};

// The usual stop after a step has written its message; `reason` is the
// one-line summary that KAMIR_MESSAGE hands to the caller.
[[noreturn]] inline void stop_run(const std::string& reason)
{
    throw RunStop(KAMIR_STOPPED, reason);
}

}  // namespace kamir
