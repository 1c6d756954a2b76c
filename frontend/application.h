// The program's start: the start picture for two seconds, then the main
// dialog; the program ends when the dialog closes.
#pragma once

int runKamirWin(int argc, char* argv[]);

class QTranslator;

// Qt's own texts (file dialogs, message box buttons) in German, like the
// program's; false when the translation files are missing, and then they
// stay English.
bool loadGermanQtTexts(QTranslator& translator);
