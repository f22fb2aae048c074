#pragma once
// The keyboard and controller mapping of on-screen buttons (the in-run HUD): each action
// ("left", "right", "fire", "airstrike", ...) has keys, pad buttons and optionally a stick
// direction. A Button with that action is held while any of them is. The mapping comes from
// assets/data/controls.json; a controls.json in the data folder (the player's remap) replaces
// the actions it names. Menu navigation keys (arrows, Tab, Enter, Space; d-pad, stick, A) are
// fixed; their repeat timing is in the same file.
//
// File format (version 1):
//   { "version": 1,
//     "actions": { "left": { "keys": ["Left", "A"], "pad": ["DPadLeft"], "stick": "left" }, ... },
//     "navigation": { "repeatDelay": 0.4, "repeatInterval": 0.12, "stickThreshold": 0.5 } }
// Key names are engine::KeyName's; pad names are PadButton's ("A", "DPadLeft", ...).
#include "engine/Input.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

enum class StickDir : uint8_t { None, Left, Right, Up, Down };

struct ControlAction {
    std::string name;
    std::vector<Key> keys;
    std::vector<PadButton> pads;
    StickDir stick = StickDir::None;
};

class Controls {
public:
    // The built-in mapping (what assets/data/controls.json ships with).
    Controls();

    // Reads a mapping file; replaceAll drops the current actions first, otherwise the file's
    // actions replace same-named ones and add new ones. Throws DataError (file and key) for an
    // unknown key, name or type, a value out of range, or one key or pad button given to two
    // actions; on error nothing changes.
    void Load(const std::filesystem::path& file, bool replaceAll);
    void Parse(std::string_view json, const std::string& displayName, bool replaceAll);
    // Writes the whole mapping (atomically) in the same format.
    bool Save(const std::filesystem::path& file, std::string* error = nullptr) const;
    std::string ToJson() const;

    // Remaps an action's keys (creating the action when new); throws DataError on a conflict.
    void BindKeys(std::string_view action, const std::vector<Key>& keys);

    // -1 when unknown.
    int Find(std::string_view action) const;
    const ControlAction* Get(std::string_view action) const;
    bool Held(int action, const Input& in, float stickThreshold) const;
    const std::vector<ControlAction>& actions() const { return actions_; }
    // Grows with every change (buttons re-resolve their action).
    uint32_t revision() const { return revision_; }

    float repeatDelay = 0.4f;
    float repeatInterval = 0.12f;
    float stickThreshold = 0.5f;

private:
    static void CheckConflicts(const std::vector<ControlAction>& actions, const std::string& where);
    std::vector<ControlAction> actions_;
    uint32_t revision_ = 1;
};

const char* PadButtonName(PadButton b);
// PadButton::Count for an unknown name.
PadButton PadButtonFromName(std::string_view name);

} // namespace engine::ui
