/*
 * Starts the program; runKamirWin's return value becomes the process exit code.
 */
#include "application.h"

int main(int argc, char* argv[])
{
    return runKamirWin(argc, argv);
}
