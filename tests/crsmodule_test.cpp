// The PROJ module: loaded only when a coordinate system is named, and only
// from the engine's own folder; a missing one stops such a run with a
// message and the exit code of an unusable system.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "io/crs.h"
#include "program_call.h"
#include "support.h"

using kamir::test::ScratchDir;
using kamir::test::read_file;

namespace {

namespace fs = std::filesystem;

const std::string kExamples = KAMIR_EXAMPLES;

using Call = kamir::test::ProgramCall;

// Runs `command` (quoted as needed) in the folder `dir`.
Call run(const ScratchDir& dir, const std::string& command)
{
    return kamir::test::call_program(dir, "cd " + dir.dir().string() + " && " + command);
}

// The GPS example (Gauss-Krueger zone 3 eastings) with a coordinate system.
std::string gps_run_args(const std::string& crs)
{
    return "--crs " + crs + " " + kExamples + "/gps-integration.agl gps.aus " + kExamples + "/gps-integration.koo";
}

TEST(CrsModule, LoadsTheModuleItIsGivenAndNamesWhyNotOthers)
{
    const struct {
        std::string path;
        const char* problem;  // part of the reason, empty when loaded
    } cases[] = {
        {KAMIR_CRS_MODULE_PATH, ""},
        {"/nonexistent/libkamir_crs.so", "das PROJ-Modul laesst sich nicht laden: /nonexistent/libkamir_crs.so"},
        {KAMIR_LIBRARY_PATH, "ist kein PROJ-Modul dieses Programms"},  // loads, but has no module table
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string problem = kamir::io::crs_module_problem(c.path);
        if (*c.problem == '\0')
            EXPECT_EQ(problem, "");
        else
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
}

// What the dynamic loader maps when the console program starts: the
// engine, not PROJ.
TEST(CrsModule, TheProgramStartsWithoutProj)
{
    ScratchDir dir;
    const Call c = run(dir, std::string("LD_TRACE_LOADED_OBJECTS=1 ") + KAMIR_CONSOLE_PATH);
    EXPECT_EQ(c.rc, 0) << c.err;
    EXPECT_NE(c.out.find("libkamir.so"), std::string::npos) << c.out;
    EXPECT_EQ(c.out.find("libproj"), std::string::npos) << c.out;
}

// A copy of the program and engine in a folder of its own: without the
// module beside them a named system stops the run like an unusable one
// (the build folder's module is not taken); with it, the GIS file is the
// one of the build folder's program.
TEST(CrsModule, TheEngineTakesTheModuleFromItsOwnFolderOnly)
{
    ScratchDir reference, copy;
    const Call unusable = run(reference, std::string(KAMIR_CONSOLE_PATH) + " " + gps_run_args("EPSG:9999999"));
    ASSERT_NE(unusable.rc, 0);
    const Call expected = run(reference, std::string(KAMIR_CONSOLE_PATH) + " " + gps_run_args("EPSG:31467"));
    ASSERT_EQ(expected.rc, 0) << expected.err;

    fs::copy_file(KAMIR_CONSOLE_PATH, copy.path("kamir"));
    fs::copy_file(KAMIR_LIBRARY_PATH, copy.path("libkamir.so"));
    const Call without = run(copy, "./kamir " + gps_run_args("EPSG:31467"));
    EXPECT_EQ(without.rc, unusable.rc);
    EXPECT_NE(without.err.find("Das Koordinatensystem \"EPSG:31467\" ist nicht verwendbar: das PROJ-Modul "
                               "laesst sich nicht laden: " +
                               copy.path("libkamir_crs.so")),
              std::string::npos)
        << without.err;
    EXPECT_FALSE(kamir::test::file_exists(copy.path("gps.aus.geojson")));

    fs::copy_file(KAMIR_CRS_MODULE_PATH, copy.path("libkamir_crs.so"));
    const Call with = run(copy, "./kamir " + gps_run_args("EPSG:31467"));
    EXPECT_EQ(with.rc, 0) << with.err;
    EXPECT_EQ(read_file(copy.path("gps.aus.geojson")), read_file(reference.path("gps.aus.geojson")));
}

}  // namespace
