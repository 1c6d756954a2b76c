// A text file written sequentially; closed by its destructor.
//
// Every write is checked: the first one that fails (disk full, device
// error) throws WriteError; the file then takes no more bytes, and
// close() reports the loss.
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kamir::io {

struct WriteError : std::runtime_error {
    explicit WriteError(const std::string& file) : std::runtime_error(file), path(file) {}
    std::string path;
};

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
        path_ = path;
        failed_ = false;
        fp_ = std::fopen(path.c_str(), "wb");
        // Large files take far fewer system calls through a larger buffer.
        if (fp_) std::setvbuf(fp_, nullptr, _IOFBF, kBuffer);
        return fp_ != nullptr;
    }
    // False when a write or the close itself failed: bytes were lost.
    bool close()
    {
        if (!fp_) return true;
        const bool ok = std::fclose(fp_) == 0 && !failed_;
        fp_ = nullptr;
        return ok;
    }
    bool is_open() const { return fp_ != nullptr; }
    void write(std::string_view bytes)
    {
        if (!fp_ || failed_) return;
        if (std::fwrite(bytes.data(), 1, bytes.size(), fp_) != bytes.size()) {
            failed_ = true;
            throw WriteError(path_);
        }
    }

private:
    static constexpr std::size_t kBuffer = 1 << 20;
    std::FILE* fp_ = nullptr;
    std::string path_;
    bool failed_ = false;
};

}  // namespace kamir::io
