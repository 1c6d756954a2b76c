#include "argumenttext.h"

#include <QFile>

#include <algorithm>

const char* const namesTooLongMessage =
    "Die Dateinamen sind zusammen zu lang! Mit den Trennzeichen dürfen sie höchstens 805 Zeichen lang sein.";
const char* const nameTooLongMessage =
    "Ein Dateiname ist zu lang! Jeder Name darf höchstens 256 Zeichen lang sein.";
const char* const commaInNameMessage =
    "Ein Dateiname enthält ein Komma! Bitte wählen Sie Dateien, deren Namen kein Komma enthalten.";

Composition composeArgumentText(const FileNames& names)
{
    QByteArray text;
    for (const QString& name : {names.input, names.output, names.coordinates}) {
        // The bytes the file system expects, as the engine opens them.
        const QByteArray encoded = QFile::encodeName(name);
        if (encoded.contains(','))
            return {std::nullopt, QString::fromUtf8(commaInNameMessage)};
        text += encoded;
        text += ',';
    }
    if (text.size() >= argumentBufferSize)
        return {std::nullopt, QString::fromUtf8(namesTooLongMessage)};
    // The engine keeps 256 characters of a name: a longer one would make it
    // read or write a different file than the one chosen.
    for (const QString& name : {names.input, names.output, names.coordinates})
        if (QFile::encodeName(name).size() > maxNameLength)
            return {std::nullopt, QString::fromUtf8(nameTooLongMessage)};

    ArgumentText argument;
    std::copy(text.cbegin(), text.cend(), argument.buffer.begin());
    argument.buffer[static_cast<std::size_t>(text.size())] = '\0';
    argument.text = text;
    return {argument, {}};
}
