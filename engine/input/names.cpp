/*
 * Returns the indexed position when the name is found. Otherwise it writes the stop message and
 * stops the run, so every return carries a found position.
 */
#include "input/names.h"

#include <string>

#include "core/stop.h"
#include "input/stopmessage.h"
#include "io/fields.h"

namespace kamir {

int NAMSUC(std::string_view name, const NameIndex& names, Channels& ch, std::string_view where)
{
    if (const int k = names.find(name); k > 0) return k;

    // The name is shown padded or cut to 11 characters, as it is compared.
    const std::string wanted = io::fit(name, 11);
    write_stop_message(ch, {" PUNKT NICHT GEFUNDEN : " + wanted}, StopScreen::ConsoleMode);
    std::string reason = "Punkt nicht gefunden: \"" + wanted + "\"";
    if (!where.empty()) reason += " (" + std::string(where) + ")";
    stop_run(reason);
}

}  // namespace kamir
