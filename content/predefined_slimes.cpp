#include "content/predefined_slimes.h"

#include <string>

namespace squish {

namespace {

PredefinedSlime Make(std::string name, SlimeType type, std::string colorCode, int unlockIndex, int price,
                     int decoration, int look) {
    PredefinedSlime slime;
    slime.record.slimeName = std::move(name);
    slime.record.colorCode = std::move(colorCode);
    slime.record.slimeType = type;
    slime.record.slimeTexture = unlockIndex;
    slime.record.decorationItem = decoration;
    slime.record.userCreated = false;
    slime.record.price = price;
    slime.look = look;
    return slime;
}

}  // namespace

std::vector<PredefinedSlime> PredefinedSlimes() {
    using T = SlimeType;
    // Decoration numbers are entries of the collection's decoration pictures: 1 glitter, 2 dots
    // (0 none). Free slimes share unlock index 0; each priced slime has an index of its own.
    return {
        Make("Strawberry Milk", T::Classic, "FF8FB1FF", 0, 0, 0, 0),
        Make("Bubblegum", T::Classic, "FF6FD2FF", 0, 0, 2, 1),
        Make("Lemon Drop", T::Classic, "FFE36BFF", 1, 100, 1, 2),
        Make("Moss Pudding", T::Organic, "8FD47AFF", 0, 0, 0, 3),
        Make("Peach Jelly", T::Organic, "FFB08AFF", 2, 200, 2, 4),
        Make("Lime Fizz", T::Virus, "B7F04AFF", 3, 300, 0, 5),
        Make("Grape Goo", T::Virus, "A77BFFFF", 4, 400, 1, 6),
        Make("Toxic Mint", T::Virus, "5FF2C4FF", 5, 500, 2, 7),
        Make("Stardust", T::Magical, "7C8CFFFF", 6, 600, 1, 8),
        Make("Chrome Cherry", T::Shiny, "FF5A6EFF", 7, 700, 0, 9),
        Make("Pearl", T::Shiny, "F4F1FFFF", 0, 0, 1, 10),
        Make("Pebble", T::Stony, "B9B1A8FF", 8, 250, 0, 11),
        Make("Unicorn", T::Glitter, "FFB8F4FF", 9, 800, 1, 12),
        Make("Galaxy", T::Glitter, "6A5CFFFF", 10, 1000, 1, 13),
    };
}

std::vector<std::shared_ptr<UserSlimeData>> PredefinedSlimeRecords() {
    std::vector<std::shared_ptr<UserSlimeData>> records;
    for (const PredefinedSlime& slime : PredefinedSlimes())
        records.push_back(std::make_shared<UserSlimeData>(slime.record));
    return records;
}

}  // namespace squish
