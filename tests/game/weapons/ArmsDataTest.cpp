/*
 * Checks that the player and weapon files load into one ArmsDesign and that bad values are
 * reported by file and key. Some tests load the shipped assets and check rules that hold between
 * values, such as base against best and explosion height against zombie bodies. The others read
 * the same files as JSON, change a value in memory and parse the result, so the files on disk stay
 * untouched. Parsing also needs the physics layers and a function that turns sound names into
 * clips, and the helpers supply both.
 */
#include "game/weapons/ArmsData.h"
#include "engine/Data.h"
#include "engine/Error.h"
#include "engine/physics/PhysicsSettings.h"
#include "game/zombies/EnemyData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <sstream>

using namespace game;

namespace {

// Returns the whole text of a file under the assets folder. A file that can't be opened gives an
// empty text, which json::parse then rejects with an exception.
std::string Read(const char* rel) {
    std::ifstream f(std::string(GM_SOURCE_ASSETS) + "/" + rel);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The weapon file gives its masks as layer names, so parsing needs the game's real layer table;
// the "unknown layer" case depends on it.
engine::PhysicsSettings Layers() {
    return engine::PhysicsSettings::Load(std::string(GM_SOURCE_ASSETS) + "/data/physics.json");
}

// Every sound name resolves (the real files name the game's clip library).
engine::ClipRef AnyClip(std::string_view) {
    // Built on the first call and then shared, so all names resolve to the same 10 ms of silence.
    static const engine::ClipRef clip =
        engine::AudioClip::FromFloat("test", 1, 48000, std::vector<float>(480, 0.0f));
    return clip;
}

// Applies the edits to fresh copies of both shipped files and parses the outcome. An empty
// function leaves its file as shipped, so a case can change one file alone. The names passed to
// DataFile::Parse are the ones the error messages are expected to start with.
std::shared_ptr<const ArmsDesign> ParseEdited(const std::function<void(nlohmann::json&)>& player,
                                              const std::function<void(nlohmann::json&)>& weapons) {
    nlohmann::json p = nlohmann::json::parse(Read("data/player.json"));
    nlohmann::json w = nlohmann::json::parse(Read("data/weapons.json"));
    if (player)
        player(p);
    if (weapons)
        weapons(w);
    return ArmsData::Parse(engine::DataFile::Parse(p.dump(), "player.json"),
                           engine::DataFile::Parse(w.dump(), "weapons.json"), Layers(), &AnyClip);
}

} // namespace

TEST(ArmsData, ShippedFilesLoadWithEveryWeaponAndProjectile) {
    auto d = ArmsData::Load(GM_SOURCE_ASSETS);
    // The design is dereferenced below, so a failed load has to end the test here.
    ASSERT_TRUE(d);
    for (int i = 0; i < WeaponCount; ++i) {
        const WeaponDesign& w = d->weapons[static_cast<size_t>(i)];
        SCOPED_TRACE(ArmsData::WeaponTypeName(static_cast<WeaponTypes>(i)));
        EXPECT_TRUE(w.FireSound1 && w.FireSound2);
        EXPECT_LE(w.damageBase, w.damageMax);
        // The rate of fire is a time between shots, so the best value is the smaller one, the
        // other way round from damage.
        EXPECT_GE(w.rateOfFireBase, w.rateOfFireMax);
        EXPECT_GE(w.ammoBase, 1) << "zero ammunition blocks the fire button";
        // A weapon that fires by raycast launches nothing, so its projectile type need not have an
        // entry.
        if (!w.RaycastBased) {
            EXPECT_TRUE(d->projectiles[static_cast<size_t>(w.projectileType)].present);
        }
    }
    // Slot 0 is expected to stay empty, which is why the loop after it starts at 1.
    EXPECT_FALSE(d->projectiles[0].present);
    for (int i = 1; i < ProjectilePoolCount; ++i)
        EXPECT_TRUE(d->projectiles[static_cast<size_t>(i)].present) << i;
    EXPECT_TRUE(d->player.casing.casingPistolSound[2] && d->player.casing.casingShotgunSound[2]);
    // Loaded once per assets folder and shared.
    EXPECT_EQ(d, ArmsData::Load(GM_SOURCE_ASSETS));
}

// The explosion rays are cast at a world height: it must cross the body of every zombie kind
// standing on the game's street, or grenades and rockets hurt only the boss.
TEST(ArmsData, ExplosionsCrossEveryZombieOnTheStreet) {
    auto d = ArmsData::Load(GM_SOURCE_ASSETS);
    ASSERT_TRUE(d);
    const std::filesystem::path data = std::filesystem::path(GM_SOURCE_ASSETS) / "data";
    // Zombies stand with their feet at the spawner's default height, so a body reaches from there
    // up to feet plus the height of its collider.
    const float feet = SpawnerData::Load(data / "spawner.json").DefaultEnemyY;
    const EnemiesData enemies = EnemiesData::Load(data / "enemies.json");
    for (const ProjectileDesign& p : d->projectiles) {
        // Without a range there is no explosion, so the height of such a projectile doesn't
        // matter.
        if (!p.present || p.ExplosionRange <= 0)
            continue;
        for (const EnemyKindData& k : enemies.kinds) {
            EXPECT_GT(p.ExplosionY, feet);
            EXPECT_LT(p.ExplosionY, feet + k.colliderSize.y);
        }
    }
}

TEST(ArmsData, BadDesignerDataNamesTheFileAndTheKey) {
    struct Case {
        const char* what;
        // Left as {} these are empty functions, which ParseEdited skips.
        std::function<void(nlohmann::json&)> player, weapons;
        const char* expected;
    };
    // Each case breaks one thing in files that otherwise load, so the error can come from that
    // change alone. The rate case sets the best time to 9, slower than the base, and expects the
    // Max key to be named.
    const Case cases[] = {
        {"unknown key", [](nlohmann::json& p) { p["Sped"] = 3; }, {}, "player.json: Sped"},
        {"missing weapon",
         {},
         [](nlohmann::json& w) { w["weapons"].erase("Uzi"); },
         "weapons.json: weapons.Uzi: missing key"},
        {"unknown weapon",
         {},
         [](nlohmann::json& w) { w["weapons"]["Laser"] = w["weapons"]["Uzi"]; },
         "weapons.json: weapons.Laser"},
        {"bad number",
         {},
         [](nlohmann::json& w) { w["weapons"]["Sniper"]["rateOfFireBase"] = -1; },
         "weapons.json: weapons.Sniper.rateOfFireBase"},
        {"best rate slower than base",
         {},
         [](nlohmann::json& w) { w["weapons"]["Pistol"]["rateOfFireMax"] = 9; },
         "weapons.json: weapons.Pistol.rateOfFireMax"},
        {"wrong type",
         {},
         [](nlohmann::json& w) { w["weapons"]["Shotgun"]["automatic"] = "yes"; },
         "weapons.json: weapons.Shotgun.automatic"},
        {"unknown layer",
         {},
         [](nlohmann::json& w) { w["weapons"]["Rifle"]["EnemyLayerMask"] = {"Zombies"}; },
         "weapons.json: weapons.Rifle.EnemyLayerMask"},
        {"missing projectile",
         {},
         [](nlohmann::json& w) { w["projectiles"].erase("Special/Mummy"); },
         "weapons.json: projectiles.Special/Mummy: missing key"},
        {"health above the maximum",
         [](nlohmann::json& p) { p["health"] = 500; },
         {},
         "player.json: health"},
        {"unknown weapon name",
         [](nlohmann::json& p) { p["DefaultWeapon"] = "Bazooka"; },
         {},
         "player.json: DefaultWeapon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            ParseEdited(c.player, c.weapons);
            // Reached just when the parser took the bad data without throwing.
            ADD_FAILURE() << "accepted";
        } catch (const engine::DataError& e) {
            // Looks for a part of the message, so the wording after the key may change without
            // breaking the test.
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

TEST(ArmsData, UnknownSoundIsAnErrorNamingTheKey) {
    nlohmann::json p = nlohmann::json::parse(Read("data/player.json"));
    nlohmann::json w = nlohmann::json::parse(Read("data/weapons.json"));
    w["weapons"]["Pistol"]["FireSound2"] = "NoSuchSound";
    // Only the files' own recipes resolve here.
    try {
        // The resolver gives null for the one edited name and the test clip for the rest, so a
        // missing sound can be reported for no other key.
        ArmsData::Parse(
            engine::DataFile::Parse(p.dump(), "player.json"),
            engine::DataFile::Parse(w.dump(), "weapons.json"), Layers(),
            [](std::string_view n) { return n == "NoSuchSound" ? nullptr : AnyClip(n); });
        ADD_FAILURE() << "accepted";
    } catch (const engine::DataError& e) {
        EXPECT_NE(std::string(e.what()).find("weapons.Pistol.FireSound2"), std::string::npos)
            << e.what();
        // The message has to quote the name as well as the key, so a designer can search for it.
        EXPECT_NE(std::string(e.what()).find("NoSuchSound"), std::string::npos);
    }
}
