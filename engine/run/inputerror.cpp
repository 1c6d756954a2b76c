/*
 * Turns a reading error into German text in two forms. input_error_lines gives the report block:
 * file, line, field, what was read, the reason and the stop line. input_error_summary gives one
 * sentence. Both choose the reason by the error kind, and found_text sets how the read value is
 * shown.
 */
#include "run/inputerror.h"

namespace kamir {

using io::InputError;

namespace {

// At end of file nothing was read, so a fixed marker takes its place. For an over-long record,
// `found` is shown unquoted with the word for characters after it, as the summary also does.
std::string found_text(const InputError& e)
{
    switch (e.kind) {
    case InputError::Kind::EndOfFile: return "(DATEIENDE)";
    case InputError::Kind::TooLong: return e.found + " ZEICHEN";
    default: return "\"" + e.found + "\"";
    }
}

}  // namespace

std::vector<std::string> input_error_lines(const InputError& e)
{
    // An error kind outside the five listed leaves `why` empty, so that report line stays blank.
    std::string why;
    switch (e.kind) {
    case InputError::Kind::NotANumber: why = " ==> KEINE GUELTIGE ZAHL"; break;
    case InputError::Kind::NotAnInteger: why = " ==> KEINE GUELTIGE GANZE ZAHL"; break;
    case InputError::Kind::EndOfFile: why = " ==> DIE DATEI ENDET VORZEITIG"; break;
    case InputError::Kind::TooLong: why = " ==> ZU LANG"; break;
    case InputError::Kind::OutOfRange: why = " ==> AUSSERHALB DES ZULAESSIGEN BEREICHS"; break;
    }
    return {
        " *** EINGABEFEHLER ***",
        " DATEI   : " + e.file,
        " ZEILE   : " + std::to_string(e.line),
        " FELD    : " + e.field,
        " GELESEN : " + found_text(e),
        why,
        " >> PROGRAMM-ABBRUCH <<",
    };
}

std::string input_error_summary(const InputError& e)
{
    std::string s = "Eingabefehler in Datei " + e.file + ", Zeile " + std::to_string(e.line) +
                    ", Feld " + e.field + ": ";
    switch (e.kind) {
    case InputError::Kind::NotANumber: s += "\"" + e.found + "\" ist keine gültige Zahl"; break;
    case InputError::Kind::NotAnInteger: s += "\"" + e.found + "\" ist keine gültige ganze Zahl"; break;
    case InputError::Kind::EndOfFile: s += "die Datei endet vorzeitig"; break;
    case InputError::Kind::TooLong: s += e.found + " Zeichen, zu lang"; break;
    case InputError::Kind::OutOfRange: s += "\"" + e.found + "\" liegt außerhalb des zulässigen Bereichs"; break;
    }
    return s;
}

}  // namespace kamir
