/*
 * Turns the two files of designer values into plain structs, EnemiesData and SpawnerData. Load and
 * Parse differ only in where the text comes from; both hand a DataFile to one reader, ReadEnemies
 * or ReadSpawner, which pulls out the keys with their allowed ranges and then calls Finish on the
 * object. Finish has to follow the last read, since a key not yet asked for would count as
 * unknown. Later code leans on what the readers accept: Curve01::Evaluate, for one, needs the
 * sorted keys that ReadSpawner insists on.
 */
#include "game/zombies/EnemyData.h"

#include "engine/Data.h"

#include <cmath>

namespace game {

namespace {

// The position of a name is the numeric EnemyTypes value of its kind, because ReadEnemies casts
// the index to EnemyTypes. Reordering this list would load one kind's values into another's slot.
constexpr std::array<const char*, PooledEnemyKinds> KindNames = {"Basic", "Fast", "Big", "Ultra"};

// With allowEmpty false an empty array fails, so the later draw of one skin per zombie has
// something to pick from.
std::vector<std::string> Strings(const engine::DataObject& arr, bool allowEmpty) {
    std::vector<std::string> out;
    for (size_t i = 0; i < arr.Size(); ++i)
        out.push_back(arr.At(i).AsString());
    if (!allowEmpty && out.empty())
        arr.Fail("", "at least one name");
    return out;
}

// Both checks come before stoul, which would throw where it finds no digits and stop quietly at
// the first bad one. On false, out is left untouched. For example "#ff8000" hands 0xff8000 to
// FromRGB.
bool ParseHexColor(const std::string& s, engine::Color& out) {
    if (s.size() != 7 || s[0] != '#' ||
        s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
        return false;
    out = engine::Color::FromRGB(static_cast<uint32_t>(std::stoul(s.substr(1), nullptr, 16)));
    return true;
}

EnemyKindData ReadKind(const engine::DataObject& o, EnemyTypes type) {
    EnemyKindData k;
    k.type = type;
    k.StartingHealth = o.Float("StartingHealth", 1, 100000);
    k.StartingHealthVariation = o.Float("StartingHealthVariation", 0, 0.9f);
    k.SpeedBase = o.Float("SpeedBase", 0.01f, 20);
    k.SpeedVariation = o.Float("SpeedVariation", 0, 0.9f);
    k.DamageProvoked = o.Float("DamageProvoked", 0, 10000);
    k.RepeatDamageTime = o.Float("RepeatDamageTime", 0.05f, 60);
    k.ExperienceDrop = o.Int("ExperienceDrop", 0, 100000);
    k.amountOfBrainsToDrop = o.Int("amountOfBrainsToDrop", 0, 100);
    k.bossEnemy = o.Bool("bossEnemy");
    k.SpecialZombieProbability = o.Float("SpecialZombieProbability", 0, 1);
    k.SpecialZombieHealth = o.Float("SpecialZombieHealth", 0, 100000);
    k.SpecialZombieDamage = o.Float("SpecialZombieDamage", 0, 10000);
    k.SpecialZombieExperienceDrop = o.Int("SpecialZombieExperienceDrop", 0, 100000);
    k.fallingDamage = o.Float("fallingDamage", 0, 100000);
    // The whole block may be left out, and so may each name in it; either way the string stays
    // empty.
    if (o.Has("animations")) {
        engine::DataObject a = o.Object("animations");
        k.WalkingAnimation = a.String("WalkingAnimation", "");
        k.DeathAnimation = a.String("DeathAnimation", "");
        k.AttackAnimation = a.String("AttackAnimation", "");
        k.HurtAnimation = a.String("HurtAnimation", "");
        k.IdleAnimation = a.String("IdleAnimation", "");
        a.Finish();
    }
    k.skeleton = o.String("skeleton");
    if (k.skeleton.empty())
        o.Fail("skeleton", "a skeleton name");
    k.skins = Strings(o.Array("skins"), false);
    k.specialSkin = o.String("specialSkin", "");
    k.specialScale = o.Float("specialScale", 0.1f, 5, 1);
    k.bodyScale = o.Float("bodyScale", 0.05f, 50);
    k.colliderSize = o.Vec2("colliderSize");
    k.feetSize = o.Vec2("feetSize");
    // The comparison is negated so that a NaN fails too. The limits themselves are refused. If
    // both sizes are equal and bad, the loop fails on the collider first, so the reported name is
    // still right.
    for (engine::Vector2 v : {k.colliderSize, k.feetSize})
        if (!(v.x > 0.01f && v.y > 0.01f && v.x < 50 && v.y < 50))
            o.Fail(v == k.colliderSize ? "colliderSize" : "feetSize",
                   "a size [w, h] with both in 0.01..50");
    engine::DataObject tints = o.Array("tints");
    for (size_t i = 0; i < tints.Size(); ++i) {
        engine::DataObject t = tints.At(i);
        engine::Color c;
        // IsString is tested first, so AsString runs only on a string and other values get this
        // message.
        if (!t.IsString() || !ParseHexColor(t.AsString(), c))
            tints.Fail("", "colour strings \"#rrggbb\"");
        k.tints.push_back(c);
    }
    // An empty list means untinted: white is put in so that one tint can be drawn for each zombie
    // without a special case.
    if (k.tints.empty())
        k.tints.push_back(engine::Color::white());
    k.hpBarHeight = o.Float("hpBarHeight", 0, 50, 0);
    k.hpBarWidth = o.Float("hpBarWidth", 0, 50, 0);
    engine::DataObject s = o.Object("sounds");
    k.DieSound = s.String("DieSound", "");
    k.GotHitSound = s.String("GotHitSound", "");
    k.Attacking = s.String("Attacking", "");
    k.Attacking2 = s.String("Attacking2", "");
    k.Walking = s.String("Walking", "");
    k.Walking2 = s.String("Walking2", "");
    s.Finish();
    o.Finish();
    return k;
}

EnemiesData ReadEnemies(const engine::DataFile& file) {
    engine::DataObject root = file.Root();
    EnemiesData d;
    d.DiamondsToDropEnemyUltra = root.Int("DiamondsToDropEnemyUltra", 0, 1000);
    engine::DataObject kinds = root.Object("kinds");
    for (int i = 0; i < PooledEnemyKinds; ++i)
        d.kinds[static_cast<size_t>(i)] =
            ReadKind(kinds.Object(KindNames[static_cast<size_t>(i)]), static_cast<EnemyTypes>(i));
    kinds.Finish();
    root.Finish();
    return d;
}

// The size is checked before an element is read, so At stays within the array and a surplus number
// is refused instead of being ignored.
template <size_t N>
std::array<float, N> Floats(const engine::DataObject& o, std::string_view key, float lo, float hi) {
    engine::DataObject a = o.Array(key);
    if (a.Size() != N)
        o.Fail(key, "an array of 4 numbers");
    std::array<float, N> out{};
    for (size_t i = 0; i < N; ++i)
        out[i] = a.At(i).AsFloat(lo, hi);
    return out;
}

SpawnerData ReadSpawner(const engine::DataFile& file) {
    engine::DataObject root = file.Root();
    SpawnerData d;
    engine::DataObject pools = root.Array("MaxEnemyPoolSize");
    if (pools.Size() != PooledEnemyKinds)
        root.Fail("MaxEnemyPoolSize", "an array of 4 pool sizes (Basic, Fast, Big, Ultra)");
    // A pool that starts empty never grows (doubling 0 stays 0), so each must be at least 1.
    for (size_t i = 0; i < PooledEnemyKinds; ++i)
        d.MaxEnemyPoolSize[i] = pools.At(i).AsInt(1, 1000);
    // Each share is checked on its own, not their sum. SpawnByRoll adds up the first three, so a
    // sum of 0.9 leaves about a tenth of the attempts without a zombie.
    d.chance = Floats<PooledEnemyKinds>(root, "chance", 0, 1);
    d.chanceHorde = Floats<PooledEnemyKinds>(root, "chanceHorde", 0, 1);
    d.normalTimeDuration = root.Float("normalTimeDuration", 0, 3600);
    d.hordeTimeDuration = root.Float("hordeTimeDuration", 0, 3600);
    d.bossFightTimeDuration = root.Float("bossFightTimeDuration", 0, 3600);
    d.quietTime = root.Float("quietTime", 0, 3600);
    d.SpawnDelay = root.Float("SpawnDelay", 0, 600);
    d.SpawnDelayInHorde = root.Float("SpawnDelayInHorde", 0, 600);
    // Kept below 100 so that the cut made in each quiet phase does not bring a delay straight to
    // zero: at 99 a delay of 5 s becomes 0.05 s.
    d.percentSpawnIncreased = root.Float("percentSpawnIncreased", 0, 99);
    d.SpawnFatSinceLevel = root.Float("SpawnFatSinceLevel", 0, 1000);
    engine::DataObject curve = root.Array("DifficultyInStory");
    if (curve.Size() < 1)
        root.Fail("DifficultyInStory", "at least one key [progress, difficulty]");
    for (size_t i = 0; i < curve.Size(); ++i) {
        engine::DataObject key = curve.At(i);
        if (!key.IsArray() || key.Size() != 2)
            curve.Fail("", "keys [progress, difficulty]");
        engine::Vector2 k{key.At(0).AsFloat(0, 1), key.At(1).AsFloat(0, 1)};
        // Progress must rise strictly. Two keys at the same x could make Evaluate divide by zero,
        // and a falling x would break its search for the segment.
        if (!d.DifficultyInStory.keys.empty() && k.x <= d.DifficultyInStory.keys.back().x)
            curve.Fail("", "keys in increasing progress");
        d.DifficultyInStory.keys.push_back(k);
    }
    // Min is the delay at difficulty 0 and Max the delay at difficulty 1. Neither has to be the
    // smaller, since EnemySpawn::initialize just interpolates between them.
    d.StorySpawnMin = root.Float("StorySpawnMin", 0, 600);
    d.StorySpawnMax = root.Float("StorySpawnMax", 0, 600);
    d.StorySpawnHordeMin = root.Float("StorySpawnHordeMin", 0, 600);
    d.StorySpawnHordeMax = root.Float("StorySpawnHordeMax", 0, 600);
    d.DefaultEnemyY = root.Float("DefaultEnemyY", -100, 100);
    d.hordeMessage = root.String("hordeMessage");
    d.quietMessage = root.String("quietMessage");
    d.SpawnPositionA = root.Vec2("SpawnPositionA");
    d.SpawnPositionB = root.Vec2("SpawnPositionB");
    d.testSpawnInterval = root.Float("testSpawnInterval", 0.05f, 600);
    root.Finish();
    return d;
}

} // namespace

// A Special has no entry of its own and gets Basic's values. A number outside the table gets them
// too, which keeps the index in range. The reference is valid only as long as this object.
const EnemyKindData& EnemiesData::Of(EnemyTypes t) const {
    int i = static_cast<int>(t);
    if (t == EnemyTypes::Special || i < 0 || i >= PooledEnemyKinds)
        i = 0;
    return kinds[static_cast<size_t>(i)];
}

EnemiesData EnemiesData::Load(const std::filesystem::path& path) {
    return ReadEnemies(engine::DataFile::Load(path));
}
EnemiesData EnemiesData::Parse(std::string_view text, std::string displayName) {
    return ReadEnemies(engine::DataFile::Parse(text, std::move(displayName)));
}

SpawnerData SpawnerData::Load(const std::filesystem::path& path) {
    return ReadSpawner(engine::DataFile::Load(path));
}
SpawnerData SpawnerData::Parse(std::string_view text, std::string displayName) {
    return ReadSpawner(engine::DataFile::Parse(text, std::move(displayName)));
}

// With keys (0, 0.2), (0.5, 0.6) and (1, 1), t = 0.25 falls in the first segment and gives 0.2 +
// 0.4 * 0.25 / 0.5 = 0.4. No keys at all give 0.
float Curve01::Evaluate(float t) const {
    if (keys.empty())
        return 0;
    if (t <= keys.front().x)
        return keys.front().y;
    if (t >= keys.back().x)
        return keys.back().y;
    // The first key at or past t closes the segment. The returns above have dealt with t at or
    // before the first key, so keys[i - 1] lies to its left.
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].x) {
            const engine::Vector2 a = keys[i - 1], b = keys[i];
            return a.y + (b.y - a.y) * (t - a.x) / (b.x - a.x);
        }
    // Reached only when t is NaN, for which the comparisons above are all false.
    return keys.back().y;
}

} // namespace game
