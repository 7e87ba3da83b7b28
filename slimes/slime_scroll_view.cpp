/*
 * Fills a list with headers and rows of two slime bowls, switching on prepared scene objects
 * instead of creating them. headerIndex and slimeIndex point at the next unused header and row,
 * and childIndex gives each shown object the next place, so the order of the calls is the order on
 * screen. One path lists the designed slimes from the save file after a delay. The other lists the
 * predefined slimes under type headers and marks each as locked or not from the purchase list.
 */
#include "slimes/slime_scroll_view.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "simulation/game_state.h"
#include "slimes/player_prefs.h"
#include "slimes/preference_keys.h"
#include "slimes/save_slime_data.h"
#include "slimes/static_script.h"

namespace squish {

namespace {

// Indexed by the enumerator's value, so the order must follow SlimeType.
constexpr std::array<std::string_view, kSlimeTypeCount> kTypeNames = {
    "Classic", "Virus",   "Organic", "Magical",  "AlienSkin", "Shiny",
    "Depth",   "Tissues", "Stony",   "Abstract", "Flare",     "Glitter",
};

}  // namespace

// Used for the second half of a row that has only one slime; a row without that bowl is accepted.
void HideBowl(Slimebowl* bowl) {
    if (bowl) bowl->gameObject().SetActive(false);
}

std::string SlimeScrollView::TypeHeaderTitle(SlimeType type) {
    const int value = static_cast<int>(type);
    // A value outside the enumeration is shown as its number, so 12 gives "12 Slimes".
    if (value < 0 || value >= kSlimeTypeCount) return std::to_string(value) + " Slimes";
    return std::string(kTypeNames[static_cast<size_t>(value)]) + " Slimes";
}

// ---- start-up ---------------------------------------------------------------------------------

void SlimeScrollView::Start() {
    if (PlayerPrefs::GetInt(keys::kUnLock, 0) != 0) {
        SlimeBuyArray = GetPurchasedItemList();
    } else {
        // The first start unlocks texture index 0, so the slimes with that slimeTexture are open
        // without a purchase. The flag set afterwards keeps later starts from overwriting a list
        // that has grown.
        const int firstList[] = {0};
        SetPurchasedItemList(firstList);
        PlayerPrefs::SetInt(keys::kUnLock, 1);
    }
    SaveSlimeData::dataPath = SaveSlimeData::PersistentDataPath();
    userSlimes = UserSlimes{};
    // The load at the end of the wait reads dataPath, so the path has to be set before this.
    StartCoroutine(LoadAfterDelay());
}

Routine SlimeScrollView::LoadAfterDelay() {
    co_await Seconds{kLoadDelay};
    UserCreatedSlimes();
}

std::vector<int> SlimeScrollView::GetPurchasedItemList() const {
    // The shop object answers when there is one. Otherwise the store is read directly, and an
    // absent key gives the empty list.
    if (StaticScript* shop = StaticScript::_instance.get()) return shop->GetPurchasedItemList();
    return PlayerPrefs::GetIntArray(keys::kPurchasedItem, 0, 0);
}

void SlimeScrollView::SetPurchasedItemList(std::span<const int> items) {
    // Returning the void call ends the function here, so the list goes by one route and not by
    // both.
    if (StaticScript* shop = StaticScript::_instance.get()) return shop->SetPurchasedItemList(items);
    PlayerPrefs::SetIntArray(keys::kPurchasedItem, items);
}

// The list holds texture indices, so `value` is a slimeTexture and not a position in
// preDefineSlimes.
bool SlimeScrollView::IsItemPurchased(int value) const {
    return std::find(SlimeBuyArray.begin(), SlimeBuyArray.end(), value) != SlimeBuyArray.end();
}

// ---- rows and headers -------------------------------------------------------------------------

void SlimeScrollView::MoveToNextChildPosition(GameObject& object) {
    object.transform().SetSiblingIndex(childIndex);
    ++childIndex;
}

// Takes the next prepared header. The counters move only on success, so a failed call leaves no
// gap in the order, and the null result tells the caller to stop building.
HeaderRow* SlimeScrollView::ShowHeader(const std::string& title) {
    GameObject* object = headerIndex >= 0 && headerIndex < static_cast<int>(rowHeader.size())
                             ? rowHeader[static_cast<size_t>(headerIndex)].get()
                             : nullptr;
    HeaderRow* header = object ? object->GetComponent<HeaderRow>() : nullptr;
    if (!header) {
        Log::Error("Slime list " + gameObject().name + ": no prepared header " + std::to_string(headerIndex) +
                   " for \"" + title + "\"; the rest of the list is left out");
        return nullptr;
    }
    object->SetActive(true);
    ++headerIndex;
    MoveToNextChildPosition(*object);
    header->setTitleText(title);
    return header;
}

// Same contract as ShowHeader. The row's two bowls are not touched here, so the caller has to fill
// or hide both.
SlimesRow* SlimeScrollView::ShowRow() {
    GameObject* object = slimeIndex >= 0 && slimeIndex < static_cast<int>(rowSlime.size())
                             ? rowSlime[static_cast<size_t>(slimeIndex)].get()
                             : nullptr;
    SlimesRow* row = object ? object->GetComponent<SlimesRow>() : nullptr;
    if (!row) {
        Log::Error("Slime list " + gameObject().name + ": no prepared row " + std::to_string(slimeIndex) +
                   "; the rest of the list is left out");
        return nullptr;
    }
    object->SetActive(true);
    ++slimeIndex;
    MoveToNextChildPosition(*object);
    return row;
}

std::shared_ptr<Texture2D> SlimeScrollView::Entry(const std::vector<std::shared_ptr<Texture2D>>& list, int index,
                                                  const char* listName) const {
    // An empty slot counts as missing just like an index out of range: one error line and a null
    // picture.
    if (index >= 0 && index < static_cast<int>(list.size()) && list[static_cast<size_t>(index)])
        return list[static_cast<size_t>(index)];
    Log::Error("Slime list " + gameObject().name + ": " + listName + " has no texture " + std::to_string(index));
    return nullptr;
}

std::shared_ptr<Texture2D> SlimeScrollView::GetUserSlimeTextures(SlimeType type) const {
    int index = 0;
    switch (type) {
        case SlimeType::Classic: index = 0; break;
        case SlimeType::Organic: index = 1; break;
        case SlimeType::Virus: index = 2; break;
        case SlimeType::Tissues: index = 3; break;
        case SlimeType::Stony: index = 4; break;
        case SlimeType::AlienSkin: index = 5; break;
        case SlimeType::Abstract: index = 6; break;
        case SlimeType::Shiny: index = 7; break;
        // Magical, Depth, Flare and Glitter show entry 0 here, whereas
        // SlimeMaking::UserCreatedTextureIndex gives -1 for them.
        default: index = 0; break;
    }
    return Entry(userCreatedSlimeTextures, index, "userCreatedSlimeTextures");
}

// ---- the designed slimes ----------------------------------------------------------------------

void SlimeScrollView::UserCreatedSlimes() {
    SaveSlimeData::LoadResult result = SaveSlimeData::LoadSlimes();
    // Nothing and Failed both end here, so neither a header nor a row for designed slimes is
    // shown.
    if (!result.loaded()) return;
    userSlimes = std::move(result.slimes);
    // Copies the list of pointers, not the records: both lists refer to the same UserSlimeData
    // objects.
    userCreatedSlimes = userSlimes.UserCreatedSlimes.value_or(std::vector<std::shared_ptr<UserSlimeData>>{});
    CreateUserSlimeBowl();
}

void SlimeScrollView::SetUpUserBowl(Slimebowl* bowl, const std::shared_ptr<UserSlimeData>& slime) {
    if (!bowl) return;
    const bool decorated = slime->decorationItem != 0;
    // Item 3 shows entry 2, since 0 is taken by "no decoration".
    const int decoration = decorated ? slime->decorationItem - 1 : 0;
    std::shared_ptr<Texture2D> picture = GetUserSlimeTextures(slime->slimeType);
    // An undecorated slime still hands over the first pattern, if there is one, but the last
    // argument of SetSlimeObject is then false.
    std::shared_ptr<Texture2D> pattern = decorated
                                             ? Entry(decorationTextures, decoration, "decorationTextures")
                                             : (decorationTextures.empty() ? nullptr : decorationTextures.front());
    // A decoration the scene has no picture for is left off rather than shown as a blank.
    bowl->SetSlimeObject(slime, std::move(picture), pattern, decorated && pattern != nullptr);
}

void SlimeScrollView::CreateUserSlimeBowl() {
    if (userCreatedSlimes.empty()) return;
    if (!ShowHeader("Created Slimes")) return;
    const size_t count = userCreatedSlimes.size();
    // Two records to a row: five slimes take three rows, the last with its second bowl hidden. If
    // the prepared rows run out, those already filled stay visible.
    for (size_t i = 0; i < count; i += 2) {
        SlimesRow* row = ShowRow();
        if (!row) return;
        // A null entry of the list (a damaged container) stands for a new record, as it is saved.
        auto record = [&](size_t k) {
            // The new record is put into the list itself, so the bowl and the list share one
            // object.
            if (!userCreatedSlimes[k]) userCreatedSlimes[k] = std::make_shared<UserSlimeData>();
            return userCreatedSlimes[k];
        };
        SetUpUserBowl(row->slimeObj1.get(), record(i));
        if (i + 1 < count)
            SetUpUserBowl(row->slimeObj2.get(), record(i + 1));
        else
            HideBowl(row->slimeObj2.get());
    }
}

// ---- the predefined slimes --------------------------------------------------------------------

void SlimeScrollView::SetUpPredefinedBowl(Slimebowl* bowl, int k) {
    // Used without a null check, because CreatePreDefineSlimes removes null entries first and
    // passes only positions below the count.
    const std::shared_ptr<UserSlimeData>& slime = preDefineSlimes[static_cast<size_t>(k)];
    // Comes before the bowl test, so the record gets its lock state even when the row has no such
    // bowl.
    slime->isLocked = !IsItemPurchased(slime->slimeTexture);
    if (!bowl) return;
    const bool decorated = slime->decorationItem != 0;
    std::shared_ptr<Texture2D> picture = Entry(preDefineSlimeTextures, k, "preDefineSlimeTextures");
    std::shared_ptr<Texture2D> pattern =
        decorated ? Entry(decorationTextures, slime->decorationItem, "decorationTextures") : nullptr;
    bowl->SetSlimeObject(slime, std::move(picture), pattern, decorated && pattern != nullptr);
}

void SlimeScrollView::CreatePreDefineSlimes() {
    // Null entries are scene mistakes: they are left out (one line) rather than listed as blanks.
    const auto before = preDefineSlimes.size();
    std::erase(preDefineSlimes, nullptr);
    if (preDefineSlimes.size() != before)
        Log::Error("Slime list " + gameObject().name + ": " + std::to_string(before - preDefineSlimes.size()) +
                   " predefined slimes without a record left out");

    const int count = static_cast<int>(preDefineSlimes.size());
    if (count == 0) {
        Log::Info("No Slimes define by Users");
    } else {
        SlimeType current = preDefineSlimes[0]->slimeType;
        // Start leaves SlimeBuyArray unfilled on the first start, so the list has to be read
        // before SetUpPredefinedBowl looks for purchases in it.
        SlimeBuyArray = GetPurchasedItemList();
        bool building = ShowHeader(TypeHeaderTitle(current)) != nullptr;
        int j = 0;
        // Neighbours of one type share a row. With types A, A, A, B the first row holds 0 and 1,
        // the second holds 2 beside a hidden bowl, then come header B and a row with 3. Slimes of
        // one type have to stand together in the list, or the type gets a second header.
        while (building && j < count) {
            const UserSlimeData& s = *preDefineSlimes[static_cast<size_t>(j)];
            // Reached when a full row ended one type and the next slime starts another. j stays
            // put, and `continue` tests `building` again before a row is taken.
            if (s.slimeType != current) {
                current = s.slimeType;
                building = ShowHeader(TypeHeaderTitle(current)) != nullptr;
                continue;
            }
            SlimesRow* row = ShowRow();
            if (!row) break;
            SetUpPredefinedBowl(row->slimeObj1.get(), j);
            if (j + 1 >= count) {
                HideBowl(row->slimeObj2.get());
                break;
            }
            const SlimeType next = preDefineSlimes[static_cast<size_t>(j + 1)]->slimeType;
            if (next == current) {
                SetUpPredefinedBowl(row->slimeObj2.get(), j + 1);
                j += 2;
            } else {
                HideBowl(row->slimeObj2.get());
                // current moves on here together with the header; otherwise the test at the top of
                // the loop would show the same header twice.
                current = next;
                building = ShowHeader(TypeHeaderTitle(current)) != nullptr;
                j += 1;
            }
        }
    }
    // Set on every path, also for an empty list or when prepared objects ran out, so code that
    // reads the flag is not held up by an incomplete list.
    game::dataLoaded = true;
}

}  // namespace squish
