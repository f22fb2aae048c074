// The playable characters: their data, their stats in a real run, skins and the small display
// helpers.
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Image.h"
#include "game/characters/CharacterController.h"
#include "game/characters/CharacterStats.h"
#include "game/characters/CharactersData.h"
#include "game/characters/SkinManager.h"
#include "game/characters/SpriteSwaper.h"
#include "game/player/EyeBlink.h"
#include "game/player/PlayerBehaviour.h"
#include "game/run/GameController.h"
#include "game/save/SaveData.h"
#include "game/zombies/EnemyAI.h"
#include "game/zombies/EnemySpawn.h"
#include "platform/sdl/SdlText.h"
#include "scenes/Launch.h"
#include "scenes/Scenes.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using game::CharacterType;

// Reads the data file in the source assets, so a bad edit of that file fails these tests.
std::string Shipped() {
    return std::string(GM_SOURCE_ASSETS) + "/data/characters.json";
}

// The real game scene running with a chosen character. The choice travels through the global
// launch options, so two of these must not be alive at once: the later one would overwrite the
// options and the first to end would clear them.
struct GameRun {
    gmtest::Harness h;
    explicit GameRun(int character) {
        scenes::LaunchOptions o;
        o.character = character;
        // The options must be in place before the scene is loaded, because the character is picked
        // from them. The frame at the end lets the scene's objects take their first update before
        // a test looks at them.
        scenes::Launch() = o;
        scenes::InstallModules(h.engine(), std::make_unique<platform::SdlText>());
        scenes::RegisterAll(h.engine());
        h->LoadSceneNow("GameScene");
        h.Frame();
    }
    // Puts the global options back to their defaults, so the next test does not start with this
    // character.
    ~GameRun() { scenes::Launch() = {}; }
    // GameController keeps the player under a more general type; the cast gives null if it is some
    // other kind of player.
    game::PlayerBehaviour* player() const {
        return dynamic_cast<game::PlayerBehaviour*>(game::GameController::Get()->Player);
    }
    // Returns the first fit zombie among the spawner's direct children, or null if there is none.
    // Inactive children are skipped before their EnemyAI is touched.
    game::EnemyAI* LivingZombie() const {
        engine::Transform* t = game::EnemySpawn::Get()->transform();
        for (int i = 0; i < t->childCount(); ++i) {
            engine::GameObject* z = t->GetChild(i)->gameObject();
            auto* ai = z->GetComponent<game::EnemyAI>();
            // More than 20 health leaves the zombie alive after a hit of 10 even if the attack
            // stat doubles it, so the health lost equals the damage dealt.
            if (z->activeInHierarchy() && !ai->isDead() && ai->Health() > 20)
                return ai;
        }
        return nullptr;
    }
    engine::Skeleton& skeleton() const { return player()->skeletonAnimation->skeleton(); }
    // Gives "" both for an empty slot and for a slot name the skeleton lacks, so a misspelt name
    // looks like an empty slot. The text belongs to the attachment; use it at once, before the
    // skin changes.
    const char* Attachment(std::string_view slot) const {
        const engine::Skeleton& s = skeleton();
        const int i = s.data().FindSlotIndex(slot);
        const engine::Attachment* a = i >= 0 ? s.slots[static_cast<size_t>(i)].attachment : nullptr;
        return a ? a->name.c_str() : "";
    }
};

TEST(CharactersData, ShippedFileHasEveryCharacterInOrder) {
    // Load itself refuses a file whose entries are out of order or incomplete, so reaching the
    // next line already proves most of this test.
    const game::CharactersSettings s = game::CharactersSettings::Load(Shipped());
    EXPECT_TRUE(s.characters[0].unlocked);
    for (const game::CharacterEntry& c : s.characters)
        EXPECT_FALSE(c.cname.empty());
}

TEST(CharactersData, BadFilesNameTheFileAndTheKey) {
    const std::string human = R"({"type": "Normal", "cname": "H", "speed": 0, "attack": 0,
        "resistance": 0, "unlocked": true, "diamondsToUnlock": 0})";
    // Builds a valid locked entry; extra goes in just before the closing brace, so it can add one
    // more key.
    auto entry = [](const char* type, const char* extra) {
        return std::string(R"({"type": ")") + type +
               R"(", "cname": "M", "speed": 1, "attack": 1, "resistance": 1, "unlocked": false,
               "diamondsToUnlock": 5)" +
               extra + "}";
    };
    // Adds the five remaining characters in their fixed order, so a file differs from a valid one
    // only in its first two entries.
    auto file = [&](const std::string& first, const std::string& second) {
        std::string rest;
        for (const char* t : {"Mummy", "Vampire", "Werewolve", "Skeleton", "Frankenstein"})
            rest += "," + entry(t, "");
        return R"({"version": 1, "characters": [)" + first + "," + second + rest + "]}";
    };
    // Each text breaks one rule: a Mummy in the Zombie's place, an unknown key, a speed of 40, a
    // locked human, and an empty list. The replace call swaps exactly the 10 characters of
    // "speed": 1.
    struct Case {
        std::string text;
        const char* key;
    } cases[] = {
        {file(human, entry("Mummy", "")), "type"},
        {file(human, entry("Zombie", R"(, "colour": 3)")), "colour"},
        {file(human, entry("Zombie", "")
                         .replace(entry("Zombie", "").find("\"speed\": 1"), 10, "\"speed\": 40")),
         "speed"},
        {file(std::string(human).replace(human.find("true"), 4, "false"), entry("Zombie", "")),
         "unlocked"},
        {R"({"version": 1, "characters": []})", "characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            // Parse has to throw; the failure below it is reached only if the text was accepted.
            game::CharactersSettings::Parse(c.text, "characters.json");
            ADD_FAILURE() << "accepted";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find("characters.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.key), std::string::npos) << e.what();
        }
    }
}

// Speed, damage taken and damage dealt to a zombie, for every character, in a real run.
TEST(CharacterStats, AppliedAsTenthsToSpeedDamageTakenAndDealt) {
    const game::CharactersSettings s = game::CharactersSettings::Load(Shipped());
    // Filled by character 0 and used as the base for all the others, so the loop must start with
    // the human.
    float humanSpeed = 0;
    for (int c = 0; c < game::CharacterCount; ++c) {
        SCOPED_TRACE(c);
        const game::CharacterEntry& stats = s.characters[static_cast<size_t>(c)];
        // A fresh run for each character, as the stats are applied when the scene starts.
        GameRun run(c);
        game::PlayerBehaviour* p = run.player();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(game::SaveData::Instance()->Data().skin, c);
        if (c == 0)
            humanSpeed = p->Speed;
        // A speed stat of 2 gives 1.2 times the human's speed. For the human this compares the
        // speed with itself, so it holds only if his stat is 0.
        EXPECT_NEAR(p->Speed, humanSpeed * (1 + stats.speed / 10.0f), 1e-5f);

        const float before = p->health;
        p->TakeDamage({0, 0}, 10, game::WeaponTypes::ZombieAttack);
        // With a resistance of 3 a hit of 10 takes 7 health. No frame runs between the two
        // readings, so nothing else can change the health.
        EXPECT_NEAR(before - p->health, 10 * (1 - stats.resistance / 10.0f), 1e-4f);

        // Gives the spawner time to bring out a zombie; the player's damage is checked earlier,
        // before any zombie can reach him.
        run.h.Seconds(5);
        game::EnemyAI* z = run.LivingZombie();
        ASSERT_NE(z, nullptr);
        const float zh = z->Health();
        z->TakeDamage({0, 0}, 10, game::WeaponTypes::Pistol);
        // With an attack of 2 a hit of 10 takes 12 from the zombie.
        EXPECT_NEAR(zh - z->Health(), 10 * (1 + stats.attack / 10.0f), 1e-4f);
    }
}

TEST(SkinManager, RunDressesThePlayerAndOnlyMonstersBlink) {
    GameRun run(static_cast<int>(CharacterType::Werewolve));
    game::SkinManager* skins = game::SkinManager::Instance();
    ASSERT_NE(skins, nullptr);
    EXPECT_STREQ(run.skeleton().skinName(), "Hombre lobo");
    auto* blink = run.player()->GetComponent<game::EyeBlink>();
    ASSERT_NE(blink, nullptr);
    EXPECT_TRUE(blink->Blinking());

    // ChangeSkin changes the worn skin, the blinking and the saved choice together; the checks
    // below cover all three.
    skins->ChangeSkin(0);
    EXPECT_STREQ(run.skeleton().skinName(), "personaje inicial");
    EXPECT_FALSE(blink->Blinking());
    skins->ChangeSkin(static_cast<int>(CharacterType::Skeleton));
    EXPECT_TRUE(blink->Blinking());
    EXPECT_EQ(game::SaveData::Instance()->Data().skin, 5);
    // The weapon went back into the hands with the new skin.
    EXPECT_STRNE(run.Attachment("socaloArmaDerecha"), "");

    // A skin outside the table is the human's, never an index past it.
    skins->SetSkin(42);
    EXPECT_EQ(game::SaveData::Instance()->Data().skin, 0);
}

TEST(SkinManager, SpecialSkinsOfTheTransformedForms) {
    struct Case {
        CharacterType c;
        const char* skin;
    } cases[] = {
        {CharacterType::Vampire, "Drácula especial"},
        {CharacterType::Werewolve, "Hombre lobo especial"},
        {CharacterType::Skeleton, "Esqueleto especial"},
        {CharacterType::Zombie, "zombie"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        GameRun run(static_cast<int>(c.c));
        game::SkinManager::Instance()->SetSpecialSkin();
        // The zombie's row has no "especial" skin, so asking for one must leave it in "zombie".
        EXPECT_STREQ(run.skeleton().skinName(), c.skin);
        if (c.c == CharacterType::Vampire) {
            // The vampire's special skin must leave this slot empty.
            EXPECT_STREQ(run.Attachment("dedo"), "");
        }
        // SetSkin must lead back from the special form to the character's entry in the skins
        // table.
        game::SkinManager::Instance()->SetSkin(static_cast<int>(c.c));
        EXPECT_STREQ(run.skeleton().skinName(),
                     game::SkinManager::Instance()->skins[static_cast<size_t>(c.c)].c_str());
    }
}

TEST(SkinManager, MenuArrowsWrapAndTellWhetherTheCharacterIsUnlocked) {
    GameRun run(static_cast<int>(CharacterType::Frankenstein));
    game::SkinManager* skins = game::SkinManager::Instance();
    // A view into the save record, not a copy: the writes below change what the skin manager
    // reads.
    std::span<bool> unlocked = game::SaveData::Instance()->unlockedCharacters();
    ASSERT_EQ(unlocked.size(), 7u);
    unlocked[2] = true;
    unlocked[1] = false;
    nrbf::PlayerData& data = game::SaveData::Instance()->Data();

    // true steps forward and false back, wrapping between 6 and 0. The result tells whether the
    // new character is unlocked, but the choice is saved either way.
    EXPECT_TRUE(skins->ChangeFeaturedPlayer(true)); // Frankenstein -> Normal
    EXPECT_EQ(data.skin, 0);
    EXPECT_FALSE(skins->ChangeFeaturedPlayer(false)); // Normal -> locked Frankenstein (wraps)
    EXPECT_EQ(data.skin, 6);
    // Set by hand to step forward from the human again, this time onto the locked zombie.
    data.skin = 0;
    EXPECT_FALSE(skins->ChangeFeaturedPlayer(true)); // locked zombie, selected anyway
    EXPECT_EQ(data.skin, 1);
    EXPECT_TRUE(skins->ChangeFeaturedPlayer(true)); // the mummy, unlocked
    EXPECT_STREQ(run.skeleton().skinName(), "momia");
    // Puts the bandages into their slot, so that the next step has something to take off.
    run.skeleton().SetSlotsToSetupPose();
    EXPECT_STREQ(run.Attachment("vendas"), "vendas");
    // Leaving the mummy takes its bandages off before the next skin is worn.
    skins->ChangeFeaturedPlayer(true);
    EXPECT_STREQ(run.skeleton().skinName(), "Drácula");
    EXPECT_STREQ(run.Attachment("vendas"), "");
}

TEST(CharacterController, OneLivesAndAnswersFromTheRecord) {
    GameRun run(0);
    game::CharacterController* cc = game::CharacterController::Instance();
    ASSERT_NE(cc, nullptr);
    // The interface and the class must hand out the same object, since other code may ask through
    // either.
    EXPECT_EQ(game::ICharacterController::Instance(), cc);
    EXPECT_EQ(cc->TotalCharacters(), 7);
    game::SaveData::Instance()->unlockedCharacters()[3] = true;
    nrbf::PlayerData& data = game::SaveData::Instance()->Data();
    EXPECT_TRUE(cc->IsCharacterUnlocked(0));
    EXPECT_TRUE(cc->IsCharacterUnlocked(3));
    EXPECT_FALSE(cc->IsCharacterUnlocked(4));
    // An index past the table counts as locked instead of being read.
    EXPECT_FALSE(cc->IsCharacterUnlocked(99));
    // Writing the record is enough to change the selection; the controller reads it on each
    // question and keeps no copy.
    data.skin = 4;
    EXPECT_FALSE(cc->IsSelectedCharacterUnlocked());
    ASSERT_NE(cc->GetStats(3), nullptr);
    EXPECT_EQ(cc->GetStats(3)->type, CharacterType::Vampire);
    // The valid indices are 0 to 6, so 7 is the first one past the end and gives null.
    EXPECT_EQ(cc->GetStats(7), nullptr);

    game::CharacterStats copy;
    // A marker value: the copy takes over name and speed but must leave the price alone.
    copy.diamondsToUnlock = 9;
    copy.CharacterStatsConstruc(*cc->GetStats(3));
    EXPECT_EQ(copy.cname, cc->GetStats(3)->cname);
    EXPECT_EQ(copy.speed, cc->GetStats(3)->speed);
    EXPECT_EQ(copy.diamondsToUnlock, 9);

    // A second controller (a later scene's copy) removes itself; the first stays.
    engine::GameObject* again = run.h->CreateObject("CharacterController");
    again->AddComponent<game::CharacterController>();
    // The frame lets the second controller's removal take effect. Both objects share a name, so
    // the search below could find the copy if it had stayed.
    run.h.Frame();
    EXPECT_EQ(game::CharacterController::Instance(), cc);
    EXPECT_EQ(run.h->Find("CharacterController"), cc->gameObject());
}

TEST(SpriteSwaper, ShowsTheIndexedSpriteAndIgnoresOthers) {
    gmtest::Harness h;
    engine::GameObject* go = h->CreateObject("Button");
    auto* img = go->AddComponent<engine::ui::Image>();
    auto* sw = go->AddComponent<game::SpriteSwaper>();
    sw->Target = img;
    engine::Sprite a, b;
    // The numbers are only marks to tell the sprites apart, and are set before the sprites are
    // copied into values.
    a.texture = 1;
    b.texture = 2;
    sw->values = {a, b};
    sw->SwitchTo(1);
    EXPECT_EQ(img->sprite.texture, 2);
    // With two sprites, 2 is the first index past the end and -1 the last before the start; both
    // leave the shown sprite as it was.
    sw->SwitchTo(2);
    sw->SwitchTo(-1);
    EXPECT_EQ(img->sprite.texture, 2);
}

} // namespace
