/*
 * Turns the argument list into an Options and holds the help text. ParseArgs walks the arguments
 * once, left to right; a flag that takes a value pulls in the next argument, which is checked at
 * once, and the first problem ends the walk with a one-line error. Rules that join several flags
 * are checked after the walk, so they hold in whatever order the flags come. The caller checks
 * what depends on the game itself.
 */
#include "app/Cli.h"

#include <charconv>
#include <cmath>
#include <string>

namespace app {

namespace {
// One frame of the headless run (1/60 s).
constexpr double kMinSeconds = 1.0 / 60.0 - 1e-6;
// Larger frames came out different from run to run for one seed (and crashed the renderer at
// 8192x8192); 3200x2048 was the largest size measured to repeat.
constexpr int kMaxSide = 4096;
// 6553600 pixels in all, a second limit beside kMaxSide: 4096x1600 just fits, while 4096x2048 has
// legal sides but 8388608 pixels.
constexpr long long kMaxPixels = 3200LL * 2048;
// The whole text has to be the number: r.ptr must reach the end, so 5s fails, although out has
// been written by then. from_chars also reads inf and nan, which isfinite turns away.
bool ParseDouble(const std::string& s, double& out) {
    if (s.empty())
        return false;
    const char* b = s.data();
    const char* e = b + s.size();
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e && std::isfinite(out);
}
// from_chars takes no minus sign for an unsigned type, so -1 fails here instead of wrapping round
// to a huge seed; a number past 64 bits fails through r.ec.
bool ParseU64(const std::string& s, uint64_t& out) {
    if (s.empty())
        return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
// Takes a leading minus, so the callers set their own lower bounds; a value too large for int is
// refused, not cut.
bool ParseInt(const std::string& s, int& out) {
    if (s.empty())
        return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
} // namespace

// The limits, defaults and names in this text are typed by hand; a change to kMaxPixels, kNames or
// a default in Options needs the same change here.
const char* UsageText() {
    return "usage: gravemire [flags]\n"
           "  --headless          run without a window and print a JSON summary at the end\n"
           "  --scene NAME        start in this scene\n"
           "  --seconds N         game seconds to run (headless default 60)\n"
           "  --seed N            seed of the run's random source (default 1)\n"
           "  --autoplay          the auto-play bot drives the player\n"
           "  --bot-shop          the bot first spends the record's brains in the shop, then\n"
           "                      plays an endless run from the main menu (implies --autoplay;\n"
           "                      --seconds counts from the run's start)\n"
           "  --mode endless|story, --level N   the run to start in the game scene\n"
           "  --data-dir DIR      where progress and settings are kept\n"
           "  --assets DIR        the assets folder\n"
           "  --screenshot FILE   write the last frame to a PNG (headless)\n"
           "  --size WxH          window or screenshot size (default 1280x720, at most 3200x2048)\n"
           "  --popup NAME        a popup the first scene opens at start (HudPreview)\n"
           "  --safe-area L,T,R,B simulate a display's unusable borders (screen pixels)\n"
           "  --character NAME    play as human, zombie, mummy, vampire, werewolf, skeleton or\n"
           "                      frankenstein (selected and saved like a menu pick)\n"
           "  --record FILE       write the run to a replay file (window: also replays/last.gmr)\n"
           "  --replay FILE       play a replay back headless and check its state hashes\n"
           "                      (exit 3 when it diverges); --window: watch it at real speed\n"
           "  --input FILE        scripted input for a headless run (lines: SECONDS EVENT ...)\n"
           "  --help, --version\n";
}

// Writes straight into o, so after a failure o holds whatever was read so far and only the error
// counts. A repeated flag overwrites its earlier value, and a wrong flag after --help still fails.
ParseResult ParseArgs(const std::vector<std::string>& args, Options& o) {
    auto fail = [](std::string msg) { return ParseResult{false, std::move(msg)}; };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) -> bool {
            // A following argument that begins with two dashes is the next flag, not a value: in
            // --seed --headless the seed is missing. One dash passes, so -5 reaches the flag's own
            // check. On false neither out nor i changes.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0)
                return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--version")
            o.version = true;
        else if (a == "--autoplay")
            o.autoplay = true;
        else if (a == "--bot-shop")
            o.botShop = o.autoplay = true;
        else if (a == "--scene") {
            if (!value(o.scene) || o.scene.empty())
                return fail("--scene needs a scene name");
        } else if (a == "--seconds") {
            // The lower bound sits a millionth of a second under 1/60, at about 0.0166657, so a
            // rounded 0.016666 still counts as one frame and 0.0166 does not.
            if (!value(v))
                return fail("--seconds needs a value: a number of game seconds > 0");
            // Below one frame's time nothing would run at all.
            if (!ParseDouble(v, o.seconds) || o.seconds < kMinSeconds || o.seconds > 1e7)
                return fail("--seconds: \"" + v +
                            "\" is not accepted; give a number of game seconds from 0.0167 "
                            "(one frame) to 10000000");
        } else if (a == "--seed") {
            if (!value(v) || !ParseU64(v, o.seed))
                return fail("--seed needs a whole number >= 0" +
                            (v.empty() ? std::string() : ", got \"" + v + "\""));
        } else if (a == "--data-dir") {
            if (!value(o.dataDir) || o.dataDir.empty())
                return fail("--data-dir needs a folder");
        } else if (a == "--assets") {
            if (!value(o.assetsDir) || o.assetsDir.empty())
                return fail("--assets needs a folder");
        } else if (a == "--screenshot") {
            if (!value(o.screenshot) || o.screenshot.empty())
                return fail("--screenshot needs a PNG file name");
        } else if (a == "--size") {
            if (!value(v))
                return fail("--size needs WIDTHxHEIGHT, e.g. 2400x1080");
            // 2400x1080 splits at index 4 into 2400 and 1080; a second x stays in the right part
            // and makes ParseInt fail.
            auto x = v.find('x');
            if (x == std::string::npos || !ParseInt(v.substr(0, x), o.width) ||
                !ParseInt(v.substr(x + 1), o.height) || o.width < 64 || o.height < 64 ||
                o.width > kMaxSide || o.height > kMaxSide)
                return fail("--size: \"" + v +
                            "\" is not accepted; give WIDTHxHEIGHT, each side from 64 to 4096");
            if (static_cast<long long>(o.width) * o.height > kMaxPixels)
                return fail("--size: \"" + v + "\" is more than the " + std::to_string(kMaxPixels) +
                            " pixels that render the same on every run (e.g. 3200x2048)");
        } else if (a == "--mode") {
            if (!value(o.mode) || (o.mode != "endless" && o.mode != "story"))
                return fail("--mode accepts endless or story");
        } else if (a == "--level") {
            // The upper bound is the game's level count, checked where it is known.
            if (!value(v) || !ParseInt(v, o.level) || o.level < 1)
                return fail("--level needs a story level number from 1");
        } else if (a == "--character") {
            static constexpr const char* kNames[] = {
                "human", "zombie", "mummy", "vampire", "werewolf", "skeleton", "frankenstein"};
            // Cleared first so that a wrong name fails even when an earlier --character had set a
            // valid one. The index in kNames is the stored value, mummy giving 2, so the order of
            // the names has to match CharacterType.
            o.character = -1;
            if (value(v))
                for (int c = 0; c < 7; ++c)
                    if (v == kNames[c])
                        o.character = c;
            if (o.character < 0)
                return fail("--character accepts human, zombie, mummy, vampire, werewolf, "
                            "skeleton or frankenstein");
        } else if (a == "--safe-area") {
            const std::string what = "--safe-area: give L,T,R,B, four screen-pixel insets from 0 "
                                     "to 1000, e.g. 96,0,64,24";
            if (!value(v))
                return fail(what);
            size_t start = 0;
            int n = 0;
            for (; n < 4; ++n) {
                const size_t comma = v.find(',', start);
                const bool last = n == 3;
                // The first three numbers must be followed by a comma and the fourth must not,
                // which refuses both 1,2,3 and 1,2,3,4,5.
                if (last != (comma == std::string::npos))
                    return fail(what + " (got \"" + v + "\")");
                double d = 0;
                if (!ParseDouble(v.substr(start, last ? std::string::npos : comma - start), d) ||
                    !(d >= 0 && d <= 1000))
                    return fail(what + " (got \"" + v + "\")");
                o.safeArea[n] = static_cast<float>(d);
                // For 96,0,64,24 the numbers start at 0, 3, 5 and 8. After the fourth, comma is
                // npos and the sum wraps to 0, which goes unused because the loop ends.
                start = comma + 1;
            }
            o.hasSafeArea = true;
        } else if (a == "--popup") {
            if (!value(o.popup) || o.popup.empty())
                return fail("--popup needs a popup name");
        } else if (a == "--record") {
            if (!value(o.record) || o.record.empty())
                return fail("--record needs a file name for the replay");
        } else if (a == "--replay") {
            if (!value(o.replay) || o.replay.empty())
                return fail("--replay needs a replay file");
        } else if (a == "--window") {
            o.window = true;
        } else if (a == "--input") {
            if (!value(o.input) || o.input.empty())
                return fail("--input needs an input script file");
        } else {
            return fail("unknown flag " + a + " (see --help for the accepted flags)");
        }
    }
    // An empty string here means that the flag was not given, since the loop refuses empty file
    // names.
    if (!o.record.empty() && !o.replay.empty())
        return fail("--record and --replay cannot be used together");
    if (o.window && o.replay.empty())
        return fail("--window goes with --replay FILE");
    if (!o.replay.empty() && !o.input.empty())
        return fail("--input cannot be used with --replay (the replay holds its input)");
    return {};
}

} // namespace app
