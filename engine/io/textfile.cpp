#include "io/textfile.h"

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
}

bool TextFile::rewind()
{
    if (!fp_) return false;
    std::rewind(fp_);
    line_no_ = 0;
    return true;
}

bool TextFile::next(std::string& line)
{
    line.clear();
    if (!fp_) return false;
    int c = std::getc(fp_);
    if (c == EOF) return false;
    std::size_t length = 0;
    while (c != EOF && c != '\n') {
        if (length++ < kMaxLine) line.push_back(static_cast<char>(c));
        c = std::getc(fp_);
    }
    ++line_no_;
    if (length > kMaxLine)
        throw InputError(InputError::Kind::TooLong, path_, line_no_, "Zeile", std::to_string(length));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

}  // namespace kamir::io
