#include "input/names.h"

#include <algorithm>
#include <string>

#include "input/stopmessage.h"
#include "io/fields.h"
#include "run/stop.h"

namespace kamir {

int NAMSUC(std::string_view name, const Names& NAMEH, int IHOEH, Channels& ch, std::string_view where)
{
    const std::string wanted = io::fit(name, 11);
    const std::size_t last = std::min(static_cast<std::size_t>(IHOEH > 0 ? IHOEH : 0),
                                      NAMEH.empty() ? 0 : NAMEH.size() - 1);
    for (std::size_t k = 1; k <= last; ++k)
        if (NAMEH[k] == wanted) return static_cast<int>(k);

    write_stop_message(ch, {" PUNKT NICHT GEFUNDEN : " + wanted}, StopScreen::ConsoleMode);
    std::string reason = "Punkt nicht gefunden: \"" + wanted + "\"";
    if (!where.empty()) reason += " (" + std::string(where) + ")";
    stop_run(reason);
}

}  // namespace kamir
