// libFuzzer target: one whole computation per input, in-process.
//
// The input is split at its first two zero bytes into the control file,
// the coordinate file and a covariance-matrix file. They are written into
// a private temporary folder as k.agl, k.koo and c.cov (a GPS session that
// names c.cov reads the third part), and the run writes its report there.
// An input of odd length is solved on the sparse path, one of even length
// as the engine chooses (dense for networks this small), so that both
// solvers meet every kind of damaged file. After every run the picture
// files, when written, must be valid UTF-8 holding only characters that
// XML 1.0 allows; anything else aborts, which the fuzzer reports.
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

std::string read_all(const std::filesystem::path& path)
{
    std::string text;
    std::FILE* fp = std::fopen(path.string().c_str(), "rb");
    if (!fp) return text;
    char buf[65536];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, fp)) > 0) text.append(buf, n);
    std::fclose(fp);
    return text;
}

// Decodes the UTF-8 character at text[k] into c and returns its length; 0
// for bytes that are no shortest-form UTF-8 of a Unicode scalar value.
std::size_t decode_utf8(std::string_view text, std::size_t k, char32_t& c)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(k);
    std::size_t n = 0;
    if (lead < 0x80) n = 1, c = lead;
    else if ((lead & 0xE0) == 0xC0) n = 2, c = lead & 0x1Fu;
    else if ((lead & 0xF0) == 0xE0) n = 3, c = lead & 0x0Fu;
    else if ((lead & 0xF8) == 0xF0) n = 4, c = lead & 0x07u;
    else return 0;
    if (k + n > text.size()) return 0;
    for (std::size_t i = 1; i < n; ++i) {
        if ((byte(k + i) & 0xC0) != 0x80) return 0;
        c = (c << 6) | (byte(k + i) & 0x3Fu);
    }
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < smallest[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return n;
}

// Char of XML 1.0: #x9 | #xA | #xD | [#x20-#xD7FF] | [#xE000-#xFFFD] | [#x10000-#x10FFFF].
bool xml_char(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           c >= 0x10000;
}

// Aborts unless the file, when it exists, is valid UTF-8 of XML characters.
void check_picture_text(const std::filesystem::path& path)
{
    const std::string text = read_all(path);
    for (std::size_t k = 0; k < text.size();) {
        char32_t c = 0;
        const std::size_t n = decode_utf8(text, k, c);
        if (n == 0 || !xml_char(c)) {
            std::fprintf(stderr, "%s: byte %zu is no UTF-8 of an XML character\n", path.string().c_str(), k);
            std::abort();
        }
        k += n;
    }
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
    for (const char* picture : {"k.aus.svg", "k.aus.geojson"}) {
        std::error_code ignored;
        std::filesystem::remove(dir / picture, ignored);
    }
    kamir::run_computation(args.c_str(), con, opt);
    for (const char* picture : {"k.aus.svg", "k.aus.geojson"}) check_picture_text(dir / picture);
    return 0;
}
