/*
 * Turns the background data into a BackgroundStyle for each name in kTypeNames. Load and Parse
 * both end in FromFile, which reads the common width and parallax values and then calls ReadStyle
 * once per name. A name's position in either table is the enum value it stands for, so tables and
 * enums must keep the same order.
 */
#include "game/battlefield/BackgroundSettings.h"

namespace game {

namespace {

// The name at index i is the key read into backgrounds[i], the slot that Of later looks up by enum
// value. Reordering the names would swap the scenes.
constexpr std::array<std::string_view, CharacterCount> kTypeNames = {
    "Normal", "Zombie", "Mummy", "Vampire", "Werewolve", "Skeleton", "Frankenstein"};
constexpr std::array<std::string_view, 7> kThemeNames = {
    "city", "graveyard", "desert", "castle", "forest", "crypt", "laboratory"};

BackgroundStyle ReadStyle(const engine::DataObject& o) {
    BackgroundStyle s;
    const std::string theme = o.String("theme");
    bool found = false;
    for (size_t i = 0; i < kThemeNames.size(); ++i)
        if (kThemeNames[i] == theme) {
            // The index becomes the theme: "castle" is found at 3, which is BackdropTheme::Castle.
            // A new theme has to be added to the enum, the table and the message below together.
            s.theme = static_cast<BackdropTheme>(i);
            found = true;
        }
    if (!found)
        o.Fail("theme", "expected one of city, graveyard, desert, castle, forest, crypt, "
                        "laboratory");
    // With limits of 0 and 1 << 30 the value fits both int and uint32_t, so the cast changes
    // nothing.
    s.seed = static_cast<uint32_t>(o.Int("seed", 0, 1 << 30, 1));
    s.skyTop = o.ColorValue("skyTop");
    s.skyBottom = o.ColorValue("skyBottom");
    s.stars = o.Int("stars", 0, 500, 60);

    engine::DataObject moon = o.Object("moon");
    s.moonPosition = moon.Vec2("position");
    s.moonRadius = moon.Float("radius", 0.05f, 10);
    s.moonColor = moon.ColorValue("color");
    s.moonGlow = moon.ColorValue("glow");
    moon.Finish();

    s.far = o.ColorValue("far");
    s.mid = o.ColorValue("mid");
    s.near = o.ColorValue("near");
    s.light = o.ColorValue("light");
    s.ground = o.ColorValue("ground");
    s.groundDark = o.ColorValue("groundDark");
    s.groundLine = o.ColorValue("groundLine");

    engine::DataObject fog = o.Array("fog");
    if (fog.Size() > 6)
        o.Fail("fog", "expected at most 6 fog layers");
    for (size_t i = 0; i < fog.Size(); ++i) {
        engine::DataObject f = fog.At(i);
        BackgroundStyle::FogLayer l;
        l.color = f.ColorValue("color");
        l.y = f.Float("y", -10, 20);
        l.height = f.Float("height", 0.1f, 20);
        l.spd = f.Float("spd", -10, 10);
        l.front = f.Bool("front", false);
        f.Finish();
        s.fog.push_back(l);
    }

    engine::DataObject clouds = o.Object("clouds");
    s.clouds = clouds.ColorValue("color");
    s.cloudsY = clouds.Float("y", -10, 20);
    clouds.Finish();
    o.Finish();
    return s;
}

} // namespace

std::string_view BackgroundTypeName(BackgroundTypes t) {
    const auto i = static_cast<size_t>(t);
    // A negative value becomes a huge index in the cast to size_t, so one comparison covers both
    // ends of the range; either way the caller gets an empty name.
    return i < kTypeNames.size() ? kTypeNames[i] : std::string_view{};
}

BackgroundSettings BackgroundSettings::Load(const std::filesystem::path& path) {
    return FromFile(engine::DataFile::Load(path));
}

BackgroundSettings BackgroundSettings::Parse(std::string_view json, std::string displayName) {
    return FromFile(engine::DataFile::Parse(json, std::move(displayName)));
}

BackgroundSettings BackgroundSettings::FromFile(const engine::DataFile& file) {
    BackgroundSettings s;
    engine::DataObject root = file.Root();
    s.width = root.Float("width", 10, 200, 30);
    // The fallback is the member's own initial value, so the parallax defaults are set in the
    // header alone.
    s.parallaxFar = root.Float("parallaxFar", -1, 1, s.parallaxFar);
    s.parallaxMid = root.Float("parallaxMid", -1, 1, s.parallaxMid);
    s.parallaxNear = root.Float("parallaxNear", -1, 1, s.parallaxNear);
    engine::DataObject list = root.Object("backgrounds");
    for (size_t i = 0; i < kTypeNames.size(); ++i)
        s.backgrounds[i] = ReadStyle(list.Object(kTypeNames[i]));
    list.Finish();
    root.Finish();
    return s;
}

} // namespace game
