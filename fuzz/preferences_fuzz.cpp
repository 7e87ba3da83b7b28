// The preference file parser on arbitrary bytes: never crashes, a failed parse changes
// nothing, and whatever parses serialises to a text that parses to the same store.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/storage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace squish;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    PreferenceStore store;
    store.SetInt("before", 1);
    const std::string before = store.Serialize();
    if (!store.Parse(text)) {
        if (store.Serialize() != before) std::abort();
        return 0;
    }
    const std::string saved = store.Serialize();
    PreferenceStore again;
    if (!again.Parse(saved) || again.Serialize() != saved) std::abort();
    return 0;
}
