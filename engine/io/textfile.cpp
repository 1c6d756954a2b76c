#include "io/textfile.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace kamir::io {

InputError::InputError(Kind k, std::string f, long l, std::string fld, std::string fnd)
    : std::runtime_error("input error"),
      kind(k),
      file(std::move(f)),
      line(l),
      field(std::move(fld)),
      found(std::move(fnd))
{
}

TextFile::~TextFile() { close(); }

bool TextFile::open(const std::string& path)
{
    close();
    path_ = path;
    // Only a plain file (links resolved) is opened: a pipe would block,
    // a device or a folder never ends or never reads.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    fp_ = std::fopen(path.c_str(), "rb");
    line_no_ = 0;
    return fp_ != nullptr;
}

void TextFile::close()
{
    if (fp_) std::fclose(fp_);
    fp_ = nullptr;
    line_no_ = 0;
    pos_ = end_ = 0;
}

bool TextFile::rewind()
{
    if (!fp_) return false;
    std::rewind(fp_);
    line_no_ = 0;
    pos_ = end_ = 0;
    return true;
}

bool TextFile::refill()
{
    // Not zeroed: only what is read is touched (a fresh page costs a fault).
    if (!block_) block_ = std::make_unique_for_overwrite<char[]>(kBlock);
    pos_ = 0;
    end_ = std::fread(block_.get(), 1, kBlock, fp_);
    return end_ > 0;
}

bool TextFile::advance(std::string* line)
{
    if (line) line->clear();
    if (!fp_) return false;
    if (pos_ == end_ && !refill()) return false;
    std::size_t length = 0;
    bool cr = false;  // the line's last character so far is a CR
    for (;;) {
        const char* from = block_.get() + pos_;
        const auto* lf = static_cast<const char*>(std::memchr(from, '\n', end_ - pos_));
        const std::size_t n = lf ? static_cast<std::size_t>(lf - from) : end_ - pos_;
        if (n > 0) cr = from[n - 1] == '\r';
        if (line && length < kMaxLine) line->append(from, std::min(n, kMaxLine - length));
        length += n;
        pos_ += n;
        if (lf) {
            ++pos_;
            break;
        }
        if (!refill()) break;
    }
    ++line_no_;
    if (length > kMaxLine)
        throw InputError(InputError::Kind::TooLong, path_, line_no_, "Zeile", std::to_string(length));
    if (line && cr) line->pop_back();
    return true;
}

bool TextFile::next(std::string& line) { return advance(&line); }

bool TextFile::skip() { return advance(nullptr); }

}  // namespace kamir::io
