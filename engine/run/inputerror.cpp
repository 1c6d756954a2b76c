#include "run/inputerror.h"

namespace kamir {

using io::InputError;

std::vector<std::string> input_error_lines(const InputError& e)
{
    std::string why;
    switch (e.kind) {
    case InputError::Kind::NotANumber: why = " ==> KEINE GUELTIGE ZAHL"; break;
    case InputError::Kind::NotAnInteger: why = " ==> KEINE GUELTIGE GANZE ZAHL"; break;
    case InputError::Kind::EndOfFile: why = " ==> DIE DATEI ENDET VORZEITIG"; break;
    }
    return {
        " *** EINGABEFEHLER ***",
        " DATEI   : " + e.file,
        " ZEILE   : " + std::to_string(e.line),
        " FELD    : " + e.field,
        " GELESEN : " + (e.kind == InputError::Kind::EndOfFile ? std::string("(DATEIENDE)")
                                                               : "\"" + e.found + "\""),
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
    }
    return s;
}

}  // namespace kamir
