// Fortran-style output fields and a record builder.
//
// Report and results lines are specified in layout notation (1X, I4, A11,
// F9.5, G20.10). The builder makes code read like those layouts:
//
//   Rec r;  r << X(1) << I(4, nr) << X(2) << A(11, from) << F(9, 5, dh);
//
// Field rules (the ones that decide exact output):
//   Iw    right-aligned integer; too wide -> w asterisks.
//   Fw.d  rounded to d decimals, half away from zero on the exact binary
//         value; right-aligned; the zero before the decimal point is dropped
//         when the field has no room for it (F8.7 of 0.001 is ".0010000");
//         with d = 0 the number ends in its point (F4.0 of 87 is " 87.");
//         too wide -> w asterisks.
//   Negative zero rule: a negative value that rounds to zero keeps its sign
//         ("-0.00" for F5.2 of -0.001), the way a small residual points;
//         below 1e-10 (rounding noise, whose sign differs between solver
//         paths) and at an exact zero (also IEEE -0.0) it prints unsigned.
//   Ew.d  0.ddddE+xx form, used by Gw.d outside the fixed-point range.
//   Gw.d  fixed form with four trailing blanks when 0.1 <= |x| < 10**d,
//         else Ew.d (the pivot warning: "-0.1234567890E-10").
//   Aw    text in w columns: longer texts keep their first w characters,
//         shorter ones are right-aligned with leading blanks (Fortran).
//   A     (a plain string) the text in its own length.
//   nX    n blanks.
// Non-finite values (NaN, infinity) fill the field with asterisks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kamir::io {

// Each field is formed in place at the end of `out` (no temporaries); the
// fmt_ forms return it as a string.
void append_i(std::string& out, int w, long long v);
void append_f(std::string& out, int w, int d, double v);
void append_g(std::string& out, int w, int d, double v);
void append_a(std::string& out, int w, std::string_view s);
void append_blanks(std::string& out, int n);

// v with d decimals as std::to_chars(first, last, v, chars_format::fixed, d)
// writes it: rounded to nearest on the exact binary value, ties to even; a
// minus sign on every negative value including -0.0; no point when d = 0.
void append_fixed_nearest(std::string& out, double v, int d);
// The same into [first, last); returns its end, nullptr without room.
char* put_fixed_nearest(char* first, char* last, double v, int d);

std::string fmt_i(int w, long long v);
std::string fmt_f(int w, int d, double v);
std::string fmt_e(int w, int d, double v);
std::string fmt_g(int w, int d, double v);
std::string fmt_a(int w, std::string_view s);
std::string blanks(int n);
// A text read into a field of w characters: cut or blank-padded on the
// right (how Aw reads a record).
std::string fit(std::string_view s, int w);
std::string repeat(char c, int n);

// Field descriptors for the record builder.
struct X { int n; };
struct I { int w; long long v; };
struct F { int w; int d; double v; };
struct G { int w; int d; double v; };
struct A { int w; std::string_view s; };

// One output record under construction.
class Rec {
public:
    Rec() { text_.reserve(kRoom); }
    explicit Rec(std::string_view start) : Rec() { text_ += start; }

    Rec& operator<<(X f) { append_blanks(text_, f.n); return *this; }
    Rec& operator<<(I f) { append_i(text_, f.w, f.v); return *this; }
    Rec& operator<<(F f) { append_f(text_, f.w, f.d, f.v); return *this; }
    Rec& operator<<(G f) { append_g(text_, f.w, f.d, f.v); return *this; }
    Rec& operator<<(A f) { append_a(text_, f.w, f.s); return *this; }
    Rec& operator<<(std::string_view s) { text_ += s; return *this; }
    Rec& operator<<(const char* s) { text_ += s; return *this; }
    Rec& operator<<(const std::string& s) { text_ += s; return *this; }

    const std::string& str() const { return text_; }
    std::string take() { return std::move(text_); }

private:
    // Room for a whole line of the report or results file up front, so
    // that the record grows without reallocating.
    static constexpr std::size_t kRoom = 160;
    std::string text_;
};

}  // namespace kamir::io
