/*
 * Turns the engine's report file into pages for display. The raw bytes are read in binary mode,
 * converted from code page 437 to UTF-8 by the platform's converter, and cut at form feeds.
 */
#include "reporttext.h"

#include <fstream>
#include <iterator>

#if defined(_WIN32)
#include <windows.h>
#else
#include <iconv.h>
#endif

#if defined(_WIN32)

std::string decodeCodePage437(std::string_view bytes)
{
    if (bytes.empty())
        return {};
    const int size = static_cast<int>(bytes.size());
    std::wstring wide(bytes.size(), L'\0');
    // Each byte of code page 437 gives one UTF-16 unit, so a buffer of the input length is enough;
    // wideSize counts the units written.
    const int wideSize = MultiByteToWideChar(437, 0, bytes.data(), size, wide.data(), size);
    // This first call, without a buffer, returns the UTF-8 size; the second call fills a string of
    // exactly that size.
    const int utf8Size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideSize, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(utf8Size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideSize, utf8.data(), utf8Size, nullptr, nullptr);
    return utf8;
}

#else

std::string decodeCodePage437(std::string_view bytes)
{
    const iconv_t converter = iconv_open("UTF-8", "CP437");
    // Without a converter the bytes come back unchanged, as code page 437.
    if (converter == reinterpret_cast<iconv_t>(-1))
        return std::string(bytes);
    std::string input(bytes);
    // Each byte of code page 437 becomes at most three bytes of UTF-8.
    std::string output(input.size() * 3, '\0');
    char* in = input.data();
    char* out = output.data();
    std::size_t inLeft = input.size();
    std::size_t outLeft = output.size();
    while (inLeft > 0 && iconv(converter, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1)) {
        // Every byte has a character in code page 437; should a converter
        // lack one, the byte is skipped rather than the text lost.
        ++in;
        --inLeft;
    }
    iconv_close(converter);
    // outLeft is the unused tail of the buffer; cutting it off leaves just the converted bytes.
    output.resize(output.size() - outLeft);
    return output;
}

#endif

std::vector<std::string> reportPages(const std::string& text)
{
    std::vector<std::string> pages;
    std::size_t start = 0;
    for (;;) {
        const std::size_t feed = text.find('\f', start);
        std::string page = text.substr(start, feed == std::string::npos ? std::string::npos : feed - start);
        // Only an empty page at the very start is dropped: "\fA\fB" gives "A" and "B", "A\f\fB"
        // keeps the empty page between them, and text without form feeds is one page.
        if (!(pages.empty() && start == 0 && page.empty() && feed != std::string::npos))
            pages.push_back(std::move(page));
        if (feed == std::string::npos)
            break;
        start = feed + 1;
    }
    return pages;
}

std::vector<std::string> readReportPages(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return {};
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return reportPages(decodeCodePage437(bytes));
}
