// The save-file reader on arbitrary bytes: never crashes, and whatever loads saves and loads
// again to the same container and the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "slimes/user_slime_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace squish;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<UserSlimes> loaded = ReadUserSlimes(text, error);
    if (!loaded) {
        if (error.empty()) std::abort();  // a failure always says why
        return 0;
    }
    if (!loaded->UserCreatedSlimes || !loaded->SelectedSlime) std::abort();

    const std::string saved = WriteUserSlimes(*loaded);
    std::string error2;
    const std::optional<UserSlimes> again = ReadUserSlimes(saved, error2);
    if (!again || !(*again == *loaded)) std::abort();
    if (WriteUserSlimes(*again) != saved) std::abort();
    return 0;
}
