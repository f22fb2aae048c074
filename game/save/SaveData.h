#pragma once
// The progress store: the player's record (PlayerData) in memory and in the save file
// "PlayerSavefile.dat" of the data folder, and the preference keys it owns. A persistent
// singleton: the first SaveData to wake becomes Instance(), survives scene changes and loads the
// record; a later copy destroys its own object. Main thread only.
//
// The save is never lost to a damaged file or an interrupted write:
//  - Save() keeps the previous good file as "PlayerSavefile.dat.bak" and replaces the save
//    atomically (temporary file, flush, rename), so a crash at any moment leaves a readable
//    save holding either the old record or the new one;
//  - a save that cannot be read is moved aside to "PlayerSavefile.dat.damaged-<time>" (never
//    overwritten), the backup is loaded when it decodes, and only when nothing is readable does
//    a new record start; pendingNotice() then tells the player what happened. A save that
//    decodes with values no play produces (nrbf::OutOfPlay) counts as damaged, but when nothing
//    better reads it is used with those values corrected;
//  - a save that cannot be read for a reason outside it (no permission, an I/O error) is left
//    alone and nothing is saved in this process; the backup's record is played when it reads.
#include "engine/Delegate.h"
#include "engine/Object.h"
#include "game/save/PrefKeys.h"
#include "game/save/nrbf/PlayerData.h"
#include "game/shared/Enums.h"
#include "game/shared/IProgressStore.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class SaveData : public engine::Component, public IProgressStore {
public:
    static constexpr std::string_view PlayerSaveFilePath = "PlayerSavefile.dat";
    // Appended to the save file's name for the last good copy.
    static constexpr std::string_view BackupSuffix = ".bak";
    static constexpr std::string_view saveNameVolume = PrefKeys::soundVolume.name;
    static constexpr std::string_view saveNameMusic = PrefKeys::musicVolume.name;
    static constexpr std::string_view applicationFirstRun = PrefKeys::applicationFirstRun.name;
    static constexpr std::string_view lastRoulleteItem = PrefKeys::lastRoulleteItem.name;
    static constexpr std::string_view lastRouletteDate = PrefKeys::lastRouletteDate.name;
    static constexpr std::string_view lastDailyGiftDate = PrefKeys::lastDailyGiftDate.name;
    static constexpr std::string_view dailyGiftCount = PrefKeys::dailyGiftCount.name;
    static constexpr std::string_view maxLevelInStoryReached =
        PrefKeys::maxLevelInStoryReached.name;
    static constexpr std::string_view priorToABTesting = PrefKeys::priorToABTesting.name;

    // The remote configuration's game type, while one is live; it sets this when it starts and
    // clears it when it goes. Empty: there is no game type to test, and UnlockLevel reports
    // nothing to the advertising service.
    static inline engine::Delegate<RemoteGameType()> remoteGameType;

    // The live store, or nullptr before the first one wakes.
    static SaveData* Instance();

    // The record in memory; callers change its fields and call Save() when a change must last.
    // Throws GameError "SaveData: no record loaded" before Load().
    nrbf::PlayerData& Data();
    const nrbf::PlayerData& Data() const;
    // Replaces the record; writes through spans handed out for the old one are dropped.
    void SetData(nrbf::PlayerData data);
    bool HasData() const { return _playerData.has_value(); }

    // Reads the record (see the header comment for damaged files) and repairs older shapes; the
    // repairs reach the file at the next Save(). Sets "priorToABTesting": 0 when there was no
    // save at all (and a new record is written), 1 when there was one and the key is missing.
    // Runs once, when the store wakes; never throws for a bad file.
    void Load();
    // Writes the whole record; nothing without one. A failure keeps the previous file, is
    // logged, shown through pendingNotice() and kept in lastSaveError().
    void Save() override;
    // Why the last Save() wrote nothing, or empty when it succeeded.
    const std::string& lastSaveError() const { return lastSaveError_; }

    // One line for the player about what happened to the save (restored from the backup, new
    // record started, could not save), naming the damaged file's new place; empty when all is
    // well. A menu shows it and clears it.
    const std::string& pendingNotice() const { return notice_; }
    void ClearPendingNotice() { notice_.clear(); }

    // When the highest unlocked story level was finished, unlocks the next one and flushes the
    // preference store; replaying an older level unlocks nothing. The level is then reported to
    // the advertising service when the remote game type is Story and both exist.
    void UnlockLevel(int ActualLevelFinished) override;

    // The save file and its backup in the running engine's data folder.
    static std::filesystem::path SavePath();
    static std::filesystem::path BackupPath();
    // Deletes the save file and its backup (a reset must not come back from the backup).
    static void DeleteFile();
    // Deletes every key of the preference store.
    static void ResetAllPlayerPref();
    // "soundVolume" / "musicVolume"; 0.0 when missing.
    static float GetSoundLevel();
    static float GetMusicLevel();
    // Stored at once; the preference file follows at its next save.
    static void SetSoundLevel(float volume);
    static void SetMusicLevel(float music);
    // The player level of the live record's experience (1 without a record).
    static int GetActualLevel();

    // --- IProgressStore: the live record's fields and the volumes ---
    int64_t& experience() override { return Data().experience; }
    int& brains() override { return Data().brains; }
    int& diamonds() override { return Data().diamonds; }
    int& skin() override { return Data().skin; }
    int& nearDeathKills() override { return Data().nearDeathKills; }
    int& sprayKills() override { return Data().sprayKills; }
    int& deaths() override { return Data().deaths; }
    int& boxPickups() override { return Data().boxPickups; }
    int& bigZombieKills() override { return Data().bigZombieKills; }
    int& totalKills() override { return Data().totalKills; }
    int& oneRunKillRecord() override { return Data().oneRunKillRecord; }
    // Past the end of the stars list reads 0; setting there first extends it with zeros. A
    // negative level, or one beyond what a save file can hold, is ignored.
    int GetStarsInLevel(int level) override;
    void SetStarsInLevel(int level, int stars) override;
    std::span<int> levelWeapons() override { return Data().levelWeapons; }
    // The record keeps these as std::vector<bool>, whose packed bits no span can view: the span
    // views a copy, and what is written through it reaches the record at the next Data(),
    // Save() or request of the same span (only the entries written, so a change made through
    // Data() meanwhile stays). Valid until SetData, Load or a request that finds the record's
    // array grown.
    std::span<bool> unLockedWeapons() override;
    std::span<bool> unlockedCharacters() override;
    float StoredSoundLevel() override { return GetSoundLevel(); }
    float StoredMusicLevel() override { return GetMusicLevel(); }
    void StoreSoundLevel(float volume) override { SetSoundLevel(volume); }
    void StoreMusicLevel(float music) override { SetMusicLevel(music); }

    // Claims the singleton (or destroys this copy's object) and loads the record.
    void Awake() override;
    // Releases the singleton.
    void OnDestroy() override;

private:
    struct ReadResult {
        std::optional<nrbf::PlayerData> record; // decoded, with values play can produce
        std::vector<std::uint8_t> bytes;
        std::string problem;
        // Decoded, but holding values no play produces: used, corrected, only when nothing
        // better reads.
        std::optional<nrbf::PlayerData> outOfPlay;
        // Not read for a reason outside the file (permission, I/O): not damage.
        bool ioError = false;
    };
    static ReadResult ReadRecord(const std::filesystem::path& path);
    void Adopt(nrbf::PlayerData record, const std::filesystem::path& from);
    std::filesystem::path KeepDamaged(const std::filesystem::path& path,
                                      const std::string& problem);
    // Logs text and adds it to the pending notice.
    void SetNotice(std::string text);

    // A copy of a record's bool array handed out as a span, and the values it was handed out
    // with, so that only entries written through the span are carried back.
    class BoolView {
    public:
        // Carries the span's writes into source, then views a fresh copy of it.
        std::span<bool> Refresh(std::vector<bool>& source);
        void CarryBack(std::vector<bool>& target);
        // Pending writes are dropped.
        void Forget();

    private:
        std::unique_ptr<bool[]> values_;
        std::vector<bool> handedOut_;
        std::size_t size_ = 0;
        std::size_t capacity_ = 0;
    };
    // Carries the views' writes into the record.
    void CarryBackViews();

    std::optional<nrbf::PlayerData> _playerData;
    BoolView weaponsView_, charactersView_;
    // The bytes of the newest record known to be on disk and readable: what the backup becomes
    // at the next save. Empty for a record never written.
    std::vector<std::uint8_t> lastGood_;
    // What the backup file is known to hold, so an unchanged backup is not rewritten.
    std::optional<std::vector<std::uint8_t>> backupHolds_;
    std::vector<std::uint8_t> encoded_;
    // Set when a damaged file could not be moved aside: saving would overwrite it.
    std::string saveBlocked_;
    std::string lastSaveError_;
    std::string notice_;
};

} // namespace game
