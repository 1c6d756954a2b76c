// The exported entry point of the engine library.
#include "kamir/kamir.h"

#include <iostream>
#include <string>

#include "run/driver.h"

namespace {

// Outcome of the last run, for KAMIR_STATUS and KAMIR_MESSAGE.
int g_status = KAMIR_NOT_RUN;
std::string g_message;
std::string g_summary;  // for KAMIR_SUMMARY

}  // namespace

extern "C" KAMIR_API void KAMIR_CALL KAMIR(const char* text, int /*length*/)
{
    try {
        kamir::Console con{std::cin, std::cout};
        kamir::RunOutcome out = kamir::run_computation(text, con);
        g_status = out.status;
        g_message = out.message;
        g_summary = out.summary;
    } catch (...) {
        g_status = KAMIR_INTERNAL_ERROR;
        g_message.clear();
        g_summary.clear();
    }
}

extern "C" KAMIR_API int KAMIR_CALL KAMIR_STATUS(void) { return g_status; }

extern "C" KAMIR_API const char* KAMIR_CALL KAMIR_MESSAGE(void) { return g_message.c_str(); }

extern "C" KAMIR_API const char* KAMIR_CALL KAMIR_SUMMARY(void) { return g_summary.c_str(); }
