// libFuzzer target: one whole computation per input, in-process.
//
// The input is split at its first two zero bytes into the control file,
// the coordinate file and a covariance-matrix file. They are written into
// a private temporary folder as k.agl, k.koo and c.cov (a GPS session that
// names c.cov reads the third part), and the run writes its report there.
// An input of odd length is solved on the sparse path, one of even length
// as the engine chooses (dense for networks this small), so that both
// solvers meet every kind of damaged file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

#include "run/driver.h"

namespace {

// A private folder that is removed with its contents when the fuzzer
// exits normally (end of -runs or -max_total_time); a crash leaves it for
// inspection.
class TempFolder {
public:
    TempFolder()
    {
        std::string templ = (std::filesystem::temp_directory_path() / "kamir-fuzz-XXXXXX").string();
        if (!mkdtemp(templ.data())) std::abort();
        path_ = templ;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

const std::filesystem::path& folder()
{
    static const TempFolder dir;
    return dir.path();
}

void write_file(const std::filesystem::path& path, std::string_view bytes)
{
    std::FILE* fp = std::fopen(path.string().c_str(), "wb");
    if (!fp) std::abort();
    std::fwrite(bytes.data(), 1, bytes.size(), fp);
    std::fclose(fp);
}

// Part `index` of the input between zero bytes (empty when missing).
std::string_view part(std::string_view all, int index)
{
    for (int i = 0; i < index; ++i) {
        const std::size_t nul = all.find('\0');
        if (nul == std::string_view::npos) return {};
        all.remove_prefix(nul + 1);
    }
    return all.substr(0, all.find('\0'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path& dir = folder();
    write_file(dir / "k.agl", part(all, 0));
    write_file(dir / "k.koo", part(all, 1));
    write_file(dir / "c.cov", part(all, 2));

    const std::string args =
        (dir / "k.agl").string() + "," + (dir / "k.aus").string() + "," + (dir / "k.koo").string() + ",";
    std::istringstream keyboard;
    std::ostringstream screen;
    kamir::Console con{keyboard, screen};
    kamir::RunOptions opt;
    opt.memory_limit = 256u << 20;  // far below libFuzzer's own limit
    opt.solver = size % 2 == 1 ? kamir::SolverPath::sparse : kamir::SolverPath::automatic;
    kamir::run_computation(args.c_str(), con, opt);
    return 0;
}
