/*
 * Turns a text script of timed input into a list of events keyed by frame number. LoadInputScript
 * reads the file into a string and hands it to ParseInputScript, which cuts each line into words,
 * reads the time, builds one event according to its kind and appends it to the caller's vector.
 * The list is sorted by frame at the end, so lines may stand in any time order. The first bad line
 * ends the parse with its line number in *error, which must not be null.
 */
#include "app/replay/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace app::replay {

using engine::InputEvent;
using engine::InputEventType;

namespace {

// from_chars also accepts "inf" and "nan", hence the isfinite test. The pointer test refuses
// trailing characters, so "2.5s" is not a number.
bool Num(const std::string& s, double& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(v);
}

bool Whole(const std::string& s, int lo, int hi, int& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && v >= lo && v <= hi;
}

// names must stand in the order of engine::PadButton, because the index found is cast straight to
// the enum: "Start" is at index 5 and becomes button 5. The match is case-sensitive.
bool PadFromName(const std::string& n, engine::PadButton& b) {
    static const char* names[] = {"A",
                                  "B",
                                  "X",
                                  "Y",
                                  "Back",
                                  "Start",
                                  "LeftShoulder",
                                  "RightShoulder",
                                  "DPadUp",
                                  "DPadDown",
                                  "DPadLeft",
                                  "DPadRight"};
    // Stops the build when the enum and the table differ in length; it cannot notice two names
    // that are swapped.
    static_assert(std::size(names) == static_cast<size_t>(engine::PadButton::Count));
    for (size_t i = 0; i < std::size(names); ++i)
        if (n == names[i]) {
            b = static_cast<engine::PadButton>(i);
            return true;
        }
    return false;
}

} // namespace

bool ParseInputScript(const std::string& text, const std::string& name,
                      std::vector<platform::ScriptedInput>& out, std::string* error) {
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& what) {
        *error = name + ":" + std::to_string(lineNo) + ": " + what;
        return false;
    };
    while (std::getline(lines, line)) {
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string x; words >> x;)
            w.push_back(x);
        if (w.empty())
            continue;
        double t;
        // The upper bound keeps the frame computed below small: 1e6 seconds gives frame 60000001.
        if (!Num(w[0], t) || t < 0 || t > 1e6)
            return fail("\"" + w[0] + "\" is not a time in seconds >= 0");
        if (w.size() < 2)
            return fail("a time needs an event after it");
        const std::string& kind = w[1];
        // The 2 stands for the time and the kind. Every branch has to test args before it indexes
        // w past those two words.
        auto args = [&](size_t n) { return w.size() == n + 2; };
        auto onOff = [&](const std::string& s, bool& v, const char* yes, const char* no) {
            v = s == yes;
            return s == yes || s == no;
        };
        InputEvent ev;
        bool down = false;
        double x, y;
        if (kind == "key") {
            // A wrong word count also gives Unknown, so the || below stops before it reads a w[3]
            // that may not exist.
            engine::Key k = args(2) ? engine::KeyFromName(w[2].c_str()) : engine::Key::Unknown;
            if (k == engine::Key::Unknown || !onOff(w[3], down, "down", "up"))
                return fail("key needs a key name (A, Space, Escape, Left, F1, ...) and down|up");
            ev = InputEvent::MakeKey(k, down);
        } else if (kind == "pad") {
            engine::PadButton b;
            if (!args(2) || !PadFromName(w[2], b) || !onOff(w[3], down, "down", "up"))
                return fail("pad needs a button (A, B, X, Y, Back, Start, LeftShoulder, "
                            "RightShoulder, DPadUp, DPadDown, DPadLeft, DPadRight) and down|up");
            ev = InputEvent::MakePad(b, down);
        } else if (kind == "stick") {
            if (!args(2) || !Num(w[2], x) || !Num(w[3], y) || std::fabs(x) > 1 || std::fabs(y) > 1)
                return fail("stick needs X and Y between -1 and 1");
            ev = InputEvent::MakeStick({static_cast<float>(x), static_cast<float>(y)});
        } else if (kind == "touch") {
            int finger = 0;
            // For "mouse" the comma expression stores the engine's mouse id and yields true; any
            // other word has to pass Whole.
            if (!args(4) || (w[2] != "down" && w[2] != "move" && w[2] != "up") ||
                !(w[3] == "mouse" ? (finger = engine::Input::MouseFinger, true)
                                  : Whole(w[3], 0, 999, finger)) ||
                !Num(w[4], x) || !Num(w[5], y) || x < 0 || y < 0 || x > 16384 || y > 16384)
                return fail("touch needs down|move|up, a finger (0-999 or mouse) and X Y pixels");
            InputEventType phase = w[2] == "down"   ? InputEventType::PointerDown
                                   : w[2] == "move" ? InputEventType::PointerMove
                                                    : InputEventType::PointerUp;
            ev = InputEvent::MakePointer(phase, finger,
                                         {static_cast<float>(x), static_cast<float>(y)});
        } else if (kind == "text") {
            // The line was cut at '#' and split at white space, so neither can occur inside the
            // text.
            if (!args(1) || w[2].size() > static_cast<size_t>(InputEvent::MaxText))
                return fail("text needs one word of at most 31 bytes");
            ev = InputEvent::MakeText(w[2].c_str());
        } else if (kind == "pause") {
            if (!args(1) || !onOff(w[2], down, "on", "off"))
                return fail("pause needs on|off");
            ev = InputEvent::MakePause(down);
        } else if (kind == "screen") {
            int width, height;
            if (!args(2) || !Whole(w[2], 64, 8192, width) || !Whole(w[3], 64, 8192, height))
                return fail("screen needs a width and a height between 64 and 8192");
            ev = InputEvent::MakeScreen(width, height);
        } else if (kind == "release") {
            if (!args(0))
                return fail("release takes nothing after it");
            ev.type = InputEventType::ReleaseAll;
        } else {
            return fail("unknown event \"" + kind +
                        "\" (accepted: key, pad, stick, touch, text, pause, screen, release)");
        }
        platform::ScriptedInput s;
        // Frame 1 starts at 0 s and each frame lasts 1/60 s: 2.5 s gives 150 + 1 = frame 151, and
        // 0.01 s gives ceil(0.6) + 1 = frame 2. Subtracting 1e-6 keeps a product that rounding
        // pushed just above a whole number from slipping one frame later.
        s.frame = static_cast<int64_t>(std::ceil(t * 60.0 - 1e-6)) + 1;
        s.event = ev;
        out.push_back(s);
    }
    // The sort has to be stable so that events of the same frame keep their script order, such as
    // a touch down followed by its up. It covers all of out, including entries the caller had in
    // it before.
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a.frame < b.frame; });
    return true;
}

bool LoadInputScript(const std::filesystem::path& path, std::vector<platform::ScriptedInput>& out,
                     std::string* error) {
    std::ifstream f(path);
    if (!f) {
        *error = "--input: cannot read " + path.string();
        return false;
    }
    std::error_code ec;
    // When the size cannot be found, file_size returns the largest uintmax_t, so such a path is
    // refused here too.
    if (std::filesystem::file_size(path, ec) > (16u << 20)) {
        *error = "--input: " + path.string() + " is over 16 MB";
        return false;
    }
    std::stringstream all;
    all << f.rdbuf();
    return ParseInputScript(all.str(), path.string(), out, error);
}

} // namespace app::replay
