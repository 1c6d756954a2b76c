/*
 * Reduces one recorded line by walking its items in order. Readings collect in the current Setup
 * until each side holds per_sight_ of them; finish_setup then checks the sight order, the points
 * and the station difference, and adds the set-up to the running sums. Given values are compared
 * with those sums, allowing half their last digit plus the rounding gathered so far; values that
 * arrive mid-set-up wait in deferred_ until the set-up closes. Failed checks go to the Protocol,
 * and missing records also clear complete_. run() packs the totals into a ReducedLine.
 */
#include "reduction.h"

#include <cmath>
#include <cstdio>
#include <variant>

namespace kamir::fieldbook {

namespace {

// The readings of one set-up as far as they are collected.
struct Setup {
    // Each side holds at most per_sight_ readings; reading() restarts the set-up before a side
    // would overflow.
    std::vector<Reading> backs, fores;
    std::string order;  // "B" and "F" in the order read
    long last_line = 0;  // file line of the last reading
};

class Reducer {
public:
    Reducer(const RecordedLine& line, const ReductionOptions& opt, Protocol& p)
        : line_(line), opt_(opt), protocol_(p), per_sight_(readings_per_sight(line.method)), file_(line.file)
    {
        out_.file = line.file;
        out_.name = line.name;
        out_.start_line = line.start_line;
    }

    ReducedLine run();

private:
    void fail(long at, const std::string& text)
    {
        protocol_.failed(file_, at, label() + text);
        passed_ = false;
    }
    // Records missing from the data make the line's Δh unusable, so complete_ is cleared on top of
    // the failure.
    void missing(long at, const std::string& text)
    {
        fail(at, text);
        complete_ = false;
    }
    std::string label() const { return line_title(line_.name) + ": "; }

    void reading(const Reading& r);
    void finish_setup();
    void given(const GivenValue& g);
    void intermediate_height(const GivenValue& g);
    void compare(const GivenValue& g, double ours, double rounding, const char* what);
    bool in_setup() const { return !setup_.backs.empty() || !setup_.fores.empty(); }

    const RecordedLine& line_;
    const ReductionOptions& opt_;
    Protocol& protocol_;
    const int per_sight_;
    // Copied, not referenced, because continuations replace it.
    std::string file_;  // file of the items being reduced
    ReducedLine out_;
    Setup setup_;
    // Values from the instrument that are compared once the set-up in progress is finished.
    std::vector<GivenValue> deferred_;  // values recorded within a set-up
    bool complete_ = true, passed_ = true;
    // Running values of the reduction.
    std::string point_;  // where the line stands
    // Sums over completed set-ups only: dh_ in metres from the start point, and length_, balance_,
    // backs_ and fores_ from the mean sight distances.
    double dh_ = 0.0, length_ = 0.0, balance_ = 0.0, backs_ = 0.0, fores_ = 0.0;
    double station_diff_ = 0.0, station_sum_ = 0.0;
    bool has_start_height_ = false;
    double start_height_ = 0.0;
    std::string start_point_;  // point of the start height, "" when none
    // Bounds of the rounding of the readings behind the running values:
    // half a last digit per reading.
    double staff_rounding_ = 0.0, distance_rounding_ = 0.0, setup_rounding_ = 0.0;
};

// Divides by the count; it is only called on sides that hold per_sight_ readings, so the vector is
// never empty.
double mean_staff(const std::vector<Reading>& rs)
{
    double s = 0.0;
    for (const Reading& r : rs) s += r.staff;
    return s / static_cast<double>(rs.size());
}

// A reading without a distance adds 0; finish_setup reports that distance as missing.
double mean_distance(const std::vector<Reading>& rs)
{
    double s = 0.0;
    for (const Reading& r : rs) s += r.distance;
    return s / static_cast<double>(rs.size());
}

// Metres as millimetres with two decimals: 0.00042 gives "0.42 mm".
std::string mm(double metres)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f mm", metres * 1000.0);
    return buf;
}

void Reducer::reading(const Reading& r)
{
    // A struck reading is noted and affects neither the set-up nor the sums.
    if (r.struck) {
        protocol_.note(file_, r.line, label() + "gestrichene Ablesung auf Punkt " + r.point + " nicht verwendet");
        return;
    }
    // Intermediate sights are kept for the height check in intermediate_height and never enter the
    // set-up.
    if (r.sight == Sight::Intermediate) {
        out_.intermediates.push_back({r.point, r.staff, r.unit, r.line});
        protocol_.note(file_, r.line,
                       label() + "Zwischenblick auf Punkt " + r.point + " (Ablesung " + metres(r.staff) +
                           " m) gehoert nicht zur Linie");
        return;
    }
    std::vector<Reading>& side = r.sight == Sight::Back ? setup_.backs : setup_.fores;
    // A side that is already full means the other side never came. With BF, a second back sight
    // arrives while backs has 1 and fores has 0; the partial set-up is reported and dropped, and
    // this reading starts a new one.
    if (static_cast<int>(side.size()) == per_sight_) {
        missing(r.line, "Aufstellung " + std::to_string(out_.setups + 1) + " unvollstaendig (" +
                            std::string(r.sight == Sight::Back ? "Vorblick" : "Rueckblick") +
                            " fehlt): Datensaetze fehlen");
        setup_ = Setup{};
    }
    (r.sight == Sight::Back ? setup_.backs : setup_.fores).push_back(r);
    setup_.order += r.sight == Sight::Back ? 'B' : 'F';
    setup_.last_line = r.line;
    // Both sides full closes the set-up; order then holds 2·per_sight_ letters.
    if (static_cast<int>(setup_.backs.size()) == per_sight_ && static_cast<int>(setup_.fores.size()) == per_sight_)
        finish_setup();
}

void Reducer::finish_setup()
{
    // k is the 1-based number of the set-up being closed.
    const int k = out_.setups + 1;
    const long at = setup_.last_line;
    const std::string expected = sight_order(line_.method, k);
    if (setup_.order != expected)
        fail(at, "Aufstellung " + std::to_string(k) + ": Reihenfolge " + setup_.order + ", Methode " +
                     method_name(line_.method) + " verlangt " + expected);
    // Every reading of a side must aim at the same point as that side's first reading.
    for (const auto* side : {&setup_.backs, &setup_.fores})
        for (const Reading& r : *side)
            if (r.point != side->front().point)
                fail(r.line, "Aufstellung " + std::to_string(k) + ": Ablesungen auf " + side->front().point +
                                 " und " + r.point);
    const std::string& back_point = setup_.backs.front().point;
    // The first set-up fixes the line's start point and must match any start height's point; later
    // set-ups must begin where the previous fore sight left the line.
    if (k == 1) {
        out_.from = back_point;
        if (!start_point_.empty() && back_point != start_point_)
            missing(setup_.backs.front().line, "die Anfangshoehe gilt fuer Punkt " + start_point_ +
                                                   ", der erste Rueckblick zielt auf " + back_point +
                                                   ": Datensaetze fehlen");
    } else if (back_point != point_) {
        missing(setup_.backs.front().line, "Aufstellung " + std::to_string(k) + ": Rueckblick auf " + back_point +
                                               ", die Linie steht aber auf " + point_ + ": Datensaetze fehlen");
    }
    double rounding = 0.0, dist_rounding = 0.0;
    bool distances = true;
    for (const auto* side : {&setup_.backs, &setup_.fores})
        for (const Reading& r : *side) {
            // The rounding bound is half a last digit per reading: four readings with 1e-5 digits
            // give 2e-5 m.
            rounding += 0.5 * r.unit;
            dist_rounding += 0.5 * r.distance_unit;
            distances = distances && r.has_distance;
        }
    if (!distances) fail(at, "Aufstellung " + std::to_string(k) + ": Zielweite fehlt");
    const double dh = mean_staff(setup_.backs) - mean_staff(setup_.fores);
    // Reset here so that single-reading methods record a station difference of 0.
    station_diff_ = 0.0;
    if (per_sight_ == 2) {
        // (B1−F1)−(B2−F2). With backs 1.50000/1.50010 and fores 1.20000/1.20005 this is
        // 0.30000−0.30005 = −0.05 mm, inside the default 0.5 mm. The 1e-12 keeps a value equal to
        // the tolerance from failing on floating-point noise.
        station_diff_ = (setup_.backs[0].staff - setup_.fores[0].staff) - (setup_.backs[1].staff - setup_.fores[1].staff);
        if (std::fabs(station_diff_) > opt_.station_tolerance + 1e-12)
            fail(at, "Aufstellung " + std::to_string(k) + ": Differenz der beiden Hoehenunterschiede " +
                         mm(station_diff_) + " ueber der Toleranz " + mm(opt_.station_tolerance));
    }
    const double db = mean_distance(setup_.backs), df = mean_distance(setup_.fores);
    dh_ += dh;
    length_ += db + df;
    balance_ += db - df;
    backs_ += db;
    fores_ += df;
    station_sum_ += station_diff_;
    staff_rounding_ += rounding;
    distance_rounding_ += dist_rounding;
    // Only this set-up's rounding, because the station difference the instrument records belongs
    // to the last set-up alone.
    setup_rounding_ = rounding;
    point_ = setup_.fores.front().point;
    out_.setups = k;
    // Must be cleared before the deferred values are replayed: with in_setup() false, given()
    // compares them and does not defer them again.
    setup_ = Setup{};
    for (const GivenValue& g : deferred_) given(g);
    deferred_.clear();
}

void Reducer::compare(const GivenValue& g, double ours, double rounding, const char* what)
{
    // For a given value with a 1e-5 digit and rounding 2e-5, the limit is 2.5e-5 m, so a
    // difference of 0.03 mm fails.
    const double limit = 0.5 * g.unit + rounding + 1e-9;
    if (std::fabs(g.value - ours) > limit)
        fail(g.line, std::string(what) + " des Geraets " + metres(g.value) + ", aus den Ablesungen " +
                         metres(ours) + " (Unterschied " + mm(g.value - ours) + ")");
}

// The height of an intermediate point: the instrument's horizon (height
// of the point the set-up stands on plus its back readings) minus the
// intermediate reading.
void Reducer::intermediate_height(const GivenValue& g)
{
    // given() only calls this when the last intermediate sight came from the same file line as the
    // height.
    const IntermediateSight& sight = out_.intermediates.back();
    // The horizon needs a start height and the complete back side of the set-up in progress;
    // otherwise the height is only noted.
    if (!has_start_height_ || static_cast<int>(setup_.backs.size()) != per_sight_) {
        protocol_.note(file_, g.line, label() + "Hoehe des Zwischenblicks auf " + sight.point + " nicht geprueft");
        return;
    }
    double rounding = staff_rounding_;
    for (const Reading& r : setup_.backs) rounding += 0.5 * r.unit;
    // dh_ covers the completed set-ups only, and the current backs are added on top. The rounding
    // adds the half digits of those backs and of the intermediate reading.
    compare(g, start_height_ + dh_ + mean_staff(setup_.backs) - sight.staff, rounding + 0.5 * sight.unit,
            "Hoehe des Zwischenblicks");
}

void Reducer::given(const GivenValue& g)
{
    // Branch order matters: first intermediate heights, then the start height, then deferral, then
    // the comparisons.
    if (g.kind == Given::Height && !out_.intermediates.empty() && out_.intermediates.back().line == g.line) {
        intermediate_height(g);
        return;
    }
    // The first height before any set-up becomes the start height, together with its point, which
    // finish_setup checks against the first back sight.
    if (g.kind == Given::Height && !has_start_height_ && out_.setups == 0) {
        has_start_height_ = true;  // the start height the operator entered
        start_height_ = g.value;
        start_point_ = g.point;
        return;
    }
    // A set-up count is not deferred, so it is checked against the state now, including an
    // unfinished set-up.
    if (in_setup() && g.kind != Given::SetupCount) {
        deferred_.push_back(g);
        return;
    }
    switch (g.kind) {
    case Given::Height: {
        // Before the first set-up there is no current point, so a later height there is compared
        // with the start height plus 0.
        const std::string& at = out_.setups == 0 ? std::string() : point_;
        // A height with an empty point is accepted at any place.
        if (!at.empty() && g.point != at && !g.point.empty()) {
            fail(g.line, "Hoehe fuer Punkt " + g.point + ", die Linie steht aber auf " + at);
        } else if (!has_start_height_) {
            has_start_height_ = true;
            // With no start height yet, one is derived backwards from this height, so later
            // heights are checked against it.
            start_height_ = g.value - dh_;
        } else {
            compare(g, start_height_ + dh_, staff_rounding_, "Hoehe");
        }
        break;
    }
    case Given::LineLength: compare(g, length_, distance_rounding_, "Laenge der Linie"); break;
    case Given::DistanceBalance: compare(g, balance_, distance_rounding_, "Zielweitendifferenz"); break;
    case Given::BackDistances: compare(g, backs_, distance_rounding_, "Summe der Rueckblick-Zielweiten"); break;
    case Given::ForeDistances: compare(g, fores_, distance_rounding_, "Summe der Vorblick-Zielweiten"); break;
    case Given::StationDifference: compare(g, station_diff_, setup_rounding_, "Stationsdifferenz"); break;
    case Given::StationDifferenceSum: compare(g, station_sum_, staff_rounding_, "Summe der Stationsdifferenzen"); break;
    case Given::HeightDifference: compare(g, dh_, staff_rounding_, "Hoehenunterschied"); break;
    case Given::SetupCount:
        // A count that differs, or any unfinished set-up, is treated as missing records.
        if (static_cast<int>(g.value) != out_.setups || in_setup())
            missing(g.line, "das Geraet zaehlt " + std::to_string(static_cast<int>(g.value)) +
                                " Aufstellungen, gelesen sind " + std::to_string(out_.setups) +
                                (in_setup() ? " und eine unvollstaendige" : "") + ": Datensaetze fehlen");
        break;
    }
}

ReducedLine Reducer::run()
{
    // Tracks the file line of the last item so that end-of-line findings point somewhere; the end
    // record's line is used instead when there is one.
    long last = line_.start_line;  // file line of the last item read
    for (const Item& item : line_.items) {
        // Every alternative of Item has a `line` member, so one generic lambda reads it.
        last = std::visit([](const auto& x) { return x.line; }, item);
        if (const auto* r = std::get_if<Reading>(&item)) {
            reading(*r);
        } else if (const auto* g = std::get_if<GivenValue>(&item)) {
            given(*g);
        } else if (const auto* c = std::get_if<Continuation>(&item)) {
            if (in_setup()) missing(c->line, "Unterbrechung mitten in einer Aufstellung: Datensaetze fehlen");
            // A continuation drops any partial set-up; the readings after it start a new one.
            setup_ = Setup{};
            file_ = c->file;
            protocol_.note(file_, c->line, label() + "fortgesetzt nach Unterbrechung");
        }
    }
    if (line_.end_line > 0) last = line_.end_line;
    if (in_setup()) missing(last, "letzte Aufstellung unvollstaendig: Datensaetze fehlen");
    // Any values still deferred belong to a set-up that never closed, so they are failures and are
    // never compared.
    for (const GivenValue& g : deferred_) fail(g.line, "Geraetewert ohne abgeschlossene Aufstellung");
    if (!line_.ended) missing(last, "Linienende fehlt: Datensaetze fehlen");
    if (out_.setups == 0) missing(last, "keine vollstaendige Aufstellung");
    out_.to = point_;
    out_.dh = dh_;
    // length_ is in metres; the record gives kilometres.
    out_.length_km = length_ / 1000.0;
    out_.complete = complete_;
    out_.passed = passed_;
    return out_;
}

}  // namespace

ReducedLine reduce_line(const RecordedLine& line, const ReductionOptions& opt, Protocol& protocol)
{
    return Reducer(line, opt, protocol).run();
}

}  // namespace kamir::fieldbook
