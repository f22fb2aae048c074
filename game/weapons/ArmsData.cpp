/*
 * Reads the player and weapon data files into one ArmsDesign, checking ranges, names and
 * references on the way so that bad data stops the load. Load is the entry for the running game:
 * it fetches the physics layers and the clip library, calls Parse and caches the result per assets
 * folder. Parse first gathers the sounds defined in both files, because the player, weapon and
 * projectile parsers resolve sound names to clips as they go. The name tables tie text to enum
 * values by position, so their order is part of the data format. A last pass checks that weapons
 * firing projectiles have one to fire.
 */
#include "game/weapons/ArmsData.h"

#include "engine/Data.h"
#include "engine/audio/Synth.h"
#include "engine/physics/PhysicsSettings.h"
#include "game/sound/ClipLibrary.h"

#include <map>
#include <mutex>

namespace game {

namespace {

using engine::DataObject;

// The position is the WeaponTypes value and also the index into ArmsDesign's weapons, so the order
// must follow the enum. The same strings are the keys under "weapons" in the data.
constexpr std::array<std::string_view, WeaponCount> kWeaponNames = {
    "Shotgun", "Pistol", "DoublePistol",   "Uzi",     "Water",        "Desintegrator", "Spray",
    "Rifle",   "Sniper", "RocketLauncher", "Grenade", "SpecialWeapon"};
// The first twelve repeat kWeaponNames in the same order, so an index from either table casts to
// the same WeaponTypes value. The rest are damage sources that are not weapons a player can
// select.
constexpr std::array<std::string_view, 22> kSourceNames = {"Shotgun",
                                                           "Pistol",
                                                           "DoublePistol",
                                                           "Uzi",
                                                           "Water",
                                                           "Desintegrator",
                                                           "Spray",
                                                           "Rifle",
                                                           "Sniper",
                                                           "RocketLauncher",
                                                           "Grenade",
                                                           "SpecialWeapon",
                                                           "WerewolveTransformed",
                                                           "SkeletonTransformed",
                                                           "VampireTransformed",
                                                           "SandStorm",
                                                           "UltraZombieChain",
                                                           "ZombieAttack",
                                                           "ZombiffMob",
                                                           "AcidRain",
                                                           "SpaceShip",
                                                           "GameGod"};
// The position is the ProjectileType value. Entry 0, None, has no design of its own, so Parse
// starts reading at 1.
constexpr std::array<std::string_view, 6> kProjectileNames = {"None",   "Bubble",    "Grenade",
                                                              "Rocket", "Invisible", "Special"};
// The order fixes where the special projectiles are stored: Parse puts entry c in slot 6 + c.
constexpr std::array<std::string_view, CharacterCount> kCharacterNames = {
    "Normal", "Zombie", "Mummy", "Vampire", "Werewolve", "Skeleton", "Frankenstein"};

// Returns the position of the text in names, matching exactly and with case, for the caller to
// cast to its enum. There is no return after Fail, so Fail must not come back.
template <size_t N>
int Pick(const DataObject& o, std::string_view key, const std::array<std::string_view, N>& names) {
    const std::string text = o.String(key);
    for (size_t i = 0; i < N; ++i)
        if (names[i] == text)
            return static_cast<int>(i);
    // Lists the allowed names in the error, so a typing mistake can be corrected from the message
    // alone.
    std::string expected = "expected one of";
    for (size_t i = 0; i < N; ++i)
        expected += (i ? ", " : " ") + std::string(names[i]);
    o.Fail(key, expected + "; got \"" + text + "\"");
}

// Resolves sound names for the parsers, looking first at sounds defined in the data files and then
// in the library. It holds the library by reference, so the lookup must outlive it.
class Sounds {
public:
    explicit Sounds(const ArmsData::ClipLookup& library) : library_(library) {}
    // Called once per file on the same object, so the names of both files share one bank. The
    // "sounds" section is optional.
    void AddFrom(const DataObject& root) {
        if (!root.Has("sounds"))
            return;
        DataObject sounds = root.Object("sounds");
        for (const std::string& key : sounds.Keys()) {
            // Catches a name defined in both the player and the weapons file; without it the
            // winner would depend on the order of loading.
            if (bank_.Find(key))
                sounds.Fail(key, "a sound of this name is already defined");
            // The key is handed to the recipe as the clip's name, and that is the name Find later
            // searches for.
            bank_.Add(engine::Synthesize(engine::ParseSoundRecipe(sounds.Object(key), key)));
        }
        sounds.Finish();
    }
    // The bank comes first, so a data file can replace a library sound of the same name. The
    // lookup may be empty, and then an unknown name gives null.
    engine::ClipRef Find(const std::string& name) const {
        if (engine::ClipRef c = bank_.Find(name))
            return c;
        return library_ ? library_(name) : nullptr;
    }
    // Turns a null from Find into a load error that names the key, so the design never holds a
    // missing clip for it.
    engine::ClipRef Clip(const DataObject& o, std::string_view key) const {
        const std::string name = o.String(key);
        engine::ClipRef c = Find(name);
        if (!c)
            o.Fail(key, "unknown sound \"" + name +
                            "\" (neither in sounds.json nor in the \"sounds\" of this file)");
        return c;
    }
    // Same rule as Clip for a list of exactly three: one unknown name fails the whole list.
    std::array<engine::ClipRef, 3> Clips3(const DataObject& o, std::string_view key) const {
        DataObject a = o.Array(key);
        if (a.Size() != 3)
            o.Fail(key, "expected an array of 3 sound names");
        std::array<engine::ClipRef, 3> out;
        for (size_t i = 0; i < 3; ++i) {
            const std::string name = a.At(i).AsString();
            out[i] = Find(name);
            if (!out[i])
                o.Fail(key, "unknown sound \"" + name + "\"");
        }
        return out;
    }

private:
    engine::SoundBank bank_;
    const ArmsData::ClipLookup& library_;
};

// Combines layer names into a bit mask: layers 3 and 5 give 8 | 32 = 40. Naming a layer twice
// changes nothing. An empty array gives 0, which matches no layer, unless allowEmpty is false.
uint32_t Mask(const DataObject& o, std::string_view key, const engine::PhysicsSettings& layers,
              bool allowEmpty = true) {
    DataObject a = o.Array(key);
    if (!allowEmpty && a.Size() == 0)
        o.Fail(key, "expected at least one physics layer");
    uint32_t mask = 0;
    for (size_t i = 0; i < a.Size(); ++i) {
        const std::string name = a.At(i).AsString();
        const int layer = layers.NameToLayer(name);
        if (layer < 0)
            o.Fail(key, "unknown physics layer \"" + name + "\"");
        // The mask has 32 bits, so layer numbers must stay below 32.
        mask |= 1u << layer;
    }
    return mask;
}

engine::Vector3 Vec3(const DataObject& o, std::string_view key) {
    DataObject a = o.Array(key);
    if (a.Size() != 3)
        o.Fail(key, "expected [x, y, z]");
    return {a.At(0).AsFloat(-100, 100), a.At(1).AsFloat(-100, 100), a.At(2).AsFloat(-100, 100)};
}

engine::Vector2 SmallVec2(const DataObject& o, std::string_view key, float lo, float hi) {
    const engine::Vector2 v = o.Vec2(key);
    // Written as the negation of "inside the range" so that NaN, for which comparisons are false,
    // is rejected as well.
    if (!(v.x >= lo && v.x <= hi && v.y >= lo && v.y <= hi))
        o.Fail(key, "expected numbers in [" + std::to_string(lo) + ", " + std::to_string(hi) + "]");
    return v;
}

// The list's order must follow the MuzzleStyle values, as the position is cast straight to the
// enum: "blast" becomes value 2.
MuzzleStyle Style(const DataObject& o, std::string_view key) {
    static constexpr std::array<std::string_view, 8> names = {"none", "flash",  "blast", "spray",
                                                              "ray",  "rocket", "puff",  "toss"};
    return static_cast<MuzzleStyle>(Pick(o, key, names));
}

// Reads one weapon. Several base values must be read before their max partner, because they serve
// as its limit.
WeaponDesign ParseWeapon(const DataObject& w, const Sounds& sounds,
                         const engine::PhysicsSettings& layers) {
    WeaponDesign d;
    d.automatic = w.Bool("automatic");
    d.spawnsCasings = w.Bool("spawnsCasings");
    d.levelToUnlock = w.Int("levelToUnlock", 0, 1000);
    d.brainCost = w.Int("brainCost", 0, 1000000);
    d.DiamondsToUnlock = w.Int("DiamondsToUnlock", 0, 1000000);
    d.maxlevel = w.Int("maxlevel", 1, 100);
    d.maxPenetration = w.Int("maxPenetration", 1, 64);
    d.damageBase = w.Float("damageBase", 0, 100000);
    // The base is the lower limit, so upgrades can't weaken a weapon: with damageBase 20, a
    // damageMax of 15 is refused. Range and ammo work the same way.
    d.damageMax = w.Float("damageMax", d.damageBase, 100000);
    d.rangeBase = w.Float("rangeBase", 0, 1000);
    d.rangeMax = w.Float("rangeMax", d.rangeBase, 1000);
    // Seconds between shots: the best (smallest) may not be slower than the base. The firing
    // animation is stretched to one shot interval, so intervals stay above a frame.
    d.rateOfFireBase = w.Float("rateOfFireBase", 0.02f, 60);
    // Here the base is the upper limit, since a smaller interval is better: with a base of 0.5 the
    // value must lie between 0.02 and 0.5.
    d.rateOfFireMax = w.Float("rateOfFireMax", 0.02f, d.rateOfFireBase);
    // The spray never spends ammunition, but zero blocks the fire button.
    d.ammoBase = w.Float("ammoBase", 1, 100000);
    d.ammoMax = w.Float("ammoMax", d.ammoBase, 100000);
    d.RaycastBased = w.Bool("RaycastBased");
    d.projectileType = static_cast<ProjectileType>(Pick(w, "ProjectileType", kProjectileNames));
    // None is accepted only for raycast weapons, as others would have nothing to launch.
    if (!d.RaycastBased && d.projectileType == ProjectileType::None)
        w.Fail("ProjectileType", "a weapon that is not RaycastBased needs a projectile kind");
    // The false makes an empty list an error: a weapon with a mask of 0 could hit nothing.
    d.EnemyLayerMask = Mask(w, "EnemyLayerMask", layers, false);
    d.FireSound1 = sounds.Clip(w, "FireSound1");
    d.FireSound2 = sounds.Clip(w, "FireSound2");
    d.Volume = w.Float("Volume", 0, 1, 1);
    d.plusCassingRightOffset = w.Float("plusCassingRightOffset", -10, 10);
    d.cassingLaunchPoint = Vec3(w, "cassingLaunchPoint");
    d.muzzleRight = SmallVec2(w, "muzzle", -5, 5);
    // Without a left muzzle both sides use the right one's position.
    d.muzzleLeft = w.Has("muzzleLeft") ? SmallVec2(w, "muzzleLeft", -5, 5) : d.muzzleRight;
    d.shootAnimation = Style(w, "shootAnimation");
    d.shootAnimationScale = w.Float("shootAnimationScale", 0.05f, 20, 1);
    w.Finish();
    return d;
}

// The type comes from the caller, which knows it from the key being read, and not from the object
// itself.
ProjectileDesign ParseProjectile(const DataObject& p, ProjectileType type, const Sounds& sounds,
                                 const engine::PhysicsSettings& layers) {
    ProjectileDesign d;
    // Marks the slot as filled; the final check in Parse relies on it.
    d.present = true;
    d.Type = type;
    // Uses the longer table, so a projectile can be credited to a source that is no selectable
    // weapon.
    d.WeaponType = static_cast<WeaponTypes>(Pick(p, "WeaponType", kSourceNames));
    // Unlike a weapon's EnemyLayerMask, this list may be empty.
    d.Targets = Mask(p, "Targets", layers);
    d.speed = p.Float("speed", 0, 500);
    d.forceBased = p.Bool("forceBased");
    d.force = SmallVec2(p, "force", -100000, 100000);
    d.RaycastBased = p.Bool("RaycastBased");
    d.ExplosionRange = p.Float("ExplosionRange", 0, 100);
    d.ExplosionY = p.Float("ExplosionY", -100, 100);
    d.DurationAfterImpact = p.Float("DurationAfterImpact", 0, 10);
    d.Life = p.Bool("Life");
    d.LifeDuration = p.Float("LifeDuration", 0, 60);
    d.rotationSpeed = p.Float("rotationSpeed", -10000, 10000);
    d.explosionSound = sounds.Clip(p, "explosionSound");
    d.radius = p.Float("radius", 0.01f, 5);
    d.gravityScale = p.Float("gravityScale", -10, 10);
    d.mass = p.Float("mass", 0.001f, 1000);
    // Taken as it stands, without a check against known looks.
    d.look = p.String("look");
    p.Finish();
    return d;
}

std::array<std::string, 3> Strings3(const DataObject& o, std::string_view key) {
    DataObject a = o.Array(key);
    if (a.Size() != 3)
        o.Fail(key, "expected an array of 3 names");
    return {a.At(0).AsString(), a.At(1).AsString(), a.At(2).AsString()};
}

// Leaves closing r to Parse; only the nested objects opened here are finished here.
PlayerDesign ParsePlayer(const DataObject& r, const Sounds& sounds) {
    PlayerDesign d;
    d.Speed = r.Float("Speed", 0, 100);
    d.MaxHealth = r.Float("MaxHealth", 1, 1000000);
    // MaxHealth has to be read first, as it caps this value and NearDeathValue: with 100, a health
    // of 120 is an error.
    d.health = r.Float("health", 1, d.MaxHealth);
    d.NearDeathValue = r.Float("NearDeathValue", 0, d.MaxHealth);
    // Uses the short table, so sources such as "SandStorm" are refused as a starting weapon.
    d.DefaultWeapon = static_cast<WeaponTypes>(Pick(r, "DefaultWeapon", kWeaponNames));
    d.isDummyPlayer = r.Bool("isDummyPlayer");
    d.DieSound = sounds.Clip(r, "DieSound");
    d.GrabPickupSound = sounds.Clip(r, "GrabPickupSound");
    d.ReloadSound = sounds.Clip(r, "ReloadSound");
    d.rewardedContinuePlacement = r.String("rewardedContinuePlacement");
    d.scale = r.Float("scale", 0.05f, 20);
    d.MaxProjectilePerType = r.Int("MaxProjectilePerType", 1, 256);

    DataObject body = r.Object("body");
    d.bodySize = SmallVec2(body, "size", 0.01f, 50);
    d.bodyOffset = SmallVec2(body, "offset", -50, 50);
    body.Finish();
    DataObject reach = r.Object("reach");
    d.reachSize = SmallVec2(reach, "size", 0.01f, 50);
    d.reachOffset = SmallVec2(reach, "offset", -50, 50);
    reach.Finish();

    DataObject eye = r.Object("EyeBlink");
    d.eyeBlink.LeftAttachment = Strings3(eye, "LeftAttachment");
    d.eyeBlink.RightAttachment = Strings3(eye, "RightAttachment");
    DataObject fd = eye.Array("FrameDuration");
    // The length is checked before the loop so that a short or long list gives a clear message.
    if (fd.Size() != 3)
        eye.Fail("FrameDuration", "expected an array of 3 durations");
    for (size_t i = 0; i < 3; ++i)
        d.eyeBlink.FrameDuration[i] = fd.At(i).AsFloat(0, 60);
    d.eyeBlink.Delay = eye.Float("Delay", 0, 60);
    eye.Finish();

    DataObject spray = r.Object("spray");
    d.spraySize = SmallVec2(spray, "size", 0.01f, 50);
    d.sprayX = spray.Float("x", -50, 50);
    d.sprayY = spray.Float("y", -50, 50);
    spray.Finish();

    DataObject c = r.Object("casings");
    d.casing.MaxCasings = c.Int("MaxCasings", 1, 4096);
    d.casing.Ejectforce = c.Float("Ejectforce", 0, 100000);
    d.casing.offsetX = c.Float("offsetX", -10, 10);
    d.casing.offsetY = c.Float("offsetY", -10, 10);
    d.casing.mass = c.Float("mass", 0.001f, 1000);
    d.casing.bounciness = c.Float("bounciness", 0, 1);
    d.casing.size = SmallVec2(c, "size", 0.005f, 5);
    d.casing.casingPistolSound = sounds.Clips3(c, "casingPistolSound");
    d.casing.casingShotgunSound = sounds.Clips3(c, "casingShotgunSound");
    c.Finish();
    return d;
}

} // namespace

// Matches exactly against the twelve weapons. On failure it returns false and leaves out
// untouched, so a caller can set a default beforehand.
bool ArmsData::ParseWeaponType(std::string_view text, WeaponTypes& out) {
    for (size_t i = 0; i < kWeaponNames.size(); ++i)
        if (kWeaponNames[i] == text) {
            out = static_cast<WeaponTypes>(i);
            return true;
        }
    return false;
}

// Covers the other sources too, so not every name it returns can be read back by ParseWeaponType.
// A value outside the table gives an empty view; a negative one becomes a huge size_t and is
// caught by the same test. The views point to static text and stay valid.
std::string_view ArmsData::WeaponTypeName(WeaponTypes type) {
    const auto i = static_cast<size_t>(type);
    return i < kSourceNames.size() ? kSourceNames[i] : std::string_view{};
}

std::shared_ptr<const ArmsDesign> ArmsData::Parse(const engine::DataFile& player,
                                                  const engine::DataFile& weapons,
                                                  const engine::PhysicsSettings& layers,
                                                  const ClipLookup& library) {
    auto design = std::make_shared<ArmsDesign>();
    DataObject proot = player.Root();
    DataObject wroot = weapons.Root();
    Sounds sounds(library);
    // Both files' sounds are gathered before anything is parsed, so the player can use a sound
    // defined in the weapons file and the other way round.
    sounds.AddFrom(proot);
    sounds.AddFrom(wroot);

    design->player = ParsePlayer(proot, sounds);
    proot.Finish();

    design->ExplosionPoolSize = wroot.Int("ExplosionPoolSize", 0, 256);
    design->explosionScale = wroot.Float("explosionScale", 0.05f, 20);
    design->explosionSound = sounds.Clip(wroot, "explosionSound");
    DataObject list = wroot.Object("weapons");
    // Goes by the table and not by the file's keys, so the order of entries in the file does not
    // matter.
    for (size_t i = 0; i < kWeaponNames.size(); ++i)
        design->weapons[i] = ParseWeapon(list.Object(kWeaponNames[i]), sounds, layers);
    list.Finish();

    DataObject projectiles = wroot.Object("projectiles");
    // Fills slots 1 to 5 and leaves slot 0, None, at its default.
    for (size_t i = 1; i < kProjectileNames.size(); ++i)
        design->projectiles[i] = ParseProjectile(projectiles.Object(kProjectileNames[i]),
                                                 static_cast<ProjectileType>(i), sounds, layers);
    // One special projectile per character follows the five kinds: "Special/Zombie" is entry 1 and
    // lands in slot 7. The 6 is the size of kProjectileNames, so a new kind there must move it.
    for (size_t c = 0; c < kCharacterNames.size(); ++c)
        design->projectiles[6 + c] =
            ParseProjectile(projectiles.Object("Special/" + std::string(kCharacterNames[c])),
                            ProjectileType::Special, sounds, layers);
    projectiles.Finish();
    wroot.Finish();

    // Runs after the projectiles are read, since weapons come first and can't be checked against
    // them earlier. Raycast weapons are skipped.
    for (size_t i = 0; i < kWeaponNames.size(); ++i) {
        const WeaponDesign& w = design->weapons[i];
        if (!w.RaycastBased && !design->projectiles[static_cast<size_t>(w.projectileType)].present)
            throw engine::DataError(weapons.name() + ": weapons." + std::string(kWeaponNames[i]) +
                                    ".ProjectileType: no such projectile");
    }
    return design;
}

// Returns the same design for repeated calls with one folder. The lock is held during the whole
// load, so a second thread waits and shares the result. Later edits to the files are not picked
// up.
std::shared_ptr<const ArmsDesign> ArmsData::Load(const std::filesystem::path& assetsDir) {
    static std::mutex mutex;
    static std::map<std::filesystem::path, std::shared_ptr<const ArmsDesign>> cache;
    std::lock_guard lock(mutex);
    auto it = cache.find(assetsDir);
    if (it != cache.end())
        return it->second;
    const engine::PhysicsSettings layers =
        engine::PhysicsSettings::Load(assetsDir / "data" / "physics.json");
    // The game's clip library (loaded here when the app has not done it yet).
    ClipLibrary& lib = ClipLibrary::Shared();
    // The library is shared by the whole process and loaded once: if it is already loaded, its
    // clips are used whatever assetsDir is.
    if (!lib.loaded())
        lib.Load(assetsDir / "data" / "sounds.json", assetsDir / "data" / "music.json");
    // Gives null for an unknown name, so that the parser can report it together with the key that
    // asked for it.
    const ClipLookup lookup = [&lib](std::string_view name) -> engine::ClipRef {
        return lib.Has(name) ? lib.Get(name) : nullptr;
    };
    auto design =
        Parse(engine::DataFile::Load(assetsDir / "data" / "player.json"),
              engine::DataFile::Load(assetsDir / "data" / "weapons.json"), layers, lookup);
    // Reached only if Parse did not throw, so a failed load is not remembered and the next call
    // tries again.
    cache.emplace(assetsDir, design);
    return design;
}

} // namespace game
