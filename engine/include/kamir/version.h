/* The program's version: the one text that the report's banner, the
 * results file's first line, `kamir --version` and the front end's About
 * box show. CMake reads the project version from this line as well. */
#ifndef KAMIR_VERSION_H
#define KAMIR_VERSION_H

#define KAMIR_VERSION "1.3"

#endif
