// The exported entry point, loaded as the front end loads it.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

#include "kamir/kamir.h"
#include "support.h"

using kamir::test::ScratchDir;
using kamir::test::read_file;

namespace {

// Whether the library is already in this process: a C++ library stays
// loaded after dlclose, with the state of its last run.
bool library_resident()
{
    void* h = dlopen(KAMIR_LIBRARY_PATH, RTLD_NOW | RTLD_NOLOAD);
    if (h) dlclose(h);
    return h != nullptr;
}

class Library {
public:
    Library() : handle_(dlopen(KAMIR_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL)) {}
    ~Library()
    {
        if (handle_) dlclose(handle_);
    }
    bool loaded() const { return handle_ != nullptr; }
    template <class F>
    F symbol(const char* name) const
    {
        return reinterpret_cast<F>(dlsym(handle_, name));
    }

private:
    void* handle_;
};

using EntryFn = void (*)(const char*, int);
using StatusFn = int (*)();
using MessageFn = const char* (*)();

std::string buffer806(const std::string& text)
{
    std::string b = text;
    b.resize(806, ' ');
    return b;
}

TEST(EntryPoint, TwoCallsInOneProcessShareNoState)
{
    const bool fresh = !library_resident();
    Library lib;
    ASSERT_TRUE(lib.loaded()) << dlerror();
    auto kamir_entry = lib.symbol<EntryFn>("KAMIR");
    auto status = lib.symbol<StatusFn>("KAMIR_STATUS");
    auto message = lib.symbol<MessageFn>("KAMIR_MESSAGE");
    ASSERT_TRUE(kamir_entry && status && message);
    if (fresh) EXPECT_EQ(status(), KAMIR_NOT_RUN);

    ScratchDir dir;
    const std::string example = read_file(std::string(KAMIR_EXAMPLES) + "/levelling-free.agl");
    ASSERT_FALSE(example.empty());
    const std::string ctl = dir.write("netz.agl", example);

    // The same computation before and after a stopped run gives identical
    // files: no page number, sum or array survives from an earlier call,
    // and a stop (its report cannot be created) returns to the caller.
    const std::string run = buffer806(ctl + "," + dir.path("a.aus") + ",,");
    kamir_entry(run.c_str(), 806);
    const int first_status = status();
    EXPECT_EQ(first_status, KAMIR_FINISHED) << message();
    const std::string report = read_file(dir.path("a.aus"));
    const std::string results = read_file(dir.path("a.aus.HTB"));
    EXPECT_FALSE(report.empty());

    std::string bad = buffer806(ctl + "," + dir.path("missing/r.aus") + ",,");
    kamir_entry(bad.c_str(), 806);
    EXPECT_EQ(status(), KAMIR_FILE_ERROR);
    EXPECT_STRNE(message(), "");

    kamir_entry(run.c_str(), 806);
    EXPECT_EQ(status(), first_status);
    EXPECT_EQ(read_file(dir.path("a.aus")), report);
    EXPECT_EQ(read_file(dir.path("a.aus.HTB")), results);

    // A missing control file: the scan fails, the report stays empty.
    std::string missing = buffer806(dir.path("none.agl") + "," + dir.path("c.aus") + ",,");
    kamir_entry(missing.c_str(), 806);
    EXPECT_EQ(status(), KAMIR_SCAN_FAILED);
    EXPECT_EQ(read_file(dir.path("c.aus")), "");
}

TEST(ConsoleProgram, ExitCodeTellsAStoppedRun)
{
    ScratchDir dir;
    const std::string cmd = std::string(KAMIR_CONSOLE_PATH) + " " + dir.path("none.agl") + " " +
                            dir.path("r.aus") + " 2>" + dir.path("err.txt");
    const int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), KAMIR_SCAN_FAILED);
    EXPECT_NE(read_file(dir.path("err.txt")).find("abgebrochen"), std::string::npos);

    const int help = std::system((std::string(KAMIR_CONSOLE_PATH) + " --help >/dev/null").c_str());
    EXPECT_EQ(WEXITSTATUS(help), 0);
    const int usage = std::system((std::string(KAMIR_CONSOLE_PATH) + " only-one 2>/dev/null").c_str());
    EXPECT_NE(WEXITSTATUS(usage), 0);
}

}  // namespace
