// stb_truetype and stb_rect_pack for the font fuzzer, built from the system's headers into the
// fuzzer itself so that the sanitizers see their reads (the game links Debian's libstb, built
// from the same headers, asserts on).
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
