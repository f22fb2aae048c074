/*
 * Holds the action bindings and layout settings, reads and writes them as JSON, and answers
 * whether an action is held. Every change is built in a copy, checked for conflicts and only then
 * moved into actions_, so an exception leaves the current mapping intact. A successful change
 * bumps revision_, which tells holders of an action index to look it up again.
 */
#include "engine/ui/Controls.h"

#include "engine/Data.h"
#include "engine/Error.h"
#include "engine/Files.h"

#include <nlohmann/json.hpp>

namespace engine::ui {

namespace {
// Indexed by PadButton, so the order must follow the enum. The assertion below catches a missing
// name but not a swapped one.
constexpr const char* kPadNames[] = {
    "A",      "B",        "X",        "Y",        "Back", "Start", "LeftShoulder", "RightShoulder",
    "DPadUp", "DPadDown", "DPadLeft", "DPadRight"};
static_assert(sizeof(kPadNames) / sizeof(kPadNames[0]) == static_cast<size_t>(PadButton::Count));
// Indexed by StickDir in both directions: Parse casts the index to the enum and ToJson casts it
// back, so the order of the two must match.
constexpr const char* kStickNames[] = {"none", "left", "right", "up", "down"};
constexpr const char* kCornerNames[] = {"bottomLeft", "bottomRight"};

ButtonPlace Place(ButtonCorner corner, float x, float y, float size) {
    return {true, corner, x, y, size};
}
} // namespace

const char* PadButtonName(PadButton b) {
    size_t i = static_cast<size_t>(b);
    return i < static_cast<size_t>(PadButton::Count) ? kPadNames[i] : "?";
}

// Count doubles as the "not found" result, which Parse tests for to reject the name.
PadButton PadButtonFromName(std::string_view name) {
    for (size_t i = 0; i < static_cast<size_t>(PadButton::Count); ++i)
        if (name == kPadNames[i])
            return static_cast<PadButton>(i);
    return PadButton::Count;
}

Controls::Controls() {
    using C = ButtonCorner;
    // Neighbouring buttons are 85 canvas units apart, just over the default spacing of 8 / 68 *
    // 720 = 84.7. For example, "left" ends at 24 + 150 = 174 and "right" starts at 259. Changing a
    // size or position here means moving the neighbours too.
    actions_ = {
        {"left",
         {Key::Left, Key::A},
         {PadButton::DPadLeft},
         StickDir::Left,
         Place(C::BottomLeft, 24, 18, 150)},
        {"right",
         {Key::Right, Key::D},
         {PadButton::DPadRight},
         StickDir::Right,
         Place(C::BottomLeft, 259, 18, 150)},
        {"fire",
         {Key::Space, Key::J},
         {PadButton::A, PadButton::RightShoulder},
         StickDir::None,
         Place(C::BottomRight, 24, 16, 164)},
        {"airstrike",
         {Key::K},
         {PadButton::Y},
         StickDir::None,
         Place(C::BottomRight, 470, 18, 112)},
        {"pickup", {Key::E}, {PadButton::X}, StickDir::None, Place(C::BottomRight, 273, 18, 112)},
        {"special", {Key::L}, {PadButton::B}, StickDir::None, Place(C::BottomRight, 667, 18, 112)},
    };
}

// Compares each pair of actions once. A key listed twice within one action passes, and stick
// directions are not compared, so two actions may share one.
void Controls::CheckConflicts(const std::vector<ControlAction>& actions, const std::string& where) {
    for (size_t i = 0; i < actions.size(); ++i)
        for (size_t j = i + 1; j < actions.size(); ++j) {
            for (Key k : actions[i].keys)
                for (Key o : actions[j].keys)
                    if (k == o)
                        throw DataError(where + ": key \"" + KeyName(k) + "\" is bound to both \"" +
                                        actions[i].name + "\" and \"" + actions[j].name + "\"");
            for (PadButton b : actions[i].pads)
                for (PadButton o : actions[j].pads)
                    if (b == o)
                        throw DataError(where + ": pad button \"" + PadButtonName(b) +
                                        "\" is bound to both \"" + actions[i].name + "\" and \"" +
                                        actions[j].name + "\"");
        }
}

void Controls::Load(const std::filesystem::path& file, bool replaceAll) {
    std::string text, err;
    if (!Files::ReadAll(file, text, &err))
        throw DataError(file.string() + ": cannot read (" + err + ")");
    // The path goes along as the display name, so that parse errors can name the file.
    Parse(text, file.string(), replaceAll);
}

void Controls::Parse(std::string_view json, const std::string& displayName, bool replaceAll) {
    DataFile doc = DataFile::Parse(json, displayName);
    DataObject root = doc.Root(1, 1);
    // Starting from the current actions makes the file an overlay; starting empty makes it a full
    // replacement. The members stay untouched until the commit at the end.
    std::vector<ControlAction> result = replaceAll ? std::vector<ControlAction>{} : actions_;
    // A full set without actions would leave the game with no bindings at all.
    if (replaceAll && (!root.Has("actions") || root.Object("actions").Size() == 0))
        root.Fail("actions", "expected an object naming at least one action");
    if (root.Has("actions")) {
        DataObject acts = root.Object("actions");
        for (const std::string& name : acts.Keys()) {
            DataObject a = acts.Object(name);
            ControlAction ca;
            ca.name = name;
            DataObject keys = a.Array("keys");
            for (size_t i = 0; i < keys.Size(); ++i) {
                std::string kn = keys.At(i).AsString();
                // Unknown names are rejected here, so Key::Unknown never enters a binding and
                // cannot produce a false conflict between two actions.
                Key k = KeyFromName(kn.c_str());
                if (k == Key::Unknown)
                    keys.At(i).Fail({}, "unknown key name \"" + kn + "\"");
                ca.keys.push_back(k);
            }
            if (a.Has("pad")) {
                DataObject pads = a.Array("pad");
                for (size_t i = 0; i < pads.Size(); ++i) {
                    std::string pn = pads.At(i).AsString();
                    PadButton b = PadButtonFromName(pn);
                    if (b == PadButton::Count)
                        pads.At(i).Fail({}, "unknown pad button \"" + pn + "\"");
                    ca.pads.push_back(b);
                }
            }
            if (a.Has("stick")) {
                std::string sn = a.String("stick");
                bool found = false;
                // The bound 5 is the length of kStickNames and has to grow with it.
                for (size_t i = 0; i < 5; ++i)
                    if (sn == kStickNames[i]) {
                        ca.stick = static_cast<StickDir>(i);
                        found = true;
                    }
                if (!found)
                    a.Fail("stick", "expected \"none\", \"left\", \"right\", \"up\" or \"down\"");
            }
            if (a.Has("button")) {
                DataObject b = a.Object("button");
                std::string cn = b.String("corner");
                if (cn == kCornerNames[0])
                    ca.button.corner = ButtonCorner::BottomLeft;
                else if (cn == kCornerNames[1])
                    ca.button.corner = ButtonCorner::BottomRight;
                else
                    b.Fail("corner", "expected \"bottomLeft\" or \"bottomRight\"");
                ca.button.x = b.Float("x", 0, 1280);
                ca.button.y = b.Float("y", 0, 720);
                ca.button.size = b.Float("size", 40, 400);
                // Set only when the file gives a place, which is how the merge below tells "no
                // button given" from a button at 0, 0.
                ca.button.set = true;
                b.Finish();
            }
            a.Finish();
            bool replaced = false;
            // Replacing in place keeps the action's index. Only the button is carried over: a
            // remap that lists keys but no "pad" or "stick" leaves the action without either.
            for (ControlAction& existing : result)
                if (existing.name == name) {
                    // A remap of the keys alone leaves the button where it was.
                    if (!ca.button.set)
                        ca.button = existing.button;
                    existing = ca;
                    replaced = true;
                }
            if (!replaced)
                result.push_back(std::move(ca));
        }
    }
    // The current values serve as defaults, so a file that omits a section or a single setting
    // keeps what was in force, even with replaceAll.
    float heightMm = screenHeightMm, gapMm = spacingMm, idle = idleAlpha;
    if (root.Has("touch")) {
        DataObject touch = root.Object("touch");
        heightMm = touch.Float("screenHeightMm", 30, 300, heightMm);
        gapMm = touch.Float("spacingMm", 0, 30, gapMm);
        idle = touch.Float("idleAlpha", 0, 1, idle);
        touch.Finish();
    }
    float delay = repeatDelay, interval = repeatInterval, threshold = stickThreshold;
    if (root.Has("navigation")) {
        DataObject nav = root.Object("navigation");
        delay = nav.Float("repeatDelay", 0.05f, 2.0f, delay);
        interval = nav.Float("repeatInterval", 0.02f, 1.0f, interval);
        threshold = nav.Float("stickThreshold", 0.1f, 0.95f, threshold);
        nav.Finish();
    }
    root.Finish();
    // Checks the merged set, not just the file: binding A to "fire" alone fails while "left" still
    // has A, so the file must rebind "left" as well.
    CheckConflicts(result, displayName);
    // The commit. Everything that can reject the input has run by now, so settings and actions
    // change together or not at all.
    actions_ = std::move(result);
    screenHeightMm = heightMm;
    spacingMm = gapMm;
    idleAlpha = idle;
    repeatDelay = delay;
    repeatInterval = interval;
    stickThreshold = threshold;
    ++revision_;
}

// Replaces the whole key list and leaves pads, stick and button place alone. An empty list unbinds
// the keys.
void Controls::BindKeys(std::string_view action, const std::vector<Key>& keys) {
    std::vector<ControlAction> result = actions_;
    ControlAction* a = nullptr;
    for (ControlAction& e : result)
        if (e.name == action)
            a = &e;
    if (!a) {
        // A new action has no button place. The pointer is taken after the push because growing
        // the vector may move its elements.
        result.push_back({std::string(action), {}, {}, StickDir::None});
        a = &result.back();
    }
    a->keys = keys;
    // Throws before the assignment below, so a refused key leaves the old bindings and the
    // revision as they were.
    CheckConflicts(result, "controls");
    actions_ = std::move(result);
    ++revision_;
}

std::string Controls::ToJson() const {
    // The ordered variant keeps insertion order, so actions are written in the order of actions_
    // rather than alphabetically.
    nlohmann::ordered_json j;
    j["version"] = 1;
    nlohmann::ordered_json acts = nlohmann::ordered_json::object();
    for (const ControlAction& a : actions_) {
        nlohmann::ordered_json o;
        o["keys"] = nlohmann::ordered_json::array();
        for (Key k : a.keys)
            o["keys"].push_back(KeyName(k));
        o["pad"] = nlohmann::ordered_json::array();
        for (PadButton b : a.pads)
            o["pad"].push_back(PadButtonName(b));
        // Left out when None, which is also what Parse assumes when "stick" is absent.
        if (a.stick != StickDir::None)
            o["stick"] = kStickNames[static_cast<size_t>(a.stick)];
        // An unplaced button is omitted rather than written with its zero size, which Parse would
        // reject as below 40.
        if (a.button.set)
            o["button"] = {{"corner", kCornerNames[static_cast<size_t>(a.button.corner)]},
                           {"x", a.button.x},
                           {"y", a.button.y},
                           {"size", a.button.size}};
        acts[a.name] = o;
    }
    j["actions"] = acts;
    j["touch"] = {
        {"screenHeightMm", screenHeightMm}, {"spacingMm", spacingMm}, {"idleAlpha", idleAlpha}};
    j["navigation"] = {{"repeatDelay", repeatDelay},
                       {"repeatInterval", repeatInterval},
                       {"stickThreshold", stickThreshold}};
    return j.dump(2) + "\n";
}

bool Controls::Save(const std::filesystem::path& file, std::string* error) const {
    return Files::WriteAtomic(file, ToJson(), error);
}

// The index holds only for the current revision, since a full replacement may reorder or drop
// actions.
int Controls::Find(std::string_view action) const {
    for (size_t i = 0; i < actions_.size(); ++i)
        if (actions_[i].name == action)
            return static_cast<int>(i);
    return -1;
}

// The pointer refers into actions_, so Parse, Load or BindKeys can leave it dangling; don't keep
// it across them.
const ControlAction* Controls::Get(std::string_view action) const {
    int i = Find(action);
    return i < 0 ? nullptr : &actions_[static_cast<size_t>(i)];
}

// Any one source is enough, with keys and pad buttons tried before the stick. The range check lets
// callers pass the -1 from Find directly and get false.
bool Controls::Held(int action, const Input& in, float threshold) const {
    if (action < 0 || action >= static_cast<int>(actions_.size()))
        return false;
    const ControlAction& a = actions_[static_cast<size_t>(action)];
    for (Key k : a.keys)
        if (in.GetKey(k))
            return true;
    for (PadButton b : a.pads)
        if (in.GetButton(b))
            return true;
    // The y axis points down, so up is negative. With a threshold of 0.5, x = -0.6 holds a Left
    // action and x = -0.4 does not.
    const Vector2 s = in.padStick();
    switch (a.stick) {
    case StickDir::Left:
        return s.x <= -threshold;
    case StickDir::Right:
        return s.x >= threshold;
    case StickDir::Up:
        return s.y <= -threshold;
    case StickDir::Down:
        return s.y >= threshold;
    case StickDir::None:
        break;
    }
    return false;
}

} // namespace engine::ui
