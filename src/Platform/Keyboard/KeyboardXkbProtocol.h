#pragma once

// xcb's XKB protocol header names a struct member "explicit", which C++ reserves; it is renamed
// while the header is read. Include this instead of <xcb/xkb.h>.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
