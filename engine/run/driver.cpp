#include "run/driver.h"

#include <algorithm>
#include <memory>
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
#include "io/escape.h"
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
#include "run/finiteguard.h"
#include "run/files.h"
#include "run/inputerror.h"
#include "run/stop.h"
#include "run/workarrays.h"

namespace kamir {

using namespace io;

namespace {

const char* const kNoMemory = " PROGRAMMSTOP:ZUWENIG SPEICHER";

std::string count3(int n) { return fmt_i(3, n); }

std::string cannot_write(const std::string& path)
{
    return "Die Ausgabe-Datei " + path + " kann nicht vollstaendig geschrieben werden";
}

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
        // The scan names the covariance files, which no output may hit.
        ScanResult scan = DIMSCN(ch_.control);
        note_covariance_files(rs_, scan);
        open_outputs(ch_, rs_);
        if (scan.status != 0) throw RunStop(KAMIR_SCAN_FAILED, scan.reason);
        ch_.control.rewind();
        auto cap = capacities_from(scan.counts);
        const bool sparse = sparse_path(scan.counts);
        if (!cap || !allocate_group_a(w_, *cap, scan.counts, limit(), sparse)) out_of_memory();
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
        if (w_.ne.sparse && !factor_fits()) out_of_memory();
        std::unique_ptr<Solution> solved = NGLOES(ch_, rs_, w_.pts, w_.ne, unreached);
        if (!solved && w_.ne.sparse_path) solved = dense_after_all(unreached);
        if (rs_.IERR > 0 || !solved)
            throw RunStop(KAMIR_UNDETERMINED,
                          std::to_string(rs_.IERR) + " Punkt(e) vermutlich nicht bestimmt");
        const Solution& sol = *solved;
        check_finite_solution(ch_, rs_, w_.pts, sol);

        ch_.progress("... AUSGABE GLOBALTEST, STAT.-PARAMETER, INTEGRATIONS-PARAMETER");
        form_statistics(ch_, rs_, w_.pts, w_.ne, sol);

        if (rs_.NNIV > 0) {
            ch_.progress("... AUSGABE DER " + count3(rs_.NNIV) + " NIVELL.-BEOBACHTUNGEN");
            rs_.st.NIVGRP = NIVAUS(ch_, rs_, w_.pts, w_.niv, sol);
        }
        if (card.ISESS > 0 && card.IGPSTY == 0) {
            ch_.progress("... AUSGABE DER " + count3(card.ISESS) + " RELATIVEN SESSIONS");
            rs_.st.SESGRP = GPSAUS(ch_, rs_, w_.pts, w_.gps, w_.ses, w_.ne, sol);
        }
        ch_.progress("... AUSGABE DER " + count3(card.IHOEH) + " HOEHEN ");
        rs_.st.BEWGRP = HOEAUS(ch_, rs_, w_.pts, sol);
        ch_.progress("... AUSGABE DER NETZCHARAKTERISTIK ");
        NETZCH(ch_, rs_);
        if (card.IRELGEN > 0) RELGEN(ch_, rs_, w_.pts, sol);

        ch_.progress("------------------------------------------");
        ch_.progress("      E N D E   DER   BERECHNUNGEN        ");
        ch_.progress("------------------------------------------");
        if (rs_.cls.NDAT > 0) DEFEXP(ch_, rs_, w_.pts, sol);
        NETZBILD(ch_, rs_, w_, sol);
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

    bool sparse_path(const ScanCounts& counts) const
    {
        if (opt_.solver == SolverPath::automatic) return counts.points > kDensePointsMax;
        return opt_.solver == SolverPath::sparse;
    }

    // The factor of the sparse path beside the work arrays.
    bool factor_fits() const
    {
        const auto held = group_a_bytes(rs_.cap, true);
        const SparseEstimate est = estimate_sparse(*w_.ne.sparse, datum_unknowns(rs_, w_.pts));
        const auto factor = static_cast<std::uint64_t>(est.bytes);
        return held && *held <= limit() && factor <= limit() - *held;
    }

    // The sparse factorisation gave no solution: the dense path with its
    // warnings when its matrix fits, else the heights not determined.
    std::unique_ptr<Solution> dense_after_all(const std::vector<bool>& unreached)
    {
        if (allocate_dense_matrix(w_, rs_.cap, limit(), group_a_bytes(rs_.cap, true).value_or(0))) {
            dense_from_sparse(w_.ne);
            return NGLOES(ch_, rs_, w_.pts, w_.ne, unreached);
        }
        rs_.IERR += std::max(1, report_undetermined_heights(ch_, rs_, w_.pts, w_.ne, unreached));
        return nullptr;
    }

    [[noreturn]] void out_of_memory()
    {
        ch_.con.say(kNoMemory);
        throw RunStop(KAMIR_NO_MEMORY, "PROGRAMMSTOP:ZUWENIG SPEICHER");
    }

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
            ch_.report.put(line);
        } catch (const WriteError&) {
        }
    }

    // Step 23: closes every file; what was written stays. Returns the name
    // of an output file that lost bytes, or an empty text.
    std::string close()
    {
        rs_.IERR = 0;
        std::string lost;
        if (!ch_.report.close()) lost = trim_name(rs_.report_name);
        ch_.control.close();
        ch_.coords.close();
        if (!ch_.results.close() && lost.empty()) lost = rs_.results_name;
        return lost;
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
        } catch (const WriteError& e) {
            out.status = KAMIR_FILE_ERROR;
            out.message = cannot_write(e.path);
            con.say(" " + out.message);
        } catch (const std::bad_alloc&) {
            con.say(kNoMemory);
            out.status = KAMIR_NO_MEMORY;
            out.message = "PROGRAMMSTOP:ZUWENIG SPEICHER";
        } catch (const std::exception& e) {
            const std::string line = std::string(" INTERNER FEHLER: ") + e.what();
            con.say(line);
            run.report_line(line);
            out.status = KAMIR_INTERNAL_ERROR;
            out.message = std::string("Interner Fehler: ") + e.what();
        }
        const std::string lost = run.close();
        if (!lost.empty() && out.status != KAMIR_FILE_ERROR) {
            out.status = KAMIR_FILE_ERROR;
            out.message = cannot_write(lost);
            con.say(" " + out.message);
        }
    } catch (...) {
        // Even the last resort must not let an exception reach the host.
        out.status = KAMIR_INTERNAL_ERROR;
        out.message = "Interner Fehler";
    }
    out.message = escaped_utf8(out.message);
    return out;
}

}  // namespace kamir
