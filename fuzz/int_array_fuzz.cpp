// GetIntArray on arbitrary stored text: never crashes, logs at most one line, and whatever it
// accepts is the exact text SetIntArray writes for the list it returns.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/engine.h"
#include "slimes/player_prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace squish;
    static const bool quiet = (Log::SetEcho(false), true);
    static Engine engine;  // its preference store is only read and written in memory here
    (void)quiet;
    (void)engine;
    Log::Clear();

    const std::string text(reinterpret_cast<const char*>(data), size);
    PlayerPrefs::SetString("PurchasedItem", text);
    const std::vector<int> list = PlayerPrefs::GetIntArray("PurchasedItem", 9, 3);
    if (Log::Lines().size() > 1) std::abort();
    if (Log::Lines().empty()) {
        if (PlayerPrefs::EncodeIntArray(list) != text) std::abort();
    } else if (!list.empty()) {
        std::abort();  // a damaged list reads as the empty list, never the default list
    }
    return 0;
}
