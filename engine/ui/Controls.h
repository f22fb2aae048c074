#pragma once
// The keyboard and controller mapping of on-screen buttons (the in-run HUD): each action
// ("left", "right", "fire", "airstrike", ...) has keys, pad buttons and optionally a stick
// direction. A Button with that action is held while any of them is. The mapping comes from
// assets/data/controls.json; a controls.json in the data folder (the player's remap) replaces
// the actions it names. Menu navigation keys (arrows, Tab, Enter, Space; d-pad, stick, A) are
// fixed; their repeat timing is in the same file.
//
// Each action may also place its on-screen button ("button"): the corner of the screen's safe
// area it counts from, the gap from that corner to the button's near edges in canvas units of
// the 1280×720 reference (x inwards, y up from the bottom) and its diameter. "touch" holds
// what the layout answers to: the physical height of the screen it assumes (millimetres, for
// the spacing rule), the least gap between two buttons in millimetres, and the alpha of a
// button while its action is unavailable. A remap that names an action without "button"
// keeps the button where it was.
//
// File format (version 1):
//   { "version": 1,
//     "actions": { "left": { "keys": ["Left", "A"], "pad": ["DPadLeft"], "stick": "left",
//                            "button": { "corner": "bottomLeft", "x": 24, "y": 18,
//                                        "size": 150 } }, ... },
//     "touch": { "screenHeightMm": 68, "spacingMm": 8, "idleAlpha": 0.35 },
//     "navigation": { "repeatDelay": 0.4, "repeatInterval": 0.12, "stickThreshold": 0.5 } }
// Key names are engine::KeyName's; pad names are PadButton's ("A", "DPadLeft", ...).
#include "engine/Input.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

enum class StickDir : uint8_t { None, Left, Right, Up, Down };

enum class ButtonCorner : uint8_t { BottomLeft, BottomRight };

struct ButtonPlace {
    bool set = false;
    ButtonCorner corner = ButtonCorner::BottomRight;
    float x = 0, y = 0; // canvas units from the corner to the near edges
    float size = 0;     // canvas units
};

struct ControlAction {
    std::string name;
    std::vector<Key> keys;
    std::vector<PadButton> pads;
    StickDir stick = StickDir::None;
    ButtonPlace button;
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

    // The on-screen layout's rules ("touch").
    float screenHeightMm = 68;
    float spacingMm = 8;
    float idleAlpha = 0.35f;
    // The spacing in canvas units of the 720-unit-high reference canvas.
    float SpacingCanvasUnits() const { return spacingMm / screenHeightMm * 720.0f; }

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
