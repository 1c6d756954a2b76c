/* The engine's exported interface.
 *
 * KAMIR runs one complete computation. Its argument text names the files:
 * control file, comma, report file, comma, coordinate file, comma. The
 * engine reads at most `length` characters of it and never more than 805;
 * a zero byte ends the text early (what follows reads as blanks). A text
 * that starts with a blank selects console mode, in which the engine asks
 * for the file names.
 *
 * KAMIR_STATUS tells how the calling thread's last run ended, so that a
 * caller can tell a finished computation from a stopped one (a stopped run
 * leaves a report that is not empty). KAMIR_MESSAGE gives the reason of a
 * stop as one line of text (UTF-8), empty after a finished run. KAMIR_SUMMARY
 * gives what the run came to as a few German lines (UTF-8, separated by
 * '\n'): after a finished adjustment the a-posteriori sigma, the global
 * test's verdict with its error probability, the number of rejected
 * observations and the files written; after a stop its reason and the files
 * written; empty when no run has been made. Both texts stay valid until the
 * same thread calls KAMIR again.
 *
 * Calls from several threads are safe: the engine runs one computation at
 * a time, a second call waits until the first has ended.
 */
#ifndef KAMIR_KAMIR_H
#define KAMIR_KAMIR_H

#include "kamir/platform.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    KAMIR_NOT_RUN = -1,       /* no run in this process yet */
    KAMIR_FINISHED = 0,       /* the computation ran to its end */
    KAMIR_SCAN_FAILED = 1,    /* control file missing, too short or unreadable */
    KAMIR_NO_MEMORY = 2,      /* "PROGRAMMSTOP:ZUWENIG SPEICHER" */
    KAMIR_STOPPED = 3,        /* a fatal condition stopped the run (message in the report) */
    KAMIR_INPUT_ERROR = 4,    /* a record could not be read */
    KAMIR_UNDETERMINED = 5,   /* undetermined points ended the run */
    KAMIR_FILE_ERROR = 6,     /* a file not readable or writable, or an output on an input */
    KAMIR_INTERNAL_ERROR = 7  /* an unexpected failure inside the engine */
};

KAMIR_API void KAMIR_CALL KAMIR(const char* text, int length);
KAMIR_API int KAMIR_CALL KAMIR_STATUS(void);
KAMIR_API const char* KAMIR_CALL KAMIR_MESSAGE(void);
KAMIR_API const char* KAMIR_CALL KAMIR_SUMMARY(void);

#ifdef __cplusplus
}
#endif

#endif
