#pragma once
// The menus' designer values (assets/data/menus.json): the splash and loading times, the
// settings screen's sample delay and back-key guard, and the privacy policy's address. Load and
// Parse throw engine::DataError naming the file and the key.
#include <filesystem>
#include <string>
#include <string_view>

namespace game {

struct MenusData {
    float splashSeconds = 2.0f;
    float servicesSeconds = 0.6f;
    float loadingSeconds = 1.0f;
    float introSeconds = 3.5f;
    float settingsSampleDelay = 0.15f;
    float settingsBackKeyDelay = 0.7f;
    float mainMenuBackKeyDelay = 0.3f;
    std::string privacyPolicyUrl;

    static MenusData Load(const std::filesystem::path& path);
    static MenusData Parse(std::string_view json, std::string displayName);
};

} // namespace game
