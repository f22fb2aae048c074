/*
 * Builds a GiftsData from JSON text, checking each value as it is read. Load and Parse differ in
 * where the text comes from; both pass a DataFile to Read, which takes the roulette section first
 * and the daily gift second. Type strings become enum values through two name tables, and the name
 * functions at the end use the same tables in the other direction.
 */
#include "game/menus/GiftsData.h"

#include "engine/Data.h"
#include "engine/Engine.h"

#include <array>

namespace game {

namespace {

// An entry's position is its enum value, so both tables must keep the order of their enums:
// "Character" at index 2 is read as ItemRouletteType::Character. A new enum member needs its name
// at the matching index.
constexpr std::array<std::string_view, 3> RouletteNames{"Coins", "Diamonds", "Character"};
constexpr std::array<std::string_view, 5> DailyNames{"Coins", "Diamonds", "Chest", "Character",
                                                     "Weapon"};

template <size_t N>
int TypeIndex(const engine::DataObject& o, const std::array<std::string_view, N>& names) {
    const std::string s = o.String("type");
    for (size_t i = 0; i < N; ++i)
        if (names[i] == s)
            return static_cast<int>(i);
    // Reached when no name matched. For the roulette the text becomes: one of "Coins" "Diamonds"
    // "Character".
    std::string expected = "one of";
    for (std::string_view n : names) {
        expected += " \"";
        expected += n;
        expected += '"';
    }
    // No index is returned after this call, so the function relies on Fail not coming back.
    o.Fail("type", expected);
}

std::vector<RoulettePrize> Prizes(const engine::DataObject& parent, std::string_view key,
                                  size_t minCount) {
    engine::DataObject list = parent.Array(key);
    // The size is checked before any entry is read, and the error is raised on the parent because
    // the key belongs to it.
    if (list.Size() < minCount)
        parent.Fail(key, "a list of at least " + std::to_string(minCount) + " prizes");
    std::vector<RoulettePrize> out;
    for (size_t i = 0; i < list.Size(); ++i) {
        engine::DataObject p = list.At(i);
        RoulettePrize prize;
        prize.type = static_cast<ItemRouletteType>(TypeIndex(p, RouletteNames));
        prize.amount = p.Int("amount", 0, 100000);
        p.Finish();
        out.push_back(prize);
    }
    return out;
}

GiftsData Read(const engine::DataFile& file) {
    engine::DataObject root = file.Root();
    GiftsData d;
    engine::DataObject r = root.Object("roulette");
    d.fillers = Prizes(r, "fillers", 2);
    d.prizes = Prizes(r, "prizes", 1);
    d.maxItems = r.Int("maxItems", 3, 200);
    d.timeInSeconds = r.Float("timeInSeconds", 0.1f, 30);
    d.endPosition = r.Float("endPosition", -1e6f, 0);
    d.itemSpacing = r.Float("itemSpacing", 10, 5000);
    engine::DataObject curve = r.Array("speedCurve");
    if (curve.Size() < 2)
        r.Fail("speedCurve", "at least two [time, travelled] keys");
    for (size_t i = 0; i < curve.Size(); ++i) {
        engine::DataObject key = curve.At(i);
        if (!key.IsArray() || key.Size() != 2)
            r.Fail("speedCurve", "keys of the form [time, travelled]");
        // Time stays within 0 to 1, but travelled may run from -1 to 2, so a curve can pull back
        // before the start or overshoot the end.
        const engine::Vector2 k{key.At(0).AsFloat(0, 1), key.At(1).AsFloat(-1, 2)};
        // Times must rise strictly: after a key at 0.5, another at 0.5 or 0.4 is refused. The
        // first key has nothing to be compared with.
        if (!d.speedCurve.empty() && k.x <= d.speedCurve.back().x)
            r.Fail("speedCurve", "keys in rising time order");
        d.speedCurve.push_back(k);
    }
    r.Finish();

    engine::DataObject g = root.Object("dailyGift");
    engine::DataObject days = g.Array("days");
    if (days.Size() != 15)
        g.Fail("days", "exactly 15 days");
    for (size_t i = 0; i < days.Size(); ++i) {
        engine::DataObject o = days.At(i);
        DailyGiftDay day;
        day.type = static_cast<ItemDailyGiftType>(TypeIndex(o, DailyNames));
        day.amount = o.Int("amount", 0, 100000);
        o.Finish();
        d.days.push_back(day);
    }
    g.Finish();
    root.Finish();
    return d;
}

} // namespace

GiftsData GiftsData::Load(const engine::Engine& e) {
    return Read(engine::DataFile::Load(e.AssetPath("data/gifts.json")));
}

GiftsData GiftsData::Parse(std::string_view text, std::string displayName) {
    return Read(engine::DataFile::Parse(text, std::move(displayName)));
}

std::string_view ItemRouletteTypeName(ItemRouletteType t) {
    // The value indexes the table unchecked, so t must be a declared enumerator. The view refers
    // to a string literal and stays valid.
    return RouletteNames[static_cast<size_t>(t)];
}

std::string_view ItemDailyGiftTypeName(ItemDailyGiftType t) {
    return DailyNames[static_cast<size_t>(t)];
}

} // namespace game
