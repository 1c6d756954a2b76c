#include "io/crs.h"

#ifdef KAMIR_WITH_PROJ
#include <dlfcn.h>
#include <link.h>

#include <cstdlib>

#include "io/crsmodule.h"
#endif

namespace kamir::io {

namespace {

std::string quoted(const std::string& definition) { return "Das Koordinatensystem \"" + definition + "\""; }

}  // namespace

#ifdef KAMIR_WITH_PROJ

namespace {

constexpr double kAreaMargin = 1.0;  // degrees around the system's area of use

struct LoadedModule {
    const KamirCrsModule* api = nullptr;
    std::string problem;  // why it is not loaded, German
};

// Loads the module and keeps it loaded for the rest of the process.
LoadedModule load_module(const std::string& path)
{
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        return {nullptr, "das PROJ-Modul laesst sich nicht laden: " + std::string(why ? why : path.c_str())};
    }
    const auto* api = static_cast<const KamirCrsModule*>(dlsym(handle, KAMIR_CRS_MODULE_SYMBOL));
    if (!api || api->abi != KAMIR_CRS_MODULE_ABI) {
        dlclose(handle);
        return {nullptr, path + " ist kein PROJ-Modul dieses Programms"};
    }
    return {api, {}};
}

const char kAnchor = 0;  // an address inside the file that holds this code

// The folder of libkamir.so, or of the program the engine is linked into:
// where the build and the installation put the module. Never taken from
// the input or the environment.
std::string own_folder()
{
    Dl_info info{};
    link_map* map = nullptr;
    std::string file;
    if (dladdr1(&kAnchor, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) != 0 && map && map->l_name &&
        map->l_name[0] != '\0')
        file = map->l_name;
    else
        file = "/proc/self/exe";  // the program itself
    char* real = realpath(file.c_str(), nullptr);
    if (real) {
        file = real;
        std::free(real);
    }
    const std::size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string(".") : file.substr(0, slash);
}

const LoadedModule& crs_module()
{
    static const LoadedModule loaded = load_module(own_folder() + "/" KAMIR_CRS_MODULE_FILE);
    return loaded;
}

// Why the module could not open the system `definition` names.
std::string opening_problem(const std::string& definition, int opened)
{
    switch (opened) {
    case KAMIR_CRS_NO_CONTEXT: return "PROJ kann nicht gestartet werden";
    case KAMIR_CRS_NOT_PLANIMETRIC: return quoted(definition) + " ist kein ebenes (projiziertes) Koordinatensystem";
    case KAMIR_CRS_NO_WAY_TO_WGS84: return quoted(definition) + " laesst sich nicht nach WGS 84 umrechnen";
    default: return quoted(definition) + " ist PROJ nicht bekannt";
    }
}

}  // namespace

struct WgsTransform::Impl {
    const KamirCrsModule* api = nullptr;
    void* transform = nullptr;
    bool has_area = false;
    double west = 0.0, south = 0.0, east = 0.0, north = 0.0;

    Impl(const KamirCrsModule* a, void* t) : api(a), transform(t) {}
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl() { api->close(transform); }
};

bool crs_supported() { return true; }

std::string crs_module_problem(const std::string& path) { return load_module(path).problem; }

std::optional<LonLat> WgsTransform::to_wgs84(double east, double north) const
{
    LonLat p;
    if (impl_->api->to_wgs84(impl_->transform, east, north, &p.lon, &p.lat) == 0) return std::nullopt;
    return p;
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
    const LoadedModule& module = crs_module();
    if (!module.api) return {nullptr, quoted(definition) + " ist nicht verwendbar: " + module.problem};
    void* transform = nullptr;
    const int opened = module.api->open(definition.c_str(), &transform);
    if (opened != KAMIR_CRS_OK || !transform) return {nullptr, opening_problem(definition, opened)};
    auto impl = std::make_unique<WgsTransform::Impl>(module.api, transform);
    double bounds[4] = {};
    impl->has_area = module.api->area(transform, bounds) != 0;
    impl->west = bounds[0];
    impl->south = bounds[1];
    impl->east = bounds[2];
    impl->north = bounds[3];
    return {std::make_shared<const WgsTransform>(std::move(impl)), {}};
}

#else

struct WgsTransform::Impl {};

bool crs_supported() { return false; }

std::string crs_module_problem(const std::string&) { return "dieses Programm ist ohne PROJ gebaut"; }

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
