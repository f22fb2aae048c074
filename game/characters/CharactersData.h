#pragma once
// assets/data/characters.json: the seven characters' names, stats and prices, one entry per
// CharacterType member in order. Every key is required; an unknown key, a missing character,
// a character out of order or a stat outside -10..10 is an error naming the file and the key.
// A resistance of 10 makes the character immune; above it, a hit would heal.
#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace game {

struct CharacterEntry {
    std::string cname;
    int speed = 0;
    int attack = 0;
    int resistance = 0;
    bool unlocked = false;
    int diamondsToUnlock = 0;
};

struct CharactersSettings {
    std::array<CharacterEntry, 7> characters;

    static CharactersSettings Load(const std::filesystem::path& path);
    static CharactersSettings Parse(std::string_view text, std::string displayName);
};

} // namespace game
