/* Linkage of the exported functions.
 *
 * On Windows the engine is a DLL whose functions use the standard calling
 * convention, in which the callee removes its arguments from the stack;
 * KAMIR (two 32-bit arguments) is then exported as KAMIR@8 (see
 * engine/kamir.def). Elsewhere the functions are plain C symbols.
 */
#ifndef KAMIR_PLATFORM_H
#define KAMIR_PLATFORM_H

#if defined(_WIN32)
#  define KAMIR_CALL __stdcall
#  if defined(KAMIR_BUILDING_DLL)
#    define KAMIR_API __declspec(dllexport)
#  else
#    define KAMIR_API __declspec(dllimport)
#  endif
#else
#  define KAMIR_CALL
#  define KAMIR_API __attribute__((visibility("default")))
#endif

#endif
