/*
 * Reads the menu values from a file or from text through one shared function, so both ways in
 * apply the same bounds and the same address check.
 */
#include "game/menus/MenusData.h"

#include "engine/Data.h"

namespace game {

namespace {
MenusData FromFile(const engine::DataFile& file) {
    engine::DataObject root = file.Root();
    MenusData d;
    // Each Float call names the lowest and highest value for its key; only the intro has a lower
    // bound above zero.
    d.splashSeconds = root.Float("splashSeconds", 0, 10);
    d.servicesSeconds = root.Float("servicesSeconds", 0, 10);
    d.loadingSeconds = root.Float("loadingSeconds", 0, 10);
    d.introSeconds = root.Float("introSeconds", 0.5f, 30);
    d.settingsSampleDelay = root.Float("settingsSampleDelay", 0, 5);
    d.settingsBackKeyDelay = root.Float("settingsBackKeyDelay", 0, 5);
    d.mainMenuBackKeyDelay = root.Float("mainMenuBackKeyDelay", 0, 5);
    d.privacyPolicyUrl = root.String("privacyPolicyUrl");
    // Searching backwards from position 0 can match only at the very start, so the scheme further
    // inside the text does not count.
    if (d.privacyPolicyUrl.rfind("https://", 0) != 0)
        root.Fail("privacyPolicyUrl", "an https:// address");
    root.Finish();
    return d;
}
} // namespace

MenusData MenusData::Load(const std::filesystem::path& path) {
    return FromFile(engine::DataFile::Load(path));
}

MenusData MenusData::Parse(std::string_view json, std::string displayName) {
    return FromFile(engine::DataFile::Parse(json, std::move(displayName)));
}

} // namespace game
