// The engine's PROJ code, built as a module of its own (libkamir_crs.so)
// that the engine loads only when a coordinate system is named.
#include <proj.h>

#include <cmath>

#include "io/crsmodule.h"

namespace {

// PROJ writes its own errors to standard error; the engine's messages say it all.
void no_log(void*, int, const char*) {}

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

// One transformation with its own PROJ context, so that two runs never share one.
struct Transform {
    PJ_CONTEXT* ctx = nullptr;
    PJ* crs = nullptr;
    PJ* to_wgs84 = nullptr;  // normalised: easting/northing in, longitude/latitude out

    Transform() = default;
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    ~Transform()
    {
        proj_destroy(to_wgs84);
        proj_destroy(crs);
        proj_context_destroy(ctx);
    }
};

int open_system(Transform& t, const char* definition)
{
    t.ctx = proj_context_create();
    if (!t.ctx) return KAMIR_CRS_NO_CONTEXT;
    proj_log_func(t.ctx, nullptr, no_log);
    t.crs = proj_create(t.ctx, definition);
    if (!t.crs) return KAMIR_CRS_UNKNOWN;
    if (!proj_is_crs(t.crs) || !planimetric(t.ctx, t.crs)) return KAMIR_CRS_NOT_PLANIMETRIC;
    PJ* raw = proj_create_crs_to_crs(t.ctx, definition, "EPSG:4326", nullptr);
    if (raw) {
        t.to_wgs84 = proj_normalize_for_visualization(t.ctx, raw);
        proj_destroy(raw);
    }
    return t.to_wgs84 ? KAMIR_CRS_OK : KAMIR_CRS_NO_WAY_TO_WGS84;
}

int open_transform(const char* definition, void** transform)
{
    auto* t = new Transform;
    const int opened = open_system(*t, definition);
    if (opened != KAMIR_CRS_OK) {
        delete t;
        t = nullptr;
    }
    *transform = t;
    return opened;
}

void close_transform(void* transform) { delete static_cast<Transform*>(transform); }

int transform_to_wgs84(const void* transform, double east, double north, double* lon, double* lat)
{
    PJ* op = static_cast<const Transform*>(transform)->to_wgs84;
    proj_errno_reset(op);
    const PJ_COORD out = proj_trans(op, PJ_FWD, proj_coord(east, north, 0.0, 0.0));
    if (proj_errno(op) != 0 || !std::isfinite(out.xy.x) || !std::isfinite(out.xy.y)) return 0;
    *lon = out.xy.x;
    *lat = out.xy.y;
    return 1;
}

int area_of_use(const void* transform, double bounds[4])
{
    const auto* t = static_cast<const Transform*>(transform);
    return proj_get_area_of_use(t->ctx, t->crs, &bounds[0], &bounds[1], &bounds[2], &bounds[3], nullptr) != 0 &&
           bounds[0] > -1000.0;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const KamirCrsModule kamir_crs_module = {
    KAMIR_CRS_MODULE_ABI, open_transform, close_transform, transform_to_wgs84, area_of_use};
