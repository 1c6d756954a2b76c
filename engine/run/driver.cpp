/*
 * Runs one computation from the argument text to the closed files and turns every way it can end
 * into a RunOutcome. run_computation picks the caller's console or a silent one. Run::sequence
 * then carries out the steps in order: arguments, files, scan, allocation, reading, checks,
 * solution, statistics and reports. Each exception kind maps to a status and message. The files
 * are closed after any ending, and an output that lost bytes turns the status into a file error.
 * Run holds the channels, run state and work arrays that all steps share.
 */
#include "run/driver.h"

#include <algorithm>
#include <memory>
#include <new>
#include <ostream>
#include <streambuf>

#include "core/argtext.h"
#include "core/banner.h"
#include "core/channels.h"
#include "core/files.h"
#include "core/memorystop.h"
#include "core/stop.h"
#include "core/workarrays.h"
#include "io/escape.h"
#include "io/records.h"
#include "kamir/kamir.h"
#include "run/coordsystem.h"
#include "run/dimscan.h"
#include "run/inputerror.h"
#include "run/steps.h"
#include "run/summary.h"

namespace kamir {

using namespace io;

namespace {

std::string cannot_write(const std::string& path)
{
    return "Die Ausgabe-Datei " + path + " kann nicht vollstaendig geschrieben werden";
}

void banner_to_screen(Console& con)
{
    for (const std::string& line : banner_lines()) con.say(std::string(10, ' ') + line);
}

// A screen that swallows every line: in library mode the caller learns
// from the outcome how the run ended, and nothing reaches its console.
struct NullBuffer : std::streambuf {
    // Returning the character reports a successful write, so the stream never enters a failed
    // state while discarding.
    int overflow(int c) override { return c; }
};

class Run {
public:
    Run(Console& con, const RunOptions& opt) : ch_(con), opt_(opt) {}

    // Steps 2 to 22 of the run sequence; step 1 is the construction.
    void sequence(const char* argtext)
    {
        Arguments args = ARGTXT(argtext);
        rs_.control_name = args.control;
        rs_.report_name = args.report;
        rs_.coord_name = args.coords;
        // An unreadable megabyte limit stops the run before any file is opened.
        const std::optional<std::uint64_t> kov_limit = kov_limit_mb(args.kov_limit);
        if (!kov_limit) {
            const std::string reason = "Die Grenze fuer die Exportdatei .KOV \"" + trim_name(args.kov_limit) +
                                       "\" ist keine Zahl von Megabyte (1 bis 1099511627776)";
            ch_.con.say(" " + reason);
            throw RunStop(KAMIR_STOPPED, reason);
        }
        rs_.KOVMAX_MB = *kov_limit;
        // Runs before the console flag is set, so a bad system name stops the run before the
        // banner appears.
        open_coordinate_system(ch_.con, rs_, args.crs);
        ch_.console_mode = args.IKONS == 1;

        if (ch_.console_mode) banner_to_screen(ch_.con);
        DATEIN(ch_, rs_);
        // The scan names the covariance files, which no output may hit.
        ScanResult scan = DIMSCN(ch_.control);
        note_covariance_files(rs_, scan);
        // Follows note_covariance_files so the output check sees the covariance paths. It comes
        // before the scan status test, so a failed scan still leaves the report created and listed
        // in written.
        open_outputs(ch_, rs_);
        if (scan.status != 0) {
            ch_.progress(scan.reason);
            throw RunStop(KAMIR_SCAN_FAILED, scan.reason);
        }
        // The scan left the control file after its last read line; rewinding lets read_network
        // start again at the header.
        ch_.control.rewind();
        auto cap = capacities_from(scan.counts);
        const bool sparse = takes_sparse_path(opt_.solver, scan.counts.points, scan.counts.levelling);
        // The short-circuit dereferences cap only when it holds a value; too large counts or a
        // failed allocation both stop through out_of_memory.
        if (!cap || !allocate_group_a(w_, *cap, scan.counts, limit(), sparse)) out_of_memory();
        rs_.cap = *cap;
        if (ch_.console_mode) {
            MAXDIM(ch_.con, rs_.cap);
            ch_.progress("------------------------------------------");
            ch_.progress("   B E G I N N   DER   BERECHNUNGEN       ");
            ch_.progress("------------------------------------------");
        }

        read_network(ch_, rs_, w_, limit());
        // Runs after read_network, whose work arrays it reads, and before the solution, so a wrong
        // system stops the run before the costly steps.
        check_coordinate_system(ch_.con, rs_, w_);
        check_later_outputs(ch_, rs_);
        const std::unique_ptr<Solution> solved = solve_network(ch_, rs_, w_, limit());
        ch_.progress("... AUSGABE GLOBALTEST, STAT.-PARAMETER, INTEGRATIONS-PARAMETER");
        // Kept in the Run so that summary can report it after the files are closed.
        global_ = form_statistics(ch_, rs_, w_, *solved);
        write_reports(ch_, rs_, w_, *solved);
    }

    [[noreturn]] void out_of_memory() { stop_out_of_memory(ch_.con); }

    void report_input_error(const InputError& e)
    {
        for (const std::string& line : input_error_lines(e)) {
            ch_.con.say(line);
            report_line(line);
        }
    }

    // A stop message into the report; a report that cannot take it any
    // more is found again when it is closed.
    void report_line(const std::string& line)
    {
        try {
            // A write failure here is swallowed; close() still finds the damaged report and
            // reports it.
            ch_.report.put(line);
        } catch (const WriteError&) {
        }
    }

    // Step 23: closes every file; what was written stays. Returns the name
    // of an output file that lost bytes, or an empty text.
    std::string close()
    {
        std::string lost;
        // The report name comes from the untrimmed field, while results_name was already trimmed
        // by results_file_name. A lost report takes precedence over a lost results file.
        if (!ch_.report.close()) lost = trim_name(rs_.report_name);
        ch_.control.close();
        ch_.coords.close();
        if (!ch_.results.close() && lost.empty()) lost = rs_.results_name;
        return lost;
    }

    Channels& channels() { return ch_; }

    std::string summary(const RunOutcome& out) const
    {
        if (out.status == KAMIR_FINISHED)
            return finished_summary(global_, rejected_observations(rs_.st), ch_.written, ch_.notes);
        return stopped_summary(out.message, ch_.written);
    }

private:
    std::uint64_t limit() const
    {
        // A zero option, the default, falls back to the machine's memory limit.
        return opt_.memory_limit ? opt_.memory_limit : memory_limit_bytes();
    }

    Channels ch_;
    RunOptions opt_;
    RunState rs_;
    WorkArrays w_;
    GlobalTest global_;  // what the global test came to, for the summary
};

}  // namespace

RunOutcome run_computation(const char* argtext, Console& caller, const RunOptions& opt)
{
    RunOutcome out;
    try {
        // Created in the outer try so the silent console outlives the Run that holds a reference
        // to it.
        NullBuffer nothing;
        std::ostream no_screen(&nothing);
        Console silent{caller.keyboard, no_screen};
        // Only the console flag is taken from this parse; sequence parses the text again for the
        // names.
        Console& con = ARGTXT(argtext).IKONS == 1 ? caller : silent;
        Run run(con, opt);
        try {
            run.sequence(argtext);
        } catch (const RunStop& s) {
            out.status = s.status;
            out.message = s.what();
        } catch (const InputError& e) {
            // Each line of an input error goes both to the screen and to the report.
            run.report_input_error(e);
            out.status = KAMIR_INPUT_ERROR;
            out.message = input_error_summary(e);
        } catch (const WriteError& e) {
            out.status = KAMIR_FILE_ERROR;
            out.message = cannot_write(e.path);
            con.say(" " + out.message);
        } catch (const std::bad_alloc&) {
            con.say(std::string(" ") + kNoMemory);
            out.status = KAMIR_NO_MEMORY;
            out.message = kNoMemory;
        } catch (const std::exception& e) {
            const std::string line = std::string(" INTERNER FEHLER: ") + e.what();
            con.say(line);
            run.report_line(line);
            out.status = KAMIR_INTERNAL_ERROR;
            out.message = std::string("Interner Fehler: ") + e.what();
        }
        const std::string lost = run.close();
        // A run that stopped for another reason but whose report lost bytes ends as
        // KAMIR_FILE_ERROR, and the message names that file.
        if (!lost.empty() && out.status != KAMIR_FILE_ERROR) {
            out.status = KAMIR_FILE_ERROR;
            out.message = cannot_write(lost);
            con.say(" " + out.message);
        }
        // Escaped after the last change to the message, so it is escaped exactly once.
        out.message = escaped_utf8(out.message);
        out.summary = run.summary(out);
    } catch (...) {
        // Even the last resort must not let an exception reach the host.
        out.status = KAMIR_INTERNAL_ERROR;
        out.message = "Interner Fehler";
        out.summary = "Berechnung abgebrochen: Interner Fehler";
    }
    return out;
}

}  // namespace kamir
