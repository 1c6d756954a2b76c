#include "io/crs.h"

#include <cmath>

#ifdef KAMIR_WITH_PROJ
#include <proj.h>
#endif

namespace kamir::io {

namespace {

std::string quoted(const std::string& definition) { return "Das Koordinatensystem \"" + definition + "\""; }

}  // namespace

#ifdef KAMIR_WITH_PROJ

namespace {

// PROJ writes its own errors to standard error; our messages say it all.
void no_log(void*, int, const char*) {}

constexpr double kAreaMargin = 1.0;  // degrees around the system's area of use

// A CRS whose horizontal part is a projected system: a projected CRS
// itself, or one bound to WGS 84 (+towgs84) or compound with heights.
bool planimetric(PJ_CONTEXT* ctx, const PJ* crs)
{
    switch (proj_get_type(crs)) {
    case PJ_TYPE_PROJECTED_CRS: return true;
    case PJ_TYPE_BOUND_CRS: {
        PJ* base = proj_get_source_crs(ctx, crs);
        const bool ok = base && planimetric(ctx, base);
        proj_destroy(base);
        return ok;
    }
    case PJ_TYPE_COMPOUND_CRS: {
        PJ* horizontal = proj_crs_get_sub_crs(ctx, crs, 0);
        const bool ok = horizontal && planimetric(ctx, horizontal);
        proj_destroy(horizontal);
        return ok;
    }
    default: return false;
    }
}

}  // namespace

struct WgsTransform::Impl {
    PJ_CONTEXT* ctx = nullptr;
    PJ* crs = nullptr;
    PJ* to_wgs84 = nullptr;  // normalised: easting/northing in, longitude/latitude out
    bool has_area = false;
    double west = 0.0, south = 0.0, east = 0.0, north = 0.0;

    ~Impl()
    {
        proj_destroy(to_wgs84);
        proj_destroy(crs);
        proj_context_destroy(ctx);
    }
};

bool crs_supported() { return true; }

std::optional<LonLat> WgsTransform::to_wgs84(double east, double north) const
{
    proj_errno_reset(impl_->to_wgs84);
    const PJ_COORD out = proj_trans(impl_->to_wgs84, PJ_FWD, proj_coord(east, north, 0.0, 0.0));
    if (proj_errno(impl_->to_wgs84) != 0 || !std::isfinite(out.xy.x) || !std::isfinite(out.xy.y))
        return std::nullopt;
    return LonLat{out.xy.x, out.xy.y};
}

bool WgsTransform::in_area(const LonLat& p) const
{
    const Impl& a = *impl_;
    if (!a.has_area) return true;
    const bool lat_in = p.lat >= a.south - kAreaMargin && p.lat <= a.north + kAreaMargin;
    // An area across the antimeridian has its west bound east of its east bound.
    const bool lon_in = a.west <= a.east ? p.lon >= a.west - kAreaMargin && p.lon <= a.east + kAreaMargin
                                         : p.lon >= a.west - kAreaMargin || p.lon <= a.east + kAreaMargin;
    return lat_in && lon_in;
}

CrsOpening open_crs(const std::string& definition)
{
    auto impl = std::make_unique<WgsTransform::Impl>();
    impl->ctx = proj_context_create();
    if (!impl->ctx) return {nullptr, "PROJ kann nicht gestartet werden"};
    proj_log_func(impl->ctx, nullptr, no_log);
    impl->crs = proj_create(impl->ctx, definition.c_str());
    if (!impl->crs) return {nullptr, quoted(definition) + " ist PROJ nicht bekannt"};
    if (!proj_is_crs(impl->crs) || !planimetric(impl->ctx, impl->crs))
        return {nullptr, quoted(definition) + " ist kein ebenes (projiziertes) Koordinatensystem"};
    PJ* raw = proj_create_crs_to_crs(impl->ctx, definition.c_str(), "EPSG:4326", nullptr);
    if (raw) {
        impl->to_wgs84 = proj_normalize_for_visualization(impl->ctx, raw);
        proj_destroy(raw);
    }
    if (!impl->to_wgs84)
        return {nullptr, quoted(definition) + " laesst sich nicht nach WGS 84 umrechnen"};
    impl->has_area = proj_get_area_of_use(impl->ctx, impl->crs, &impl->west, &impl->south, &impl->east,
                                          &impl->north, nullptr) != 0 &&
                     impl->west > -1000.0;
    return {std::make_shared<const WgsTransform>(std::move(impl)), {}};
}

#else

struct WgsTransform::Impl {};

bool crs_supported() { return false; }

std::optional<LonLat> WgsTransform::to_wgs84(double, double) const { return std::nullopt; }

bool WgsTransform::in_area(const LonLat&) const { return false; }

CrsOpening open_crs(const std::string& definition)
{
    return {nullptr, quoted(definition) + " ist nicht verwendbar: dieses Programm ist ohne PROJ gebaut"};
}

#endif

WgsTransform::WgsTransform(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

WgsTransform::~WgsTransform() = default;

}  // namespace kamir::io
