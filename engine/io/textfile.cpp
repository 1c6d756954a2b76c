#include "io/textfile.h"

namespace kamir::io {

TextFile::~TextFile() { close(); }

bool TextFile::open(const std::string& path)
{
    close();
    path_ = path;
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
    while (c != EOF && c != '\n') {
        if (line.size() < kMaxLine) line.push_back(static_cast<char>(c));
        c = std::getc(fp_);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ++line_no_;
    return true;
}

}  // namespace kamir::io
