// The formatted-I/O floor of a run: what reading its inputs and writing
// outputs of the same sizes costs with nothing but std::from_chars and
// std::to_chars, to set a whole run's CPU time against.
//
//   kamir_bench_floor CONTROL COORDS OUTPUT...
//
// reads CONTROL and COORDS line by line and converts every token that is a
// number, then writes beside each OUTPUT (a file of the engine's run) the
// file OUTPUT.floor of the same size: the numbers read, cycled, each with
// five decimals and a blank before it, 80 columns a line, through one
// buffer. Prints the CPU seconds (user + system) and the peak resident
// memory of the whole program.
#include <sys/resource.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

double cpu_seconds(const rusage& u)
{
    const auto sec = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    return sec(u.ru_utime) + sec(u.ru_stime);
}

// Every token of the file that reads as a number, in file order.
void read_numbers(const std::string& path, std::vector<double>& numbers)
{
    std::FILE* fp = std::fopen(path.c_str(), "rb");
    if (!fp) throw std::runtime_error("cannot read " + path);
    std::vector<char> buf(1 << 16);
    std::string line;
    const auto take = [&numbers](const std::string& text) {
        const char* p = text.data();
        const char* end = p + text.size();
        while (p < end) {
            while (p < end && (*p == ' ' || *p == ',' || *p == '\r')) ++p;
            const char* token = p;
            while (p < end && *p != ' ' && *p != ',' && *p != '\r') ++p;
            double v = 0.0;
            if (token < p && std::from_chars(token, p, v).ptr == p) numbers.push_back(v);
        }
    };
    for (std::size_t got; (got = std::fread(buf.data(), 1, buf.size(), fp)) > 0;) {
        const char* p = buf.data();
        const char* end = p + got;
        while (const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)))) {
            line.append(p, nl);
            take(line);
            line.clear();
            p = nl + 1;
        }
        line.append(p, end);
    }
    take(line);
    std::fclose(fp);
}

long file_size(const std::string& path)
{
    std::FILE* fp = std::fopen(path.c_str(), "rb");
    if (!fp) throw std::runtime_error("cannot read " + path);
    std::fseek(fp, 0, SEEK_END);
    const long size = std::ftell(fp);
    std::fclose(fp);
    return size;
}

// Writes `size` bytes of the numbers, cycled, in lines of at most 80 columns.
void write_floor(const std::string& path, long size, const std::vector<double>& numbers)
{
    std::FILE* fp = std::fopen(path.c_str(), "wb");
    if (!fp) throw std::runtime_error("cannot write " + path);
    constexpr std::size_t kLine = 80, kField = 32;
    std::vector<char> buf(1 << 16);
    std::size_t used = 0, column = 0, next = 0;
    auto left = static_cast<std::size_t>(size);
    const auto flush = [&] {
        const std::size_t n = std::min(used, left);
        std::fwrite(buf.data(), 1, n, fp);
        left -= n;
        used = 0;
    };
    while (left > used) {
        if (buf.size() - used < kField + 1) flush();
        if (column + kField > kLine) {
            buf[used++] = '\n';
            column = 0;
            continue;
        }
        const double v = numbers.empty() ? 0.0 : numbers[next++ % numbers.size()];
        char* start = buf.data() + used;
        *start = ' ';
        char* end = std::to_chars(start + 1, buf.data() + buf.size(), v, std::chars_format::fixed, 5).ptr;
        column += static_cast<std::size_t>(end - start);
        used += static_cast<std::size_t>(end - start);
    }
    flush();
    std::fclose(fp);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: kamir_bench_floor CONTROL COORDS OUTPUT...\n");
        return 64;
    }
    try {
        std::vector<double> numbers;
        read_numbers(argv[1], numbers);
        read_numbers(argv[2], numbers);
        long written = 0;
        for (int k = 3; k < argc; ++k) {
            const long size = file_size(argv[k]);
            write_floor(std::string(argv[k]) + ".floor", size, numbers);
            written += size;
        }
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        std::printf("floor: %zu numbers read, %ld bytes written, %.2f s CPU, %ld MB peak\n", numbers.size(), written,
                    cpu_seconds(u), u.ru_maxrss / 1024);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
