#include "run/driver.h"

#include <new>

#include "adjust/determination.h"
#include "adjust/globaltest.h"
#include "adjust/relative.h"
#include "adjust/solution.h"
#include "gps/sessionresults.h"
#include "gps/sessions.h"
#include "input/coordinates.h"
#include "input/levelling.h"
#include "input/parameters.h"
#include "io/records.h"
#include "kamir/kamir.h"
#include "reports/export.h"
#include "reports/heights.h"
#include "reports/levellingreport.h"
#include "reports/netpicture.h"
#include "reports/network.h"
#include "run/argtext.h"
#include "run/banner.h"
#include "run/channels.h"
#include "run/dimscan.h"
#include "run/files.h"
#include "run/inputerror.h"
#include "run/stop.h"
#include "run/workarrays.h"

namespace kamir {

using namespace io;

namespace {

const char* const kNoMemory = " PROGRAMMSTOP:ZUWENIG SPEICHER";

std::string count3(int n) { return fmt_i(3, n); }

void banner_to_screen(Console& con)
{
    for (const std::string& line : banner_lines()) con.say(std::string(10, ' ') + line);
}

class Run {
public:
    Run(Console& con, const RunOptions& opt) : ch_(con), opt_(opt) {}

    // Steps 2 to 22 of the run sequence; step 1 is the construction.
    void sequence(const char* argtext)
    {
        Arguments args = ARGTXT(argtext);
        rs_.IKONS = args.IKONS;
        rs_.control_name = args.control;
        rs_.report_name = args.report;
        rs_.coord_name = args.coords;
        ch_.console_mode = rs_.IKONS == 1;

        if (ch_.console_mode) banner_to_screen(ch_.con);
        DATEIN(ch_, rs_);
        if (rs_.IHTB == 1 && !trim_name(rs_.report_name).empty()) {
            rs_.results_name = results_file_name(rs_.report_name);
            if (!overwrites_input(rs_.results_name, rs_)) ch_.results.open(rs_.results_name);
        }

        ScanResult scan = DIMSCN(ch_.control);
        if (scan.status != 0) throw RunStop(KAMIR_SCAN_FAILED, scan.reason);
        ch_.control.rewind();
        auto cap = capacities_from(scan.counts);
        if (!cap || !allocate_group_a(w_, *cap, limit())) out_of_memory();
        rs_.cap = *cap;
        if (ch_.console_mode) {
            MAXDIM(ch_.con, rs_.cap);
            ch_.progress("------------------------------------------");
            ch_.progress("   B E G I N N   DER   BERECHNUNGEN       ");
            ch_.progress("------------------------------------------");
        }

        ch_.progress("... EINLESEN DER STEUERPARAMETER U. HOEHEN");
        EINPAR(ch_, rs_, w_.pts, w_.ne);
        const ParameterCard& card = rs_.card;

        if (card.INIV > 0) {
            ch_.progress("... EINLESEN DER " + count3(card.INIV) + " NIVELL.-BEOBACHTUNGEN");
            EINNIV(ch_, rs_, w_.pts, w_.niv, w_.ne);
        }
        if (card.ISESS > 0 && card.IANSATZ != 0) coordinates();
        if (card.ISESS > 0 && card.IGPSTY == 0) {
            ch_.progress("... EINLESEN DER " + count3(card.ISESS) + " GPS-SESSIONS BZW. -BASELINES");
            GPSSES(ch_, rs_, w_.pts, w_.koo, w_.gps, w_.ses, w_.ne);
        }

        ch_.progress("... INVERSION UND BERECHNUNG DER UNBEKANNTEN");
        const std::vector<bool> unreached = check_network_determination(ch_, rs_, w_.pts, w_.niv, w_.gps);
        NGLOES(ch_, rs_, w_.pts, w_.ne, unreached);
        if (rs_.IERR > 0)
            throw RunStop(KAMIR_UNDETERMINED,
                          std::to_string(rs_.IERR) + " Punkt(e) vermutlich nicht bestimmt");

        ch_.progress("... AUSGABE GLOBALTEST, STAT.-PARAMETER, INTEGRATIONS-PARAMETER");
        form_statistics(ch_, rs_, w_.pts, w_.ne);

        if (rs_.NNIV > 0) {
            ch_.progress("... AUSGABE DER " + count3(rs_.NNIV) + " NIVELL.-BEOBACHTUNGEN");
            rs_.st.NIVGRP = NIVAUS(ch_, rs_, w_.pts, w_.niv, w_.ne);
        }
        if (card.ISESS > 0 && card.IGPSTY == 0) {
            ch_.progress("... AUSGABE DER " + count3(card.ISESS) + " RELATIVEN SESSIONS");
            rs_.st.SESGRP = GPSAUS(ch_, rs_, w_.pts, w_.gps, w_.ses, w_.ne);
        }
        ch_.progress("... AUSGABE DER " + count3(card.IHOEH) + " HOEHEN ");
        rs_.st.BEWGRP = HOEAUS(ch_, rs_, w_.pts, w_.ne);
        ch_.progress("... AUSGABE DER NETZCHARAKTERISTIK ");
        NETZCH(ch_, rs_);
        if (card.IRELGEN > 0) RELGEN(ch_, rs_, w_.pts, w_.ne);

        ch_.progress("------------------------------------------");
        ch_.progress("      E N D E   DER   BERECHNUNGEN        ");
        ch_.progress("------------------------------------------");
        if (rs_.cls.NDAT > 0) DEFEXP(ch_, rs_, w_.pts, w_.ne);
        NETZBILD(ch_, rs_, w_);
    }

    // Step 12: the coordinate file and the integration area.
    void coordinates()
    {
        const long lines = KOODAT(ch_, rs_);
        const std::int64_t nkmax = static_cast<std::int64_t>(lines) + 1;
        if (!allocate_group_b(w_, nkmax, limit())) out_of_memory();
        rs_.cap.NKMAX = static_cast<int>(nkmax);
        if (ch_.console_mode) MAXDIM(ch_.con, rs_.cap);
        rs_.area.NKOO = KOOLES(ch_, w_.koo);
        ch_.progress("... SORTIEREN UND REDUZIEREN DER " + count3(rs_.area.NKOO));
        ch_.progress("    GEFUNDENEN KOORDINATEN-PAARE ");
        SORTLA(ch_, rs_, w_.pts, w_.koo);
        ch_.coords.close();
    }

    [[noreturn]] void out_of_memory()
    {
        ch_.con.say(kNoMemory);
        throw RunStop(KAMIR_NO_MEMORY, "PROGRAMMSTOP:ZUWENIG SPEICHER");
    }

    void report_input_error(const InputError& e)
    {
        for (const std::string& line : input_error_lines(e)) {
            ch_.report.put(line);
            ch_.con.say(line);
        }
    }

    // Step 23: closes every file; what was written stays.
    void close()
    {
        rs_.IERR = 0;
        ch_.report.close();
        ch_.control.close();
        ch_.coords.close();
        ch_.results.close();
    }

    Channels& channels() { return ch_; }

private:
    std::uint64_t limit() const
    {
        return opt_.memory_limit ? opt_.memory_limit : memory_limit_bytes();
    }

    Channels ch_;
    RunOptions opt_;
    RunState rs_;
    WorkArrays w_;
};

}  // namespace

RunOutcome run_computation(const char* argtext, Console& con, const RunOptions& opt)
{
    RunOutcome out;
    try {
        Run run(con, opt);
        try {
            run.sequence(argtext);
        } catch (const RunStop& s) {
            out.status = s.status;
            out.message = s.what();
        } catch (const InputError& e) {
            run.report_input_error(e);
            out.status = KAMIR_INPUT_ERROR;
            out.message = input_error_summary(e);
        } catch (const std::bad_alloc&) {
            con.say(kNoMemory);
            out.status = KAMIR_NO_MEMORY;
            out.message = "PROGRAMMSTOP:ZUWENIG SPEICHER";
        } catch (const std::exception& e) {
            const std::string line = std::string(" INTERNER FEHLER: ") + e.what();
            run.channels().report.put(line);
            con.say(line);
            out.status = KAMIR_INTERNAL_ERROR;
            out.message = std::string("Interner Fehler: ") + e.what();
        }
        run.close();
    } catch (...) {
        // Even the last resort must not let an exception reach the host.
        out.status = KAMIR_INTERNAL_ERROR;
        out.message = "Interner Fehler";
    }
    return out;
}

}  // namespace kamir
