// The 128-bit unsigned integer of the exact steps: products of two significands and wide
// quotients.
#pragma once

/// An unsigned integer of 128 bits (a compiler extension, named once here).
__extension__ typedef unsigned __int128 Uint128;
