/*
 * Composes the comma-separated argument text for the engine and refuses names it could not pass.
 * The checks run in this order: commas, the total length of the three names, each name's length,
 * then the coordinate system's length. Only a text that passes them all is copied into the
 * zero-terminated buffer.
 */
#include "argumenttext.h"

#include <algorithm>

const char* const namesTooLongMessage =
    "Die Dateinamen sind zusammen zu lang! Mit den Trennzeichen dürfen sie höchstens 805 Zeichen lang sein.";
const char* const nameTooLongMessage =
    "Ein Dateiname ist zu lang! Jeder Name darf höchstens 256 Zeichen lang sein.";
const char* const commaInNameMessage =
    "Ein Dateiname enthält ein Komma! Bitte wählen Sie Dateien, deren Namen kein Komma enthalten.";
const char* const crsTooLongMessage =
    "Das Koordinatensystem ist zu lang! Mit den Dateinamen und Trennzeichen darf es höchstens 805 Zeichen lang sein.";

Composition composeArgumentText(const RunFiles& names, const std::string& crs)
{
    std::string text;
    // The text lists control, report and coordinates in this order, which differs from the field
    // order of RunFiles.
    for (const std::string* name : {&names.control, &names.report, &names.coordinates}) {
        if (name->find(',') != std::string::npos)
            return {std::nullopt, commaInNameMessage};
        text += *name;
        text += ',';
    }
    // The bound is >= because the zero byte needs one byte of its own, which leaves 805
    // characters. Three names of 268 bytes plus three commas make 807 and are refused here, before
    // the check of each name.
    if (text.size() >= static_cast<std::size_t>(argumentBufferSize))
        return {std::nullopt, namesTooLongMessage};
    // The engine keeps 256 characters of a name: a longer one would make it
    // read or write a different file than the one chosen.
    for (const std::string* name : {&names.control, &names.report, &names.coordinates})
        if (name->size() > static_cast<std::size_t>(maxNameLength))
            return {std::nullopt, nameTooLongMessage};

    if (!crs.empty()) {
        text += "," + crs + ",";
        // The coordinate system is checked after it has been appended, so its limit is whatever
        // the names leave of the 805 characters.
        if (text.size() >= static_cast<std::size_t>(argumentBufferSize))
            return {std::nullopt, crsTooLongMessage};
    }

    ArgumentText argument;
    std::copy(text.cbegin(), text.cend(), argument.buffer.begin());
    // text.size() is at most 805 here, so the zero byte still falls inside the 806-byte buffer.
    argument.buffer[text.size()] = '\0';
    argument.text = text;
    return {argument, {}};
}
