// Any save file: the progress store loads it (or recovers), the record it hands out holds only
// values play can produce, a run played on it keeps them there, and what it saves loads back
// as the same record. Never a crash, an overflow or an unbounded allocation.
#include "engine/Engine.h"
#include "fuzz/FuzzSupport.h"
#include "game/run/GameController.h"
#include "game/save/SaveData.h"
#include "game/save/nrbf/Codec.h"
#include "game/save/nrbf/Repair.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

void Check(bool ok, const char* what) {
    fuzzsupport::Check(ok, "fuzz_save_load", what);
}

const fs::path& Dir() {
    return fuzzsupport::ScratchDir("fuzz-save-");
}

std::vector<std::uint8_t> ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& dir = Dir();
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec))
        fs::remove(e.path(), ec);
    {
        std::ofstream(dir / "PlayerSavefile.dat", std::ios::binary)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    engine::EngineConfig cfg;
    cfg.dataDir = dir;
    cfg.headless = true;
    engine::Engine e(cfg);
    auto* store = e.CreateObject("Services")->AddComponent<game::SaveData>();
    Check(store->HasData(), "no record after Load");
    {
        nrbf::PlayerData r = store->Data();
        Check(nrbf::ApplyRepairs(r).empty(), "the record in use is not of the current shape");
        Check(nrbf::OutOfPlay(r).empty(), "the record in use holds values no play produces");
    }

    // The run's use of the values: the controller reads them at its start, a run adds to them
    // (pickups, kills, experience) and its end writes and saves them.
    auto* gc = e.CreateObject("GameController")->AddComponent<game::GameController>();
    gc->saveData = store;
    e.Frame(1.0f / 60);
    e.Frame(1.0f / 60);
    for (int i = 0; i < 3; ++i) {
        gc->OnBrainPickup();
        gc->OnDiamondPickup(1 << 30);
        gc->OnZombieDeath(game::EnemyTypes::Big, game::WeaponTypes::Spray);
        gc->AddExperience(1 << 30);
    }
    gc->CharSwap();
    for (int level : {-1, 0, 99, 100, 1 << 30})
        store->SetStarsInLevel(level, store->GetStarsInLevel(level) + 1);
    (void)game::GameController::GetActualLevel(store->Data().experience);
    gc->InitGameOver(false);
    for (int i = 0; i < 40; ++i)
        e.Frame(0.2f);

    store->Save();
    if (store->lastSaveError().empty()) {
        const nrbf::DecodeResult back = nrbf::Decode(ReadBytes(dir / "PlayerSavefile.dat"));
        Check(static_cast<bool>(back), "the saved file does not decode");
        Check(*back.record == store->Data(), "the saved file holds another record");
    }
    return 0;
}
