// The 128-bit unsigned integer of the exact steps: products of two significands and wide
// quotients.
#pragma once

#if defined(__SIZEOF_INT128__) && !defined(PROJECT_PORTABLE_UINT128)
/// An unsigned integer of 128 bits (a compiler extension, named once here).
__extension__ typedef unsigned __int128 Uint128;
#else
#include "portable_uint128.h"

/// An unsigned integer of 128 bits, of the project's own: the compiler has none, or the build
/// asks for this one (PROJECT_PORTABLE_UINT128) to test it against the exact references.
using Uint128 = PortableUint128;
#endif
