// MMSPEZ: general matrix product with its dimension messages.
#include <algorithm>
#include <string>

#include "adjust/toolkit.h"

namespace kamir {

namespace {

void say_block(const LineSink& warn, int kind, std::initializer_list<const char*> why)
{
    static const char* const kProduct[] = {
        " E  =  A   *   B       ",
        " E  =  AT  *   B       ",
        " E  =  A   *   BT      ",
        " E  =  AT  *   BT      ",
    };
    const auto line = [&](const std::string& text) { warn(" " + text); };
    line("ABBRUCH BEI SUBROUTINE MMSPEZ WEGEN DIMENSIONIERUNGGSPROBLEMEN");
    line(" SIE WOLLEN DAS PRODUKT");
    line(kProduct[kind - 1]);
    line(" BILDEN                ");
    for (const char* text : why) line(text);
}

}  // namespace

// E = op(A) op(B), with kind 1..4 choosing the transposes as listed in kProduct. A mismatch of the
// declared sizes ZA..SE writes a message block to warn, but the product is still formed, clipped
// to the allocated sizes.
void MMSPEZ(MatView A, int ZA, int SA, MatView B, int ZB, int SB, MatView E, int ZE, int SE,
            int kind, const LineSink& warn)
{
    // A kind outside 1..4 leaves E and warn untouched, which also keeps kProduct[kind - 1] in
    // range.
    if (kind < 1 || kind > 4) return;
    const bool transA = kind == 2 || kind == 4;
    const bool transB = kind == 3 || kind == 4;

    // Declared shapes of op(A) and op(B).
    const int rowsA = transA ? SA : ZA, colsA = transA ? ZA : SA;
    const int rowsB = transB ? SB : ZB, colsB = transB ? ZB : SB;
    // Each mismatch writes its own block, so one call can warn up to three times.
    if (rowsA != ZE)
        say_block(warn, kind, {"ZEILEN VON  E  PASSEN NICHT", " - PRUEFEN SIE DIE ZEILEN VON",
                              " - A BZW. AT GEGENUEBER DENEN VON E"});
    if (colsB != SE)
        say_block(warn, kind, {"SPALTEN VON E  PASSEN NICHT", " - PRUEFEN SIE DIE SPALTEN VON",
                              " - B BZW. BT GEGENUEBER DENEN VON E"});
    if (colsA != rowsB)
        say_block(warn, kind, {"INNENPRODUKDIMENSIONIERUNGEN PASSEN NICHT",
                              " - PRUEFEN SIE DIE SPALTEN VON", " - A BZW. AT GEGENUEBER DEN ZEILEN ",
                              " - VON B BZW. BT                   "});

    // Allocated shapes of op(A) and op(B); the product is clipped to them.
    const int haveRowsA = transA ? A.cols : A.rows, haveColsA = transA ? A.rows : A.cols;
    const int haveRowsB = transB ? B.cols : B.rows, haveColsB = transB ? B.rows : B.cols;
    const auto opA = [&](int j, int k) { return transA ? A(k, j) : A(j, k); };
    const auto opB = [&](int k, int i) { return transB ? B(i, k) : B(k, i); };

    // The inner length is the smallest of the declared and allocated inner sizes; e.g. colsA 5, A
    // allocated with 4 columns and B with 6 rows gives K = 4.
    const int K = std::min({colsA, haveColsA, haveRowsB});
    // Only the part of E inside both its declared and allocated sizes is written; the rest keeps
    // its values.
    const int rowsE = std::min(ZE, E.rows), colsE = std::min(SE, E.cols);
    for (int i = 1; i <= colsE; ++i) {
        for (int j = 1; j <= rowsE; ++j) {
            double s = 0.0;
            // A row or column of E outside what op(A) or op(B) holds is set to zero rather than
            // read out of bounds.
            if (j <= haveRowsA && i <= haveColsB)
                for (int k = 1; k <= K; ++k) s += opA(j, k) * opB(k, i);
            E(j, i) = s;
        }
    }
}

}  // namespace kamir
