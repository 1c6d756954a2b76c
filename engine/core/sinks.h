// Warning sinks of the numerical routines connected to the run's channels.
#pragma once

#include "core/console.h"
#include "core/report.h"
#include "core/warnings.h"

namespace kamir {

// Each record becomes a report record.
inline LineSink to_report(Report& rep)
{
    return [&rep](std::string_view record) { rep.put(record); };
}

// Each record becomes a screen line.
inline LineSink to_console(Console& con)
{
    return [&con](std::string_view record) { con.say(record); };
}

}  // namespace kamir
