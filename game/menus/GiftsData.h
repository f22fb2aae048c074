#pragma once
// The roulette's strip and prizes and the daily gift's fifteen days, from
// assets/data/gifts.json (strict: a bad value names the file and the key).
#include "engine/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
}

namespace game {

enum class ItemRouletteType { Coins = 0, Diamonds = 1, Character = 2 };
enum class ItemDailyGiftType { Coins = 0, Diamonds = 1, Chest = 2, Character = 3, Weapon = 4 };

struct RoulettePrize {
    ItemRouletteType type = ItemRouletteType::Coins;
    int amount = 0;
};

struct DailyGiftDay {
    ItemDailyGiftType type = ItemDailyGiftType::Coins;
    int amount = 0;
};

struct GiftsData {
    // The roulette.
    std::vector<RoulettePrize> fillers; // ItemsAvaliable
    std::vector<RoulettePrize> prizes;  // ItemsToWin, in order
    int maxItems = 30;                  // MaxItemsToCompleteRoulette
    float timeInSeconds = 3;
    float endPosition = -9385.7f;
    // Distance between two items on the strip; with endPosition it puts the prize under the
    // pointer.
    float itemSpacing = 347.6f;
    std::vector<engine::Vector2> speedCurve; // (time fraction, travelled fraction), rising t
    // The daily gift, day 1 first.
    std::vector<DailyGiftDay> days;

    static GiftsData Load(const engine::Engine& e);
    static GiftsData Parse(std::string_view text, std::string displayName);
};

std::string_view ItemRouletteTypeName(ItemRouletteType t);
std::string_view ItemDailyGiftTypeName(ItemDailyGiftType t);

} // namespace game
