#include "reports/export.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

#include "adjust/solution.h"
#include "core/argtext.h"
#include "core/files.h"
#include "core/largevector.h"
#include "core/platform.h"
#include "core/stop.h"
#include "input/stopmessage.h"
#include "io/cp437.h"
#include "io/escape.h"
#include "io/fields.h"
#include "io/shortest.h"
#include "reports/kovrows.h"

namespace kamir {

using namespace io;

namespace {

// Name fields of the export files and of the second .K1D record.
constexpr std::size_t kNameField = 256;

// A sequential output file that remembers whether every write succeeded.
class ExportFile {
public:
    // A file written in large pieces of its own goes to the system unbuffered.
    enum class Buffer { Lines, None };
    explicit ExportFile(const std::string& path, Buffer buffer = Buffer::Lines)
        : fp_(std::fopen(path.c_str(), "wb")), ok_(fp_ != nullptr)
    {
        if (fp_ && buffer == Buffer::None) std::setvbuf(fp_, nullptr, _IONBF, 0);
    }
    ~ExportFile()
    {
        if (fp_) std::fclose(fp_);
    }
    ExportFile(const ExportFile&) = delete;
    ExportFile& operator=(const ExportFile&) = delete;

    bool opened() const { return fp_ != nullptr; }

    void put(std::string_view line)
    {
        write(line);
        write("\n");
    }
    void put(const Rec& r) { put(std::string_view(r.str())); }
    // Writes text as it is, lines with their ends.
    void write(std::string_view text)
    {
        if (!fp_) return;
        ok_ = ok_ && std::fwrite(text.data(), 1, text.size(), fp_) == text.size();
    }

    // Closes the file; false when anything could not be written.
    bool close()
    {
        if (!fp_) return false;
        ok_ = std::fclose(fp_) == 0 && ok_;
        fp_ = nullptr;
        return ok_;
    }

private:
    std::FILE* fp_;
    bool ok_;
};

// Library mode always exports; in console mode any answer but blanks
// (only the first 20 characters count) means yes.
bool export_wanted(Channels& ch)
{
    if (!ch.console_mode) return true;
    Console& con = ch.con;
    con.say(" ... ? DATENAUSGABE FUER DEFORMATIONSANALYSE MIT ZOLVEK_1D ? ");
    con.say("       NEIN(DEFAULT)--> ENTER ;   JA --> BELIEBIGE EINGABE");
    std::string answer;
    if (!con.ask(answer)) answer.clear();
    const bool yes = fit(answer, 20).find_first_not_of(' ') != std::string::npos;
    const std::string rule = " ------------------------------------------";
    con.say(rule);
    con.say(yes ? " ... AUSGABE DER BLOCKDATEN FUER ZOLVEK_1D " : " ... KEINE AUSGABE DER DATEN FUER ZOLVEK_1D ");
    con.say(rule);
    return yes;
}

// Why no export files can be written under these names, or empty.
std::string reason_not_to_write(const std::optional<ExportNames>& names, const RunState& rs)
{
    if (!names) return "KEIN NAME DER AUSGABE-DATEI";
    for (const std::string& path : {names->k1d, names->kov}) {
        if (path.size() > kNameField) return path + " IST LAENGER ALS 256 ZEICHEN";
        if (overwrites_input(path, rs))
            return path + " IST EINE EINGABE-DATEI";
    }
    return {};
}

void report_no_export(Channels& ch, const std::string& why)
{
    const std::string line = " --> KEINE DATEN FUER ZOLVEK1D: " + why;
    ch.report.empty();
    ch.report.empty();
    ch.report.put(line);
    if (ch.console_mode) ch.con.say(line);
}

// Bytes the .KOV file takes at most: the s0 line, then per row each
// cofactor of an unknown height in its shortest form (a blank and at most
// 24 characters), " 0" for each fixed height, and the line end.
std::uint64_t kov_bytes_at_most(int ihoeh, int nhunb)
{
    const auto n = static_cast<std::uint64_t>(std::max(ihoeh, 0));
    const auto u = static_cast<std::uint64_t>(std::clamp(nhunb, 0, std::max(ihoeh, 0)));
    return 26 + u * (u * 25 + (n - u) * 2 + 1) + (n - u) * (n * 2 + 1);
}

std::string megabytes(std::uint64_t bytes) { return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MB"; }

// The .KOV file is written only when its size stays within the run's
// limit (above it a terminal asks) and the disk has room for it.
bool kov_size_accepted(Channels& ch, const RunState& rs, const ExportNames& names)
{
    const int ihoeh = rs.net.card.IHOEH;
    const std::uint64_t bytes = kov_bytes_at_most(ihoeh, std::min(rs.net.unk.heights, ihoeh));
    const std::uint64_t limit = rs.KOVMAX_MB << 20;
    const std::optional<std::uint64_t> room = platform::free_bytes_for(names.kov);
    std::string why;
    if (room && bytes > *room) {
        why = names.kov + " WUERDE BIS ZU " + megabytes(bytes) + " GROSS, FREI SIND " + std::to_string(*room >> 20) +
              " MB";
    } else if (bytes > limit) {
        why = names.kov + " WUERDE BIS ZU " + megabytes(bytes) + " GROSS (GRENZE " + megabytes(limit) + ")";
        if (ch.console_mode) {
            ch.con.say(" ... DIE DATEI " + why + " ! TROTZDEM SCHREIBEN ?  (J,N)");
            std::string answer;
            if (ch.con.ask(answer) && !answer.empty() && (answer[0] == 'J' || answer[0] == 'j')) return true;
        }
    }
    if (why.empty()) return true;
    report_no_export(ch, why);
    if (!ch.console_mode)
        ch.warn(" --> KEINE DATEN FUER ZOLVEK1D: " + why,
                "Warnung: keine Exportdateien geschrieben: " + io::escaped_utf8(why));
    return false;
}

[[noreturn]] void cannot_write(Channels& ch, const std::string& path)
{
    write_stop_message(ch, {" DATEI " + path + " KANN NICHT GESCHRIEBEN WERDEN", " >> PROGRAMM-ABBRUCH <<"},
                       StopScreen::ConsoleMode);
    stop_run("Exportdatei " + path + " kann nicht geschrieben werden");
}

// Columns of heights cofactors formed at a time for the .KOV file.
constexpr int kExportBlock = 64;

// Bytes of .KOV text gathered before they are written: a quarter
// megabyte a system call, which the kernel copies fastest, on one large
// page with the room for a row.
constexpr std::size_t kExportChunk = std::size_t{1} << 18;

// The .KOV rows, formed one after another and written once they fill a
// chunk, as their columns are formed.
void write_cofactors(ExportFile& kov, const Solution& sol, int nhunb, int ihoeh)
{
    const std::size_t row_room = static_cast<std::size_t>(std::max(ihoeh, 0)) * kNumberChars + 1;
    const LargeBuffer<char> text = large_buffer<char>(kExportChunk + row_room);
    std::size_t used = 0;
    const auto flush = [&] {
        kov.write(std::string_view(text.get(), used));
        used = 0;
    };
    const auto put_row = [&](char* end) {
        used = static_cast<std::size_t>(end - text.get());
        if (used >= kExportChunk) flush();
    };
    LowerTriangle lower(nhunb);
    const auto upper = false;  // the rows before the diagonal come from `lower`
    sol.height_columns(
        nhunb, kExportBlock,
        [&](int first, int count, int rows, const double* values) {
            for (int c = 0; c < count; ++c)
                put_row(lower.put_row(text.get() + used, values + static_cast<std::ptrdiff_t>(c) * rows, first + c,
                                      nhunb, ihoeh));
        },
        upper);
    for (int i = std::max(nhunb, 0) + 1; i <= ihoeh; ++i) put_row(put_cofactor_row(text.get() + used, nullptr, i, 0, ihoeh));
    flush();
}

void write_files(Channels& ch, const RunState& rs, const ExportNames& names, const PointTable& pts,
                 const Solution& sol)
{
    ExportFile k1d(names.k1d);
    if (!k1d.opened()) cannot_write(ch, names.k1d);
    ExportFile kov(names.kov, ExportFile::Buffer::None);
    if (!kov.opened()) cannot_write(ch, names.kov);

    const Statistics& st = rs.st;
    const int ihoeh = rs.net.card.IHOEH;
    const int nhunb = std::min(rs.net.unk.heights, ihoeh);
    k1d.put(Rec() << I(5, st.NRED) << F(10, 6, st.OMEGA) << F(10, 6, st.SIGPOST));
    k1d.put(fit(names.kov, static_cast<int>(kNameField)));
    kov.put(free_number(st.SIGPOST));

    for (int i = 1; i <= ihoeh; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        k1d.put(Rec() << A(11, pts.NAMEH[at]) << X(1) << F(14, 6, pts.HAUSG[at]) << I(5, 3));
    }
    write_cofactors(kov, sol, nhunb, ihoeh);
    k1d.put("");
    if (!k1d.close()) cannot_write(ch, names.k1d);
    if (!kov.close()) cannot_write(ch, names.kov);
    ch.written.push_back(names.k1d);
    ch.written.push_back(names.kov);
}

void report_files(Report& rep, const ExportNames& names)
{
    const std::string rule = " " + repeat('-', 78);
    rep.empty();
    rep.empty();
    rep.put(rule);
    rep.put(cp437(" --> KOORDINATENDATEI FÜR ZOLVEK1D: ") + fit(names.k1d, static_cast<int>(kNameField)));
    rep.put(cp437(" --> KOVARIANZ MATRIX FÜR ZOLVEK1D: ") + fit(names.kov, static_cast<int>(kNameField)));
    rep.put(rule);
}

}  // namespace

std::optional<ExportNames> export_names(const std::string& report_field)
{
    const std::string base = trim_name(report_field);
    if (base.empty()) return std::nullopt;
    return ExportNames{base + ".K1D", base + ".KOV"};
}

std::string free_number(double v)
{
    char buf[kNumberChars];
    return std::string(buf, put_number(buf, v));
}

void DEFEXP(Channels& ch, const RunState& rs, const PointTable& pts, const Solution& sol)
{
    if (rs.net.cls.NDAT <= 0) return;
    if (!export_wanted(ch)) return;
    const std::optional<ExportNames> names = export_names(rs.report_name);
    if (const std::string why = reason_not_to_write(names, rs); !why.empty()) {
        report_no_export(ch, why);
        return;
    }
    if (!kov_size_accepted(ch, rs, *names)) return;
    write_files(ch, rs, *names, pts, sol);
    report_files(ch.report, *names);
}

}  // namespace kamir
