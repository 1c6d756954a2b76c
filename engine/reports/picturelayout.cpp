/*
 * picture_layout chooses the sheet, its orientation and the scale of the network picture. It
 * starts at A4 and works up towards the largest allowed sheet. On each size it builds a portrait
 * and a landscape frame and keeps the one with the larger scale, stopping once the estimated
 * spacing between points reaches 12 mm. The mercator functions then turn that scale into a true
 * ground scale for geographic pictures.
 */
#include "reports/picturelayout.h"

#include <algorithm>
#include <cmath>

#include "input/coordinates.h"

namespace kamir {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSide = 15.0, kTop = 22.0, kBottom = 8.0;  // page margins, millimetres
// Page distance between neighbouring points at which symbols and letters
// take their full size and a name fits beside each point.
constexpr double kWantedSpacing = 12.0;

double eccentricity() { return std::sqrt(Ellipsoid::e2); }

struct Extent {
    double emin, emax, nmin, nmax;
    // Clamping to 1 m keeps the scale finite when every point shares one easting or northing.
    double width() const { return std::max(emax - emin, 1.0); }
    double height() const { return std::max(nmax - nmin, 1.0); }
};

Extent extent(const std::vector<PicturePoint>& pts)
{
    // Starts from the first point, so pts must not be empty.
    Extent x{pts[0].east, pts[0].east, pts[0].north, pts[0].north};
    for (const PicturePoint& p : pts) {
        x.emin = std::min(x.emin, p.east);
        x.emax = std::max(x.emax, p.east);
        x.nmin = std::min(x.nmin, p.north);
        x.nmax = std::max(x.nmax, p.north);
    }
    return x;
}

// ISO A sheet `k`, short side first.
std::pair<double, double> sheet_size(int k)
{
    // Pairs of sides for A0 to A4; k = 4 reads sides[8] and sides[9], giving 210 x 297.
    static const double sides[] = {841.0, 1189.0, 594.0, 841.0, 420.0, 594.0, 297.0, 420.0, 210.0, 297.0};
    return {sides[2 * k], sides[2 * k + 1]};
}

PictureLayout frame_on(int sheet, bool landscape, double margin_h, const Extent& x)
{
    PictureLayout l;
    const auto [w, h] = sheet_size(sheet);
    l.page_w = landscape ? h : w;
    l.page_h = landscape ? w : h;
    // On A4 portrait with a 50 mm margin: 297 − 22 − 50 − 8 = 217 mm, never less than 40.
    const double frame_h = std::max(l.page_h - kTop - margin_h - kBottom, 40.0);
    l.frame = {kSide, kTop, l.page_w - kSide, kTop + frame_h};
    l.margin = {kSide, l.frame.y1, l.page_w - kSide, l.frame.y1 + margin_h};
    const double inner_w = l.frame.x1 - l.frame.x0 - 2.0 * kFramePadding;
    const double inner_h = l.frame.y1 - l.frame.y0 - 2.0 * kFramePadding;
    // The smaller ratio makes the extent fit both ways. On A4 portrait, inner_w = 210 − 30 − 14 =
    // 166, so a 1000 m wide network gets 0.166 mm/m.
    l.s = std::min(inner_w / x.width(), inner_h / x.height());
    // The centre of the extent maps to the centre of the frame through x() and y().
    l.e0 = (x.emin + x.emax) / 2.0;
    l.n0 = (x.nmin + x.nmax) / 2.0;
    return l;
}

// Page distance between neighbouring points were they spread evenly; a
// network stretched along a line counts a strip of its length.
double spacing(const PictureLayout& l, const Extent& x, std::size_t n)
{
    const double longer = std::max(x.width(), x.height()), shorter = std::min(x.width(), x.height());
    // 1000 x 10 m with 100 points: strip = max(10, 100) = 100, so the mean spacing is
    // sqrt(1000·100/100) = 100 m, times s.
    const double strip = std::max(shorter, longer / std::sqrt(static_cast<double>(n)));
    return l.s * std::sqrt(longer * strip / static_cast<double>(n));
}

}  // namespace

double mercator_scale(double lat)
{
    const double phi = lat * kPi / 180.0;
    // sqrt(1 − e² sin²φ) / cos φ, which equals 1 at φ = 0.
    return std::sqrt(1.0 - Ellipsoid::e2 * std::sin(phi) * std::sin(phi)) / std::cos(phi);
}

double mercator_latitude(double north)
{
    // Inverts psi = atanh(sin phi) - e atanh(e sin phi) by fixed-point steps.
    const double psi = north / Ellipsoid::a, e = eccentricity();
    // Starts from the spherical solution (e = 0).
    double phi = std::asin(std::tanh(psi));
    // At most 30 steps, stopping once a step changes φ by less than 1e-15 rad.
    for (int k = 0; k < 30; ++k) {
        const double next = std::asin(std::tanh(psi + e * std::atanh(e * std::sin(phi))));
        const bool done = std::fabs(next - phi) < 1e-15;
        phi = next;
        if (done) break;
    }
    return phi * 180.0 / kPi;
}

double mean_latitude(const NetPicture& pic)
{
    double sum = 0.0;
    // For WGS 84 the latitudes are averaged; otherwise the northings are averaged and the mean is
    // converted.
    for (const PicturePoint& p : pic.points) sum += pic.wgs84 ? p.lat : p.north;
    const double mean = sum / static_cast<double>(pic.points.size());
    return pic.wgs84 ? mean : mercator_latitude(mean);
}

PictureLayout picture_layout(const NetPicture& pic, double margin_h, int largest_sheet)
{
    const Extent x = extent(pic.points);
    const std::size_t n = pic.points.size();
    PictureLayout best;
    // Each pass overwrites best, so if no sheet reaches the wanted spacing, the largest allowed
    // sheet is kept.
    for (int sheet = 4; sheet >= std::clamp(largest_sheet, 0, 4); --sheet) {
        const PictureLayout portrait = frame_on(sheet, false, margin_h, x);
        const PictureLayout landscape = frame_on(sheet, true, margin_h, x);
        // Portrait wins a tie.
        best = landscape.s > portrait.s ? landscape : portrait;
        if (spacing(best, x, n) >= kWantedSpacing) break;
    }
    // A spacing of 6 mm gives size 0.5; the result is held between 0.4 and 1.
    best.size = std::clamp(spacing(best, x, n) / kWantedSpacing, 0.4, 1.0);
    // Without geographic coordinates, true_scale equals s.
    best.true_scale = best.s * (pic.geographic ? mercator_scale(mean_latitude(pic)) : 1.0);
    return best;
}

}  // namespace kamir
