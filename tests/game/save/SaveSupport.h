#pragma once
// One launch of the app over a given data folder (an engine and the progress store on a
// persistent object), log capture, and the reference save files.
#include "engine/Engine.h"
#include "engine/Files.h"
#include "game/save/SaveData.h"
#include "game/save/nrbf/Codec.h"
#include "game/save/nrbf/Repair.h"
#include "tests/support/LogLines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace savetest {

namespace fs = std::filesystem;
using game::SaveData;

inline std::vector<std::uint8_t> FixtureBytes(const std::string& name) {
    std::string text;
    std::string error;
    const bool ok = engine::Files::ReadAll(fs::path(GM_TEST_DATA) / "nrbf" / name, text, &error);
    EXPECT_TRUE(ok) << error;
    return {text.begin(), text.end()};
}

inline nrbf::PlayerData FixtureRecord(const std::string& name) {
    nrbf::DecodeResult d = nrbf::Decode(FixtureBytes(name));
    EXPECT_TRUE(d) << name << ": " << d.error.ToString();
    return d ? *d.record : nrbf::PlayerData{};
}

inline void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::string error;
    ASSERT_TRUE(engine::Files::WriteAtomic(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &error))
        << error;
}

inline std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
    std::string text;
    if (!engine::Files::ReadAll(path, text))
        return {};
    return {text.begin(), text.end()};
}

// The record a file holds, or nothing when it does not decode.
inline std::optional<nrbf::PlayerData> RecordIn(const fs::path& path) {
    return nrbf::Decode(ReadBytes(path)).record;
}

inline fs::path MainIn(const fs::path& dir) {
    return dir / "PlayerSavefile.dat";
}
inline fs::path BackupIn(const fs::path& dir) {
    return dir / "PlayerSavefile.dat.bak";
}

// Files of dir whose names start with prefix.
inline std::vector<fs::path> FilesStartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> out;
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
        if (e.path().filename().string().starts_with(prefix))
            out.push_back(e.path());
    return out;
}

using LogCapture = gmtest::LogLines;

// One launch of the game over dir: its engine, and the store on a persistent object, loaded.
struct Launch {
    std::unique_ptr<engine::Engine> engine;
    SaveData* store = nullptr;

    explicit Launch(const fs::path& dir) {
        engine::EngineConfig cfg;
        cfg.dataDir = dir;
        cfg.assetsDir = GM_SOURCE_ASSETS;
        cfg.headless = true;
        engine = std::make_unique<engine::Engine>(cfg);
        store = engine->CreateObject("PersistentServices")->AddComponent<SaveData>();
    }
    nrbf::PlayerData& data() { return store->Data(); }
};

// A record with every field away from the new-record value, in the current shape, and every
// value one that play can produce (the fixture's extremes brought into range).
inline nrbf::PlayerData FilledRecord() {
    nrbf::PlayerData r = FixtureRecord("filled.dat");
    nrbf::ClampToPlay(r);
    r.brains = 123456 + 17;
    r.shopOption = 1;
    r.oneRunKillRecord = 321;
    r.lstStarstInLevels.Set(99, 3);
    return r;
}

} // namespace savetest
