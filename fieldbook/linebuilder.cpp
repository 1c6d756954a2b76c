/*
 * Assembles the recorded lines of one file. start and resume close any open line and open a new
 * one, add and strike_last_reading act on the open line, end marks it ended and closes it, and
 * finish closes what remains and hands over the lines in file order. Errors go to the shared
 * Protocol as read errors with the file and line number.
 */
#include "linebuilder.h"

namespace kamir::fieldbook {

void LineBuilder::close()
{
    // Only an open line is kept; the reset clears current_ for the next start or resume.
    if (open_) lines_.push_back(std::move(current_));
    current_ = RecordedLine{};
    open_ = false;
}

void LineBuilder::start(long line, const std::string& name, Method method)
{
    close();
    current_.file = file_;
    current_.name = name;
    current_.method = method;
    current_.start_line = line;
    open_ = true;
}

void LineBuilder::resume(long line, const std::string& name)
{
    close();
    current_.file = file_;
    current_.name = name;
    current_.start_line = line;
    current_.continues = true;
    // The Continuation item marks where the line resumed and travels with the items when the
    // importer joins the parts.
    current_.items.emplace_back(Continuation{file_, line});
    open_ = true;
}

void LineBuilder::end(long line, const std::string& name)
{
    if (!open_) {
        protocol_.read_error(file_, line, "Linienende ohne begonnene Linie");
        return;
    }
    // A name mismatch is reported but the line is still ended. An empty name on either side skips
    // the comparison.
    if (!name.empty() && !current_.name.empty() && name != current_.name)
        protocol_.read_error(file_, line,
                             "Linienende der Linie " + name + ", offen ist aber Linie " + current_.name);
    current_.ended = true;
    current_.end_line = line;
    close();
}

void LineBuilder::add(long line, Item item)
{
    if (!open_) {
        protocol_.read_error(file_, line, "Messung ausserhalb einer Linie (kein Linienanfang davor)");
        return;
    }
    if (const auto* r = std::get_if<Reading>(&item); r && r->point.empty()) {
        protocol_.read_error(file_, line, "Ablesung ohne Punktnummer");
        return;
    }
    current_.items.push_back(std::move(item));
}

bool LineBuilder::strike_last_reading()
{
    if (!open_) return false;
    // Strikes the latest reading of the open line, even when other items follow it; readings of
    // closed lines cannot be struck.
    for (auto it = current_.items.rbegin(); it != current_.items.rend(); ++it)
        if (auto* r = std::get_if<Reading>(&*it)) {
            r->struck = true;
            return true;
        }
    return false;
}

std::vector<RecordedLine> LineBuilder::finish()
{
    close();
    return std::move(lines_);
}

}  // namespace kamir::fieldbook
