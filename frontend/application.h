// The program's start: the start picture for two seconds, then the main
// dialog; the program ends when the dialog closes.
#pragma once

int runKamirWin(int argc, char* argv[]);
