/*
 * Turns the character data into a CharactersSettings, checking it on the way. Load and Parse
 * differ only in where the text comes from; both go through Read, which checks the list's length,
 * then each entry's type against its position, then its values.
 */
#include "game/characters/CharactersData.h"

#include "engine/Data.h"
#include "game/shared/Enums.h"

namespace game {

namespace {

constexpr std::array<std::string_view, 7> kTypeNames = {
    "Normal", "Zombie", "Mummy", "Vampire", "Werewolve", "Skeleton", "Frankenstein"};

CharactersSettings Read(const engine::DataFile& file) {
    engine::DataObject root = file.Root();
    engine::DataObject list = root.Array("characters");
    // Checked before the loop, which indexes the list and the fixed array by the same i.
    if (list.Size() != kTypeNames.size())
        root.Fail("characters", "an array of the 7 characters, Normal to Frankenstein");
    CharactersSettings s;
    for (size_t i = 0; i < kTypeNames.size(); ++i) {
        engine::DataObject c = list.At(i);
        if (c.String("type") != kTypeNames[i])
            c.Fail("type",
                   "\"" + std::string(kTypeNames[i]) + "\" (characters in CharacterType order)");
        CharacterEntry& e = s.characters[i];
        e.cname = c.String("cname");
        if (e.cname.empty())
            c.Fail("cname", "a display name");
        // The lower bound is -9 because speed scales by 1 + speed/10: -9 leaves a tenth of the
        // pace, -10 would leave none.
        e.speed = c.Int("speed", -9, 10);
        e.attack = c.Int("attack", -10, 10);
        e.resistance = c.Int("resistance", -10, 10);
        e.unlocked = c.Bool("unlocked");
        e.diamondsToUnlock = c.Int("diamondsToUnlock", 0, 1000000);
        // Called after the last key is read, so that what remains is unknown.
        c.Finish();
    }
    if (!s.characters[0].unlocked)
        list.At(0).Fail("unlocked", "true (the human is always unlocked)");
    root.Finish();
    return s;
}

} // namespace

CharactersSettings CharactersSettings::Load(const std::filesystem::path& path) {
    return Read(engine::DataFile::Load(path));
}

CharactersSettings CharactersSettings::Parse(std::string_view text, std::string displayName) {
    return Read(engine::DataFile::Parse(text, std::move(displayName)));
}

} // namespace game
