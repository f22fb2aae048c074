/*
 * Keeps the player's progress in memory and on disk. Awake claims the singleton and loads the main
 * file, else its backup, else a new record; damaged files are moved aside and what happened is
 * gathered in notice_. Callers change the record through Data() or through bool spans, whose
 * writes are carried back at the next Data() or Save(). Save writes the backup from the last good
 * bytes, then the main file from the current record. Once saveBlocked_ is set, Save writes nothing
 * until a new Load clears it.
 */
#include "game/save/SaveData.h"

#include "engine/Engine.h"
#include "engine/Error.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Singleton.h"
#include "game/run/GameController.h"
#include "game/save/nrbf/Codec.h"
#include "game/save/nrbf/Repair.h"
#include "game/services/IAdsImplementation.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <string>
#include <system_error>
#include <unistd.h>

namespace game {

namespace fs = std::filesystem;

static_assert(GameController::ExperienceCap == nrbf::MAX_EXPERIENCE,
              "the run stops experience where the save's bound is");

namespace {

fs::path SaveFileIn(const fs::path& dir) {
    return dir / SaveData::PlayerSaveFilePath;
}

fs::path BackupFileIn(const fs::path& dir) {
    fs::path p = SaveFileIn(dir);
    // += lengthens the file name itself; / would make the suffix a file inside a directory of that
    // name.
    p += SaveData::BackupSuffix;
    return p;
}

std::string_view AsChars(const std::vector<std::uint8_t>& bytes) {
    // The view borrows the vector's memory, so the vector must outlive it and stay unchanged while
    // it is used.
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

} // namespace

SaveData* SaveData::Instance() {
    return engine::Singleton<SaveData>::instance();
}

// Throws when no record is loaded, so callers that may run early check HasData() first. Flags
// written through a span are carried back here, which makes them visible to whoever reads the
// record next.
nrbf::PlayerData& SaveData::Data() {
    if (!_playerData)
        throw engine::GameError("SaveData: no record loaded");
    CarryBackViews();
    return *_playerData;
}

const nrbf::PlayerData& SaveData::Data() const {
    // Reading also has to carry the span writes back, which changes the record, hence the cast to
    // the other overload.
    return const_cast<SaveData*>(this)->Data();
}

void SaveData::SetData(nrbf::PlayerData data) {
    // Both views are forgotten before the record is replaced; otherwise flags written for the old
    // record would be carried into the new one.
    weaponsView_.Forget();
    charactersView_.Forget();
    _playerData = std::move(data);
}

// ------------------------------------------------------------------ bool views

std::span<bool> SaveData::BoolView::Refresh(std::vector<bool>& source) {
    // A vector<bool> packs its flags and has no bool objects to point at, so the span shows a
    // separate buffer. Writes still pending from an earlier span are carried back first, or the
    // copy below would overwrite them.
    CarryBack(source);
    if (source.size() > capacity_) {
        // Growing replaces the buffer, so spans taken before this point must not be used again;
        // fetch a new one after the list has grown.
        values_ = std::make_unique<bool[]>(source.size());
        capacity_ = source.size();
    }
    size_ = source.size();
    for (std::size_t i = 0; i < size_; ++i)
        values_[i] = source[i];
    // The flags as they are now, kept so that CarryBack can tell which ones the span's holder has
    // changed.
    handedOut_ = source;
    return {values_.get(), size_};
}

// Copies only the flags that differ from what was handed out. If a flag went out as false and the
// record has since set it to true directly, the untouched buffer still equals handedOut_ and the
// record keeps its true.
void SaveData::BoolView::CarryBack(std::vector<bool>& target) {
    // The record's list may have become shorter since the span was taken; entries beyond its end
    // are dropped.
    const std::size_t n = std::min(size_, target.size());
    for (std::size_t i = 0; i < n; ++i)
        if (values_[i] != handedOut_[i]) {
            target[i] = values_[i];
            handedOut_[i] = values_[i];
        }
}

void SaveData::BoolView::Forget() {
    // The buffer stays (a stale span may still be written), but nothing of it is carried back.
    size_ = 0;
}

void SaveData::CarryBackViews() {
    if (!_playerData)
        return;
    weaponsView_.CarryBack(_playerData->unLockedWeapons);
    charactersView_.CarryBack(_playerData->unlockedCharacters);
}

std::span<bool> SaveData::unLockedWeapons() {
    return weaponsView_.Refresh(Data().unLockedWeapons);
}

std::span<bool> SaveData::unlockedCharacters() {
    return charactersView_.Refresh(Data().unlockedCharacters);
}

// ------------------------------------------------------------------ lifecycle

void SaveData::Awake() {
    // A second instance that loses the claim must not load, since loading can move files and write
    // to them.
    if (!engine::Singleton<SaveData>::Claim(this))
        return;
    Load();
}

void SaveData::OnDestroy() {
    engine::Singleton<SaveData>::Release(this);
}

// ------------------------------------------------------------------ load

SaveData::ReadResult SaveData::ReadRecord(const fs::path& path) {
    // Ends in one of three ways: record is set, outOfPlay is set along with a problem naming the
    // values, or only problem is set. ioError separates a file that could not be read from one
    // whose content is bad, because Load may move the second aside but not the first.
    ReadResult r;
    // A save is about a kilobyte: the cap refuses a huge file before reading it.
    std::string text, error;
    engine::Files::ReadFailure why = engine::Files::ReadFailure::None;
    if (!engine::Files::ReadAll(path, text, &error, nrbf::MAX_FILE_BYTES, &why)) {
        r.problem = error;
        r.ioError = why == engine::Files::ReadFailure::Io;
        return r;
    }
    r.bytes.assign(text.begin(), text.end());
    nrbf::DecodeResult decoded = nrbf::Decode(r.bytes);
    if (!decoded) {
        r.problem = decoded.error.ToString();
        return r;
    }
    // The play check runs on a repaired copy, so an older shape is not taken for bad values. The
    // record itself is returned unrepaired, which leaves Adopt to repair it and log what was done.
    nrbf::PlayerData repaired = *decoded.record;
    nrbf::ApplyRepairs(repaired);
    if (const std::vector<std::string> odd = nrbf::OutOfPlay(repaired); !odd.empty()) {
        r.problem = "values no play produces:";
        // Names at most four values: with six odd ones the text lists four and ends in "and 2
        // more".
        for (std::size_t i = 0; i < odd.size() && i < 4; ++i)
            r.problem += (i ? ", " : " ") + odd[i];
        if (odd.size() > 4)
            r.problem += " and " + std::to_string(odd.size() - 4) + " more";
        r.outOfPlay = std::move(decoded.record);
        return r;
    }
    r.record = std::move(decoded.record);
    return r;
}

// Takes over a decoded record after repairing it. It touches neither lastGood_ nor the files, so
// the caller decides which bytes count as good.
void SaveData::Adopt(nrbf::PlayerData record, const fs::path& from) {
    const std::vector<nrbf::Repair> repairs = nrbf::ApplyRepairs(record);
    if (!repairs.empty()) {
        std::string names;
        for (const nrbf::Repair& r : repairs)
            names += (names.empty() ? "" : ", ") + nrbf::RepairName(r);
        engine::Log::Info("Save file %s is of an older shape; repaired: %s", from.c_str(),
                          names.c_str());
    }
    _playerData = std::move(record);
}

// Returns the new path, or an empty one when the move failed. In that case saveBlocked_ is set, so
// that a later Save cannot overwrite the only copy of the damaged file.
fs::path SaveData::KeepDamaged(const fs::path& path, const std::string& problem) {
    fs::path kept = engine::Files::MoveAside(path, "damaged");
    if (kept.empty()) {
        saveBlocked_ = "the damaged file " + path.string() + " could not be moved aside";
        engine::Log::Error("Save file %s cannot be read (%s) and could not be moved aside; "
                           "nothing will be saved over it",
                           path.c_str(), problem.c_str());
    } else {
        engine::Log::Error("Save file %s cannot be read (%s); moved aside to %s", path.c_str(),
                           problem.c_str(), kept.c_str());
    }
    return kept;
}

void SaveData::SetNotice(std::string text) {
    engine::Log::Warning("%s", text.c_str());
    // A failed save right after a recovery must not hide what the recovery said.
    notice_ = notice_.empty() ? std::move(text) : notice_ + "; " + text;
}

void SaveData::Load() {
    const fs::path dir = engine().dataDir();
    const fs::path mainPath = SaveFileIn(dir), backupPath = BackupFileIn(dir);
    // A write killed between creating its temporary file and renaming it leaves it behind.
    engine::Files::RemoveStaleTemporaries(dir);
    // Everything from an earlier load is dropped first, including a block on saving and any flags
    // still waiting in the views.
    weaponsView_.Forget();
    charactersView_.Forget();
    _playerData.reset();
    lastGood_.clear();
    backupHolds_.reset();
    saveBlocked_.clear();
    notice_.clear();

    // A file whose presence cannot be told is treated as there: reading it tells why.
    std::error_code mainError, backupError;
    const bool mainExists = fs::exists(mainPath, mainError) || mainError;
    const bool backupExists = fs::exists(backupPath, backupError) || backupError;

    // A player whose save (or its backup) is there played before the A/B test began.
    engine::PreferenceStore& prefs = engine().prefs();
    // Clamping comes before the flag is written or read, because it may delete a priorToABTesting
    // that is outside 0 to 1.
    PrefKeys::ClampStored(prefs);
    if (!mainExists && !backupExists) {
        // Stored before the Save below creates a save file, since that file would make this new
        // player look like an old one at the next launch.
        PrefKeys::Set(prefs, PrefKeys::priorToABTesting, 0);
        prefs.Save();
    } else if (!prefs.HasKey(priorToABTesting)) {
        PrefKeys::Set(prefs, PrefKeys::priorToABTesting, 1);
        prefs.Save();
    }
    engine::Log::Info("Pior ABTesting: %d", PrefKeys::Get(prefs, PrefKeys::priorToABTesting));

    if (!mainExists && !backupExists) {
        _playerData = nrbf::PlayerData{};
        Save();
        return;
    }

    fs::path mainKept;
    ReadResult main, backup;
    if (mainExists) {
        main = ReadRecord(mainPath);
        if (main.record) {
            Adopt(std::move(*main.record), mainPath);
            // These bytes become the backup at the first Save: backupHolds_ is still unset and so
            // differs from them. The backup file is not read on this path.
            lastGood_ = std::move(main.bytes);
            return;
        }
        if (main.ioError) {
            // Not damage: the file stays as it is and nothing is written over it this session.
            saveBlocked_ =
                "the save file " + mainPath.string() + " could not be read (" + main.problem + ")";
            if (backupExists)
                backup = ReadRecord(backupPath);
            // Only a sound backup is played from here. lastGood_ stays empty, and the block set
            // above keeps both files as they are.
            if (backup.record)
                Adopt(std::move(*backup.record), backupPath);
            else
                _playerData = nrbf::PlayerData{};
            SetNotice("Your save file could not be read (" + main.problem +
                      "); it was left as it is and progress will not be saved in this session" +
                      (backupExists && _playerData && backup.problem.empty()
                           ? "; you are playing with the progress of its backup"
                           : ""));
            return;
        }
        mainKept = KeepDamaged(mainPath, main.problem);
    }

    fs::path backupKept;
    if (backupExists) {
        backup = ReadRecord(backupPath);
        if (backup.record) {
            Adopt(std::move(*backup.record), backupPath);
            // Both members get the same bytes, so the Save below sees that the backup is up to
            // date and writes only the main file. The copy has to come before the move.
            lastGood_ = backup.bytes;
            backupHolds_ = std::move(backup.bytes);
            if (!mainExists)
                SetNotice("Your save file was missing, so your progress was restored from its "
                          "backup " +
                          backupPath.string());
            else if (!mainKept.empty())
                SetNotice("Your save file could not be read, so your progress was restored from "
                          "its backup; the damaged file was kept as " +
                          mainKept.string());
            else
                SetNotice("Your save file could not be read and could not be moved aside, so "
                          "progress will not be saved in this session; the damaged file is " +
                          mainPath.string());
            // Put the record back in place at once, so the next launch reads it directly.
            Save();
            return;
        }
        // A backup that merely could not be read may be sound, so only one with bad content is
        // moved aside.
        if (!backup.ioError)
            backupKept = KeepDamaged(backupPath, backup.problem);
    }

    // Nothing sound reads: a record that only holds some values no play produces keeps the
    // rest of its progress, with those values corrected.
    if (main.outOfPlay || backup.outOfPlay) {
        // The main file wins when both qualify, since the backup is written from earlier bytes.
        const bool fromMain = main.outOfPlay.has_value();
        const ReadResult& used = fromMain ? main : backup;
        Adopt(std::move(fromMain ? *main.outOfPlay : *backup.outOfPlay),
              fromMain ? mainPath : backupPath);
        // Clamping follows the repairs made in Adopt, the same order in which ReadRecord judged
        // the record. lastGood_ stays empty, so the Save below writes no backup from the
        // uncorrected bytes.
        nrbf::ClampToPlay(*_playerData);
        const fs::path kept = fromMain ? mainKept : backupKept;
        std::string where = (kept.empty() ? (fromMain ? mainPath : backupPath) : kept).string();
        // Completes "the file" in the notice: with two kept files it reads "the files as they were
        // are kept as", otherwise "the file as it was is kept as".
        if (fromMain && !backupKept.empty())
            where = "s as they were are kept as " + where + " and " + backupKept.string();
        else
            where = " as it was is kept as " + where;
        SetNotice("Your save file held " + used.problem +
                  "; they were corrected and the rest of "
                  "your progress kept; the file" +
                  where);
        if (!saveBlocked_.empty())
            SetNotice("Progress will not be saved in this session because " + saveBlocked_);
        Save();
        return;
    }

    // Neither file gave a usable record. Each path in the message falls back on the original one
    // when the file was not moved.
    _playerData = nrbf::PlayerData{};
    std::string what;
    if (mainExists && backupExists)
        what = "Your save file and its backup could not be read, so a new game was started; "
               "the damaged files were kept as " +
               (mainKept.empty() ? mainPath : mainKept).string() + " and " +
               (backupKept.empty() ? backupPath : backupKept).string();
    else if (mainExists)
        what = "Your save file could not be read and there was no backup, so a new game was "
               "started; the damaged file was kept as " +
               (mainKept.empty() ? mainPath : mainKept).string();
    else
        what = "Your save file was missing and its backup could not be read, so a new game was "
               "started; the damaged backup was kept as " +
               (backupKept.empty() ? backupPath : backupKept).string();
    if (!saveBlocked_.empty())
        what += "; progress will not be saved in this session because " + saveBlocked_;
    SetNotice(std::move(what));
    Save();
}

// ------------------------------------------------------------------ save

void SaveData::Save() {
    // The backup stays one save behind. After saving A and then B, lastGood_ is A when B is
    // written, so the backup receives A and the main file B. Failures do not throw: they leave
    // their text in lastSaveError_, which is cleared at the start of each call.
    lastSaveError_.clear();
    if (!_playerData)
        return;
    if (!saveBlocked_.empty()) {
        lastSaveError_ = saveBlocked_;
        engine::Log::Warning("Progress not saved: %s", saveBlocked_.c_str());
        return;
    }
    CarryBackViews();
    try {
        // Encoding finishes in memory before any file is opened, so a record that cannot be
        // encoded leaves both files untouched.
        nrbf::Encode(*_playerData, encoded_);
    } catch (const nrbf::EncodeError& e) {
        lastSaveError_ = e.what();
        SetNotice(std::string("Your progress could not be saved: ") + e.what());
        return;
    }

    const fs::path dir = engine().dataDir();
    std::string error;
    // The backup first: a kill between the two writes leaves the old record in both files.
    if (!lastGood_.empty() && backupHolds_ != lastGood_) {
        // A failed backup is only logged and the main file is still written. backupHolds_ keeps
        // its old value, so the next Save tries the backup again.
        if (engine::Files::WriteAtomic(BackupFileIn(dir), AsChars(lastGood_), &error))
            backupHolds_ = lastGood_;
        else
            engine::Log::Warning("Save backup not written: %s", error.c_str());
    }
    if (!engine::Files::WriteAtomic(SaveFileIn(dir), AsChars(encoded_), &error)) {
        // lastGood_ is left alone, as it still describes the last record known to be good.
        lastSaveError_ = error;
        SetNotice("Your progress could not be saved: " + error);
        return;
    }
    // Swapped only after the main file is written: these bytes are now the good ones and go to the
    // backup at the next Save.
    lastGood_.swap(encoded_);
}

// ------------------------------------------------------------------ levels

void SaveData::UnlockLevel(int ActualLevelFinished) {
    engine::PreferenceStore& prefs = engine().prefs();
    // Only finishing the highest unlocked level opens the next: with 5 stored, finishing 5 stores
    // 6, while replaying 3 changes nothing.
    if (ActualLevelFinished != PrefKeys::Get(prefs, PrefKeys::maxLevelInStoryReached))
        return;
    // Adding 1 to INT_MAX would overflow, which is undefined for int.
    if (ActualLevelFinished == INT_MAX)
        return;
    PrefKeys::Set(prefs, PrefKeys::maxLevelInStoryReached, ActualLevelFinished + 1);
    prefs.Save();
    // remoteGameType may be unset, and calling it then would fail, so it is tested first. The
    // finished level is reported, not the one just unlocked.
    if (remoteGameType && remoteGameType() == RemoteGameType::Story)
        if (IAdsImplementation* ads = IAdsImplementation::Instance())
            ads->LogLevelEnded(ActualLevelFinished);
}

// ------------------------------------------------------------------ stars

int SaveData::GetStarsInLevel(int level) {
    // A negative level would turn into a huge index in the cast below.
    if (level < 0)
        return 0;
    return Data().lstStarstInLevels.Get(static_cast<std::size_t>(level));
}

void SaveData::SetStarsInLevel(int level, int stars) {
    if (level < 0)
        return;
    const auto index = static_cast<std::size_t>(level);
    // Checked before the list grows, so a wrong level number cannot pad the record past what a
    // save holds.
    if (index >= nrbf::MAX_ARRAY_ENTRIES) {
        engine::Log::Warning("SaveData: no stars kept for level %d (a save holds %zu levels)",
                             level, nrbf::MAX_ARRAY_ENTRIES);
        return;
    }
    nrbf::IntList& list = Data().lstStarstInLevels;
    // Levels skipped on the way get 0 stars: with 2 entries and level 5, four zeros are added and
    // the last of them is then set.
    while (list.Count() <= index)
        list.Add(0);
    list.Set(index, stars);
}

// ------------------------------------------------------------------ statics

fs::path SaveData::SavePath() {
    return SaveFileIn(engine::Engine::Get().dataDir());
}

fs::path SaveData::BackupPath() {
    return BackupFileIn(engine::Engine::Get().dataDir());
}

void SaveData::DeleteFile() {
    // The error code form keeps remove from throwing, and a file that is not there is no error.
    // The record in memory stays, so a later Save creates the file again.
    std::error_code ec;
    fs::remove(SavePath(), ec);
    fs::remove(BackupPath(), ec);
}

void SaveData::ResetAllPlayerPref() {
    // Covers the preferences only; the save file and its backup are not touched.
    engine::Engine::Get().prefs().DeleteAll();
}

float SaveData::GetSoundLevel() {
    return PrefKeys::Get(engine::Engine::Get().prefs(), PrefKeys::soundVolume);
}

float SaveData::GetMusicLevel() {
    return PrefKeys::Get(engine::Engine::Get().prefs(), PrefKeys::musicVolume);
}

void SaveData::SetSoundLevel(float volume) {
    // Kept as given: a volume of 1.5 is stored as it is and GetSoundLevel answers 1.
    PrefKeys::Set(engine::Engine::Get().prefs(), PrefKeys::soundVolume, volume);
}

void SaveData::SetMusicLevel(float music) {
    PrefKeys::Set(engine::Engine::Get().prefs(), PrefKeys::musicVolume, music);
}

int SaveData::GetActualLevel() {
    SaveData* store = Instance();
    // Without a store or a loaded record the level is worked out from 0 experience; the HasData()
    // test keeps Data() from throwing.
    const int64_t exp = store && store->HasData() ? store->Data().experience : 0;
    return GameController::GetActualLevel(exp);
}

} // namespace game
