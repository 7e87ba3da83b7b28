// The collection: a vertically scrolling list of slime bowls from which the player picks the
// slime to play with. Two sections, in the order they are built: the designed slimes of the save
// file under "Created Slimes" (0.5 s after start-up), and the scene's predefined slimes, a header
// "<type name> Slimes" before each run of one type (when the scene calls CreatePreDefineSlimes).
//
// Rows and headers are not made at run time: the scene prepares them, hidden, in `rowSlime` and
// `rowHeader`, and the view shows them in list order, moving each one shown to the next child
// position of its parent (`childIndex`), so the sections read in the order they were built. When
// the prepared ones run out, building stops there (one error line) and the rest is not listed.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/render.h"
#include "slimes/header_row.h"
#include "slimes/slimes_row.h"
#include "slimes/user_slime_data.h"

namespace squish {

class SlimeScrollView : public Component {
public:
    static constexpr float kLoadDelay = 0.5f;  // s of game time before the designed section is built

    Ref<GameObject> rowSlimePrefab;                                  // not used by any behaviour (scene)
    Ref<GameObject> rowHeaderPrefab;                                 // not used by any behaviour (scene)
    std::vector<Ref<GameObject>> rowSlime;                           // prepared rows, each with a SlimesRow (scene)
    std::vector<Ref<GameObject>> rowHeader;                          // prepared headers, each with a HeaderRow (scene)
    std::vector<std::shared_ptr<UserSlimeData>> preDefineSlimes;     // grouped by slimeType (scene)
    std::vector<std::shared_ptr<UserSlimeData>> userCreatedSlimes;   // from the save file
    std::vector<std::shared_ptr<Texture2D>> preDefineSlimeTextures;  // picture of predefined slime j (scene)
    std::vector<std::shared_ptr<Texture2D>> userCreatedSlimeTextures;  // per type, GetUserSlimeTextures (scene)
    std::vector<std::shared_ptr<Texture2D>> decorationTextures;        // decoration pictures (scene)
    int childIndex = 0;              // next child position in the list content (scene)
    int headerIndex = 0;             // next unused entry of rowHeader (scene)
    int slimeIndex = 0;              // next unused entry of rowSlime (scene)
    UserSlimes userSlimes;           // the container last loaded from the save file
    std::vector<int> SlimeBuyArray;  // the "PurchasedItem" list

    // Initialises "PurchasedItem" to [0] and "unLock" to 1 on the first start ever (else reads
    // the list), points SaveSlimeData::dataPath at the data folder and starts the loading routine.
    void Start() override;

    // Loads the save file and builds the "Created Slimes" section; nothing is listed when the
    // load gives nothing back or fails.
    void UserCreatedSlimes();
    // Builds "Created Slimes" from userCreatedSlimes: two bowls a row, the last row's right bowl
    // hidden for an odd count.
    void CreateUserSlimeBowl();
    // Builds the predefined section. A type that comes back after another gets a second header; a
    // slime of a new type never shares a row with the previous type. Sets mainMenuScript's
    // dataLoaded when done.
    void CreatePreDefineSlimes();

    // Picture of a designed slime of `type`: entry 0 Classic, 1 Organic, 2 Virus, 3 Tissues,
    // 4 Stony, 5 AlienSkin, 6 Abstract, 7 Shiny, 0 for the others. None (one error line) when the
    // scene has no such entry.
    [[nodiscard]] std::shared_ptr<Texture2D> GetUserSlimeTextures(SlimeType type) const;
    [[nodiscard]] bool IsItemPurchased(int value) const;
    [[nodiscard]] std::vector<int> GetPurchasedItemList() const;
    void SetPurchasedItemList(std::span<const int> items);

    // "Classic Slimes", "AlienSkin Slimes": the enumerator's name and " Slimes".
    [[nodiscard]] static std::string TypeHeaderTitle(SlimeType type);

    std::span<const Operation> Operations() const override {
        static constexpr Operation kOps[] = {SQUISH_OP(SlimeScrollView, CreatePreDefineSlimes),
                                             SQUISH_OP(SlimeScrollView, UserCreatedSlimes),
                                             SQUISH_OP(SlimeScrollView, CreateUserSlimeBowl)};
        return kOps;
    }

private:
    Routine LoadAfterDelay();
    // The next prepared header or row, shown and moved to child position childIndex; none (and
    // one error line) when the scene's prepared ones have run out.
    HeaderRow* ShowHeader(const std::string& title);
    SlimesRow* ShowRow();
    void MoveToNextChildPosition(GameObject& object);
    void SetUpUserBowl(Slimebowl* bowl, const std::shared_ptr<UserSlimeData>& slime);
    void SetUpPredefinedBowl(Slimebowl* bowl, int k);
    [[nodiscard]] std::shared_ptr<Texture2D> Entry(const std::vector<std::shared_ptr<Texture2D>>& list, int index,
                                                   const char* listName) const;
};

// Hides the bowl's object (the right bowl of a row with one slime).
void HideBowl(Slimebowl* bowl);

}  // namespace squish
