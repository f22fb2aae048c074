// Any prefs.json: the store loads it (or recovers), every game key reads inside its range, the
// clamp at load leaves nothing to clamp again, and what the store writes loads back to the same
// values without being taken for damage. Never a crash or an unbounded allocation.
#include "engine/Prefs.h"
#include "fuzz/FuzzSupport.h"
#include "game/save/PrefKeys.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
namespace PrefKeys = game::PrefKeys;

namespace {

void Check(bool ok, const char* what) {
    fuzzsupport::Check(ok, "fuzz_prefs", what);
}

const fs::path& Dir() {
    return fuzzsupport::ScratchDir("fuzz-prefs-");
}

// Every key of the table as the game reads it, as text.
std::string Snapshot(const engine::PreferenceStore& p) {
    std::string s;
    for (const PrefKeys::KeyInfo& k : PrefKeys::All) {
        s += std::string(k.name) + "=";
        if (!p.HasKey(k.name))
            s += "-";
        else if (k.type == PrefKeys::Type::Int)
            s += std::to_string(p.GetInt(k.name, 0)) + "/" + std::to_string(p.GetInt(k.name, 1));
        else if (k.type == PrefKeys::Type::Float)
            s +=
                std::to_string(p.GetFloat(k.name, 0)) + "/" + std::to_string(p.GetFloat(k.name, 1));
        else
            s += p.GetString(k.name, "a") + "/" + p.GetString(k.name, "b");
        s += ";";
    }
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& dir = Dir();
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec))
        fs::remove(e.path(), ec);
    const fs::path file = dir / "prefs.json";
    {
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    engine::PreferenceStore p(file);
    PrefKeys::ClampStored(p);
    Check(PrefKeys::ClampStored(p) == 0, "clamping twice changed a value");
    for (float v :
         {PrefKeys::Get(p, PrefKeys::soundVolume), PrefKeys::Get(p, PrefKeys::musicVolume)})
        Check(v >= 0 && v <= 1, "a volume outside 0..1");
    const int level = PrefKeys::Get(p, PrefKeys::maxLevelInStoryReached);
    Check(level >= 0 && level <= 100, "a story level outside its range");
    const std::string before = Snapshot(p);

    Check(p.Save(), "the store could not write its values");
    engine::PreferenceStore again(file);
    Check(again.damagedCopy().empty(), "the store's own file is taken for damage");
    Check(Snapshot(again) == before, "the written values read back differently");
    return 0;
}
