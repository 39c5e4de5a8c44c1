/// @file
/// Integer widths, export and calling-convention macros shared by every public header.
#ifndef ZUATTACH_ZU_TYPES_H
#define ZUATTACH_ZU_TYPES_H

#include <climits>
#include <cstdint>

// The interface's "long" and "unsigned long" are 32 bits wide. Where the platform's long is
// 32 bits (32-bit Windows), the aliases are long itself, so callers keep passing long*; where
// long is wider (64-bit Linux), they are the fixed-width 32-bit types.
#if LONG_MAX == 2147483647L
/// The interface's signed 32-bit integer, `long` where long is 32 bits wide: result codes,
/// signed numbers.
typedef long ZuLong;
/// The interface's unsigned 32-bit integer, `unsigned long` where long is 32 bits wide:
/// counts, indices, sizes and capacities.
typedef unsigned long ZuULong;
#else
/// The interface's signed 32-bit integer, `long` where long is 32 bits wide: result codes,
/// signed numbers.
typedef std::int32_t ZuLong;
/// The interface's unsigned 32-bit integer, `unsigned long` where long is 32 bits wide:
/// counts, indices, sizes and capacities.
typedef std::uint32_t ZuULong;
#endif

static_assert(sizeof(ZuLong) == 4 && sizeof(ZuULong) == 4, "ZuLong and ZuULong are 32 bits");

#if defined(_WIN32)
#if defined(ZUATTACH_BUILDING)
#define ZUATTACH_API __declspec(dllexport)
#elif defined(ZUATTACH_STATIC)
#define ZUATTACH_API
#else
#define ZUATTACH_API __declspec(dllimport)
#endif
#define ZUATTACH_CALL __cdecl
#else
/// Marks what the library exports: `__declspec(dllimport)` for callers of the DLL on Windows
/// (`dllexport` while it is built, nothing for its static copy), default visibility elsewhere.
#define ZUATTACH_API __attribute__((visibility("default")))
/// The calling convention of the plain functions: `__cdecl` on Windows, the default elsewhere.
#define ZUATTACH_CALL
#endif

#endif  // ZUATTACH_ZU_TYPES_H
