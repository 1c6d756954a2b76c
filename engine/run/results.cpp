/*
 * Holds one results-file handle. open replaces any open file, put writes one cut line, and the
 * destructor closes the file.
 */
#include "run/results.h"

namespace kamir {

Results::~Results() { close(); }

bool Results::open(const std::string& path)
{
    close();
    fp_ = std::fopen(path.c_str(), "wb");
    return fp_ != nullptr;
}

void Results::close()
{
    if (fp_) std::fclose(fp_);
    fp_ = nullptr;
}

void Results::put(std::string_view line)
{
    // Lines are dropped without notice while no file is open.
    if (!fp_) return;
    std::string out(line.substr(0, kRecordLength));
    out += '\n';
    std::fwrite(out.data(), 1, out.size(), fp_);
}

}  // namespace kamir
