/*
 * Turns the attacks' JSON into an AttacksSettings, checking each value against its allowed range
 * on the way. Load and Parse differ only in where the text comes from; both end in Read, which
 * goes through the file section by section. Limits on single numbers are passed to the getters,
 * while rules that span several values, such as matching array lengths, are checked by hand and
 * reported through Fail.
 */
#include "game/attacks/AttacksData.h"

#include "engine/Data.h"

namespace game {

namespace {

constexpr float kLong = 100000;

// Reads a per-level array; get converts one element and applies its range. The count is checked
// first, so an empty array or one with more than three entries is reported before any element is
// read.
template <class T, class Get>
std::vector<T> List(const engine::DataObject& o, std::string_view key, Get get) {
    engine::DataObject a = o.Array(key);
    if (a.Size() < 1 || a.Size() > 3)
        o.Fail(key, "one to three levels");
    std::vector<T> out;
    for (size_t i = 0; i < a.Size(); ++i)
        out.push_back(get(a.At(i)));
    return out;
}

AttacksSettings Read(const engine::DataFile& file) {
    engine::DataObject root = file.Root();
    AttacksSettings s;

    engine::DataObject air = root.Object("airstrike");
    s.AirstrikeLevel = List<int>(air, "AirstrikeLevel",
                                 [](const engine::DataObject& v) { return v.AsInt(1, 100000); });
    // Starts at the second entry and compares it with the one before. Equal values fail too: 10,
    // 20, 20 is rejected at the third entry.
    for (size_t i = 1; i < s.AirstrikeLevel.size(); ++i)
        if (s.AirstrikeLevel[i] <= s.AirstrikeLevel[i - 1])
            air.Fail("AirstrikeLevel", "ascending combo thresholds");
    s.AirstrikeRange = List<float>(
        air, "AirstrikeRange", [](const engine::DataObject& v) { return v.AsFloat(0.1f, 100); });
    s.AirstrikeDamage = List<float>(
        air, "AirstrikeDamage", [](const engine::DataObject& v) { return v.AsFloat(0, 100000); });
    // The three arrays are matched by index, so a level without its own range or damage must not
    // get through.
    if (s.AirstrikeRange.size() != s.AirstrikeLevel.size())
        air.Fail("AirstrikeRange", "one range per entry of AirstrikeLevel");
    if (s.AirstrikeDamage.size() != s.AirstrikeLevel.size())
        air.Fail("AirstrikeDamage", "one damage per entry of AirstrikeLevel");
    s.RainDuration = air.Float("RainDuration", 0.1f, 600);
    s.AudioPitch = air.Float("AudioPitch", 0.1f, 4);
    // Finish closes a section after its last read, which is when leftover keys can be told apart;
    // a new key has to be read above it.
    air.Finish();

    engine::DataObject rain = root.Object("rain");
    s.AttackFrequency = rain.Float("AttackFrequency", 0.02f, 60);
    s.rainAreaHeight = rain.Float("areaHeight", 0.1f, 50);
    rain.Finish();

    engine::DataObject special = root.Object("specialAttack");
    s.buyDelay = special.Float("buyDelay", 0, 3600);
    s.rewardedPlacement = special.String("rewardedPlacement");
    if (s.rewardedPlacement.empty())
        special.Fail("rewardedPlacement", "a placement id");
    special.Finish();

    engine::DataObject z = root.Object("zombie");
    s.ZombiesJrDuration = z.Float("ZombiesJrDuration", 0.1f, kLong);
    s.damage = z.Float("damage", 0, 100000);
    s.atkSpeed = z.Float("atkSpeed", 0.02f, 60);
    s.HP = z.Int("HP", 1, 1000000);
    s.minionScale = z.Float("minionScale", 0.05f, 2);
    s.minionSpeed = z.Float("minionSpeed", 0.05f, 20);
    z.Finish();

    engine::DataObject m = root.Object("mummy");
    s.sandStormFallingDamage = m.Float("sandStormFallingDamage", 0, 100000);
    s.sandStormDuration = m.Float("sandStormDuration", 0.1f, kLong);
    s.sandStormKnockUpPhysicForce = m.Float("sandStormKnockUpPhysicForce", 0, 10000);
    s.stormSize = m.Vec2("stormSize");
    // Vec2 takes no limits, so the range is checked here: both sides must be above 0, and exactly
    // 20 is still allowed.
    if (s.stormSize.x <= 0 || s.stormSize.y <= 0 || s.stormSize.x > 20 || s.stormSize.y > 20)
        m.Fail("stormSize", "a width and a height from 0 to 20");
    m.Finish();

    engine::DataObject v = root.Object("vampire");
    s.draculTransformationDuration = v.Float("draculTransformationDuration", 0.1f, kLong);
    s.transformedDraculaDamage = v.Float("transformedDraculaDamage", 0, 100000);
    engine::DataObject rot = v.Array("rotationSpeed");
    // The target is a fixed array of four and the loop below runs over its size, so a shorter list
    // would be read past its end.
    if (rot.Size() != s.rotationSpeed.size())
        v.Fail("rotationSpeed", "one circling speed per bat (4)");
    // Negative speeds are allowed and make a bat circle the other way.
    for (size_t i = 0; i < s.rotationSpeed.size(); ++i)
        s.rotationSpeed[i] = rot.At(i).AsFloat(-3600, 3600);
    s.velocityOfBats = v.Float("velocityOfBats", 0.1f, 100);
    s.batDamage = v.Float("batDamage", 0, 100000);
    s.rotatingRadius = v.Float("rotatingRadius", 0.1f, 20);
    s.timeToDisable = v.Float("timeToDisable", 0.1f, kLong);
    v.Finish();

    engine::DataObject w = root.Object("werewolf");
    s.transformedWereWolveDamage = w.Float("transformedWereWolveDamage", 0, 100000);
    s.attackSpeed = w.Float("attackSpeed", 0.02f, 60);
    s.WolveTransformationDuration = w.Float("WolveTransformationDuration", 0.1f, kLong);
    w.Finish();

    engine::DataObject sk = root.Object("skeleton");
    s.SkeletonTransformationDuration = sk.Float("SkeletonTransformationDuration", 0.1f, kLong);
    sk.Finish();

    engine::DataObject f = root.Object("frankenstein");
    s.cloudDruation = f.Float("cloudDruation", 0.1f, kLong);
    s.cloudDamage = f.Float("cloudDamage", 0, 100000);
    s.cloudSpeed = f.Float("speed", 0.1f, 100);
    // This is a height in the scene, not a distance above the street, so it may be negative.
    s.cloudAltitude = f.Float("altitude", -20, 20);
    s.delayToResetTarget = f.Float("delayToResetTarget", 0.02f, 60);
    f.Finish();

    root.Finish();
    return s;
}

} // namespace

AttacksSettings AttacksSettings::Load(const std::filesystem::path& path) {
    return Read(engine::DataFile::Load(path));
}

// displayName takes the place of the file name in error messages, as there is no path to report.
AttacksSettings AttacksSettings::Parse(std::string_view text, std::string displayName) {
    return Read(engine::DataFile::Parse(text, std::move(displayName)));
}

} // namespace game
