/*
 * Holds the table of ready-made slimes and builds it afresh on each call. Every row passes through
 * one helper that fills a record, and a second function copies those records into separately owned
 * shared objects.
 */
#include "content/predefined_slimes.h"

#include <string>

namespace squish {

namespace {

constexpr const char* kSkinColours = "FFFFFFFF";  // the bowl shows the skin as it is

// Rows that give no colour code get the neutral one; here only the Flare and Glitter rows pass
// their own. Texture and price are neighbouring ints, so swapping them still compiles.
PredefinedSlime Make(std::string name, SlimeType type, int texture, int price, std::string colorCode = kSkinColours) {
    PredefinedSlime slime;
    slime.record.slimeName = std::move(name);
    slime.record.colorCode = std::move(colorCode);
    slime.record.slimeType = type;
    slime.record.slimeTexture = texture;
    slime.record.decorationItem = 0;
    slime.record.userCreated = false;
    slime.record.price = price;
    return slime;
}

}  // namespace

std::vector<PredefinedSlime> PredefinedSlimes() {
    using T = SlimeType;
    // The texture numbers need not be consecutive: 11 and 15 to 17 have no row.
    return {
        Make("Strawberry Milk", T::Classic, 0, 0),
        Make("Lagoon", T::Classic, 1, 100),
        Make("Grape Goo", T::Virus, 2, 300),
        Make("Toxic Cherry", T::Virus, 3, 400),
        Make("Peach Jelly", T::Organic, 4, 150),
        Make("Moss Pudding", T::Organic, 5, 200),
        Make("Lizard Lime", T::AlienSkin, 6, 350),
        Make("Nebula Hide", T::AlienSkin, 7, 450),
        Make("Chrome Cherry", T::Shiny, 8, 500),
        Make("Golden Yolk", T::Shiny, 9, 600),
        Make("Rosy Tissue", T::Tissues, 10, 250),
        Make("Pebble", T::Stony, 12, 250),
        Make("Sandstone", T::Stony, 13, 300),
        Make("Pop Art", T::Abstract, 14, 650),
        // Flare 18 glows yellow on black, every other Flare red on deep blue; Glitter 20 is red,
        // every other blue (the play scene's rule).
        Make("Ember", T::Flare, 18, 800, "FFD84AFF"),
        Make("Deep Sea Flare", T::Flare, 19, 700, "C0404AFF"),
        Make("Ruby Dust", T::Glitter, 20, 900, "FF2A2AFF"),
        Make("Galaxy", T::Glitter, 21, 1000, "3A4CFFFF"),
    };
}

std::vector<std::shared_ptr<UserSlimeData>> PredefinedSlimeRecords() {
    std::vector<std::shared_ptr<UserSlimeData>> records;
    // Each record is copied into a new object, so changing one affects neither the table nor the
    // result of another call.
    for (const PredefinedSlime& slime : PredefinedSlimes())
        records.push_back(std::make_shared<UserSlimeData>(slime.record));
    return records;
}

}  // namespace squish
