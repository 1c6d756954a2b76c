// kamir --loops CONTROL [--k MM]: the loop misclosures of the control
// file's levelling lines, before any adjustment. Changes no file.
#pragma once

// argv[1] is "--loops". Returns the exit code: 0 every loop within its
// tolerance, 1 the control file not readable, 4 a record not readable,
// 8 a loop over its tolerance, 64 a wrong call.
int loop_check_main(int argc, char** argv);
