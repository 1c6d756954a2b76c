// The stop when the work arrays of a run do not fit in memory.
#pragma once

#include <string>

#include "core/console.h"
#include "core/stop.h"
#include "kamir/kamir.h"

namespace kamir {

// The stop reason when the arrays do not fit; the screen shows it after a blank.
constexpr const char* kNoMemory = "PROGRAMMSTOP:ZUWENIG SPEICHER";

// Says kNoMemory on the screen and stops the run.
[[noreturn]] inline void stop_out_of_memory(Console& con)
{
    con.say(std::string(" ") + kNoMemory);
    throw RunStop(KAMIR_NO_MEMORY, kNoMemory);
}

}  // namespace kamir
