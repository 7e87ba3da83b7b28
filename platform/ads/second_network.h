// The second ad network's client: one default placement that is ready or not, and named
// placements shown with a result callback. An abstract face, so a real client can stand behind
// it; the default is SimulatedSecondNetwork. Its callbacks run on the main thread.
#pragma once

#include <functional>
#include <string_view>

namespace squish {

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

struct ShowOptions {
    std::function<void(ShowResult)> resultCallback;  // once, when the ad has ended (or failed)
};

class SecondNetworkClient {
public:
    virtual ~SecondNetworkClient() = default;

    // testMode: the network serves test ads (the simulation serves nothing else).
    virtual void Initialize(std::string_view gameId, bool testMode) = 0;
    [[nodiscard]] virtual bool isInitialized() const = 0;
    // Whether the default placement has an ad to show.
    [[nodiscard]] virtual bool IsReady() const = 0;
    // The default placement, no callback.
    virtual void Show() = 0;
    // A named placement; `options.resultCallback` hears how it ended (Failed when not ready).
    virtual void Show(std::string_view placementId, ShowOptions options) = 0;
};

}  // namespace squish
