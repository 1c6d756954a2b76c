// The exported entry point of the engine library.
#include "kamir/kamir.h"

#include <iostream>
#include <mutex>
#include <string>

#include "core/argtext.h"
#include "run/driver.h"

namespace {

// One computation at a time: the console streams, the working folder and
// the run's memory budget belong to the whole process.
std::mutex g_one_run;

// Outcome of the calling thread's last run, for KAMIR_STATUS,
// KAMIR_MESSAGE and KAMIR_SUMMARY: a caller never reads another thread's run.
thread_local int t_status = KAMIR_NOT_RUN;
thread_local std::string t_message;
thread_local std::string t_summary;

}  // namespace

extern "C" KAMIR_API void KAMIR_CALL KAMIR(const char* text, int length)
{
    try {
        const std::string bounded = kamir::argument_text(text, length);
        const std::lock_guard<std::mutex> lock(g_one_run);
        kamir::Console con{std::cin, std::cout};
        kamir::RunOutcome out = kamir::run_computation(bounded.c_str(), con);
        t_status = out.status;
        t_message = out.message;
        t_summary = out.summary;
    } catch (...) {
        t_status = KAMIR_INTERNAL_ERROR;
        t_message.clear();
        t_summary.clear();
    }
}

extern "C" KAMIR_API int KAMIR_CALL KAMIR_STATUS(void) { return t_status; }

extern "C" KAMIR_API const char* KAMIR_CALL KAMIR_MESSAGE(void) { return t_message.c_str(); }

extern "C" KAMIR_API const char* KAMIR_CALL KAMIR_SUMMARY(void) { return t_summary.c_str(); }
