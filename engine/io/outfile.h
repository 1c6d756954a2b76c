// A text file written sequentially; closed by its destructor.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace kamir::io {

class OutFile {
public:
    OutFile() = default;
    ~OutFile() { close(); }
    OutFile(const OutFile&) = delete;
    OutFile& operator=(const OutFile&) = delete;

    // Creates (or empties) the file; false when it cannot be written.
    bool open(const std::string& path)
    {
        close();
        fp_ = std::fopen(path.c_str(), "wb");
        return fp_ != nullptr;
    }
    void close()
    {
        if (fp_) std::fclose(fp_);
        fp_ = nullptr;
    }
    bool is_open() const { return fp_ != nullptr; }
    void write(std::string_view bytes)
    {
        if (fp_) std::fwrite(bytes.data(), 1, bytes.size(), fp_);
    }

private:
    std::FILE* fp_ = nullptr;
};

}  // namespace kamir::io
