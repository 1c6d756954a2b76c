// A stand-in for the engine library, for checking how the front end calls
// it. Built with the entry point and the summary, without the entry point
// (FAKE_WITHOUT_ENTRY), and without the summary (FAKE_WITHOUT_SUMMARY).
//
// The first line of the control file says how the run ends: "FINISH" writes
// a report and finishes, "STOP" writes a report and reports a stopped run
// with a message, "EMPTY" finishes with an empty report, "SILENT" finishes
// without writing a report at all, "SLOW" finishes like "FINISH" after half
// a second. Every call also writes "<report>.call" holding the received
// text up to its zero byte, a line break, and the length argument.
#include "kamir/kamir.h"

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

int lastStatus = KAMIR_NOT_RUN;
std::string lastMessage;

#if !defined(FAKE_WITHOUT_ENTRY)
std::vector<std::string> fields(const std::string& text)
{
    std::vector<std::string> result;
    std::stringstream stream(text);
    std::string field;
    while (std::getline(stream, field, ','))
        result.push_back(field);
    return result;
}

std::string firstLine(const std::string& path)
{
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}
#endif

} // namespace

extern "C" {

#if !defined(FAKE_WITHOUT_ENTRY)
KAMIR_API void KAMIR_CALL KAMIR(const char* text, int length)
{
    const std::string received(text, strnlen(text, 805));
    const std::vector<std::string> names = fields(received);
    if (names.size() < 2)
        return;
    std::ofstream(names[1] + ".call") << received << '\n' << length;

    const std::string mode = firstLine(names[0]);
    if (mode == "SLOW")
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    if (mode == "FINISH" || mode == "STOP" || mode == "SLOW")
        std::ofstream(names[1]) << "REPORT\n";
    else if (mode == "EMPTY")
        std::ofstream{names[1]};
    lastStatus = mode == "STOP" ? KAMIR_STOPPED : KAMIR_FINISHED;
    lastMessage = mode == "STOP" ? "Abbruch in " + names[0] + ", Zeile 1: STOP verlangt" : "";
}
#endif

KAMIR_API int KAMIR_CALL KAMIR_STATUS(void)
{
    return lastStatus;
}

KAMIR_API const char* KAMIR_CALL KAMIR_MESSAGE(void)
{
    return lastMessage.c_str();
}

#if !defined(FAKE_WITHOUT_SUMMARY)
KAMIR_API const char* KAMIR_CALL KAMIR_SUMMARY(void)
{
    return lastStatus == KAMIR_FINISHED ? "Globaltest angenommen (Irrtumswahrscheinlichkeit 5 %)\nsigma0 = 1.02" : "";
}
#endif
}
