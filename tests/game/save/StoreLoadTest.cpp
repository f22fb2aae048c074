// Loading the progress record: first launch and the A/B mark, older shapes, a round trip through
// a second process, and recovery from damaged or missing files.
#include "engine/Prefs.h"
#include "game/save/nrbf/Repair.h"
#include "tests/game/save/SaveSupport.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace savetest;

// The value of an int key as the preference file on disk holds it (so a flush is checked).
int FlushedInt(const fs::path& dir, std::string_view key, int missing = -1) {
    // This store is opened apart from the running engine's own preferences, so a mark set in
    // memory but not yet written shows up here as the old value or as missing.
    engine::PreferenceStore onDisk(dir / "prefs.json");
    return onDisk.GetInt(key, missing);
}

// A row lays out a folder, launches over it once and reads the mark back. With no save the mark
// becomes 0 even over a stored 1. With a save, a missing key becomes 1 and a stored mark stays as
// it was.
TEST(SaveLoad, FirstLaunchWritesANewRecordAndMarksTheABTest) {
    struct Case {
        const char* label;
        bool saveExists;
        int storedMark; // -1: key missing
        int expectedMark;
    };
    const Case cases[] = {
        {"new install", false, -1, 0},
        {"save deleted, preferences kept", false, 1, 0},
        {"player from before the A/B test", true, -1, 1},
        {"later launch of a new install", true, 0, 0},
        {"later launch of an old player", true, 1, 1},
    };
    // The rows share nothing: the folder, the files and the engine are made anew, so a mark
    // written by one row cannot reach the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        gmtest::TempDir dir;
        const nrbf::PlayerData existing = FilledRecord();
        // Whatever the launch should find has to be on disk first, because the Launch constructor
        // already loads the record.
        if (c.saveExists)
            WriteBytes(MainIn(dir.path()), nrbf::Encode(existing));
        if (c.storedMark >= 0) {
            engine::PreferenceStore prefs(dir.path() / "prefs.json");
            prefs.SetInt("priorToABTesting", c.storedMark);
            ASSERT_TRUE(prefs.Save());
        }
        // Capture starts before the launch because the mark is logged while the store loads. A
        // count of 1 also catches the line being logged twice.
        LogCapture log;
        Launch app(dir.path());
        EXPECT_EQ(FlushedInt(dir.path(), "priorToABTesting"), c.expectedMark);
        EXPECT_EQ(log.Count("Pior ABTesting: " + std::to_string(c.expectedMark)), 1);
        EXPECT_EQ(app.store->pendingNotice(), "");
        const nrbf::PlayerData expected = c.saveExists ? existing : nrbf::PlayerData{};
        EXPECT_EQ(app.data(), expected);
        // No Save is called here, so for a first launch this shows that loading itself wrote the
        // new record. An existing record must still decode to what it was.
        EXPECT_EQ(RecordIn(MainIn(dir.path())), expected);
        if (!c.saveExists) {
            // The bytes are compared as well as the record, since two different encodings could
            // decode to equal records.
            EXPECT_EQ(ReadBytes(MainIn(dir.path())), FixtureBytes("new_record.dat"));
        }
    }
}

// The check of a row runs twice, first on the record in memory after loading and then on the
// record decoded from the file after a save. The file must keep its old bytes between the two.
TEST(SaveLoad, OlderRecordsAreRepairedInMemoryAndWrittenAtTheNextSave) {
    struct Case {
        const char* label;
        std::vector<std::uint8_t> file;
        // A plain function pointer takes lambdas without captures, which is why the checks call
        // FilledRecord() again where they need the starting values.
        void (*check)(const nrbf::PlayerData&);
    };
    // Builds a file that departs from the current shape in one way: it takes the filled record,
    // applies the row's change and encodes the result.
    auto shape = [](void (*change)(nrbf::PlayerData&)) {
        nrbf::PlayerData r = FilledRecord();
        change(r);
        return nrbf::Encode(r);
    };
    // The reference file of the older shape, with its diamonds (-5, which no play gives) made
    // positive; the encoder keeps the shape.
    nrbf::PlayerData older = FixtureRecord("old_no_stars.dat");
    older.diamonds = 5;
    const Case cases[] = {
        {"old_no_stars.dat", nrbf::Encode(older),
         [](const nrbf::PlayerData& r) {
             EXPECT_EQ(r.levelWeapons,
                       (std::vector<std::int32_t>{1, 0, 2, 0, 3, 0, 4, 0, 5, 9, 0, 0}));
             EXPECT_EQ(r.unLockedWeapons.size(), 12u);
             // A stars list that the older shape lacks becomes the list of a new record.
             EXPECT_EQ(r.lstStarstInLevels, nrbf::PlayerData{}.lstStarstInLevels);
             // The rest as the file had it.
             EXPECT_EQ(r.experience, 123456789);
             EXPECT_EQ(r.brains, 250);
             EXPECT_EQ(r.diamonds, 5);
             EXPECT_EQ(r.skin, 2);
             EXPECT_EQ(r.totalKills, 800);
             EXPECT_EQ(r.oneRunKillRecord, 90);
             EXPECT_TRUE(r.firstPlayOfTheAplication);
         }},
        {"no unlocked weapons", shape([](nrbf::PlayerData& r) {
             r.SetPresence(nrbf::Member::unLockedWeapons, nrbf::Presence::Absent);
         }),
         [](const nrbf::PlayerData& r) {
             // The absent array comes back as twelve false entries, and the weapon levels beside
             // it must not change with it.
             EXPECT_EQ(r.unLockedWeapons, std::vector<bool>(12, false));
             EXPECT_EQ(r.levelWeapons, FilledRecord().levelWeapons);
         }},
        {"null stars list", shape([](nrbf::PlayerData& r) {
             r.SetPresence(nrbf::Member::lstStarstInLevels, nrbf::Presence::Null);
         }),
         [](const nrbf::PlayerData& r) {
             EXPECT_EQ(r.lstStarstInLevels, nrbf::PlayerData{}.lstStarstInLevels);
         }},
        {"eleven weapon levels",
         shape([](nrbf::PlayerData& r) { r.levelWeapons = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}; }),
         [](const nrbf::PlayerData& r) {
             // The eleven stored levels keep their positions and a 0 is appended as the twelfth,
             // so a short array is padded at its end and not replaced.
             EXPECT_EQ(r.levelWeapons,
                       (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0}));
         }},
        {"stars for 50 levels only", shape([](nrbf::PlayerData& r) {
             r.lstStarstInLevels = nrbf::IntList::FromValues(std::vector<std::int32_t>(50, 2));
         }),
         [](const nrbf::PlayerData& r) {
             // Index 49 is the last of the 50 stored values and keeps its 2. Indexes 50 and 99 are
             // the first and last of the added entries up to 100 levels, and both must read 0.
             EXPECT_EQ(r.lstStarstInLevels.Get(49), 2);
             EXPECT_EQ(r.lstStarstInLevels.Get(50), 0);
             EXPECT_EQ(r.lstStarstInLevels.Get(99), 0);
             EXPECT_GE(r.lstStarstInLevels.Count(), 100u);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        gmtest::TempDir dir;
        WriteBytes(MainIn(dir.path()), c.file);
        {
            Launch app(dir.path());
            c.check(app.data());
            EXPECT_EQ(app.store->pendingNotice(), "");
            // Loading alone leaves the file as it was.
            EXPECT_EQ(ReadBytes(MainIn(dir.path())), c.file);
            // Nothing was changed after loading, yet this save has to write, as it is what brings
            // the repaired shape to disk.
            app.store->Save();
        }
        // The file is decoded directly here and not loaded through a store, so a repair made on
        // loading cannot hide an old shape left in the file.
        const std::optional<nrbf::PlayerData> saved = RecordIn(MainIn(dir.path()));
        ASSERT_TRUE(saved);
        c.check(*saved);
        nrbf::PlayerData again = *saved;
        // ApplyRepairs changes its argument and returns what it repaired, so it gets a copy, and
        // an empty result means there was nothing left to repair.
        EXPECT_TRUE(nrbf::ApplyRepairs(again).empty())
            << "the saved record is of the current shape";
    }
}

// The save is made in a forked child and the load in the parent, so the file is the one way the
// record can travel between the two stores.
TEST(SaveLoad, ASavedRecordComesBackWholeInANewProcessAndUnsavedChangesAreLost) {
    gmtest::TempDir dir;
    const nrbf::PlayerData record = FilledRecord();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The exit status tells the parent what happened: 0 for a clean save, 2 for an error
        // reported by the store, 3 for an exception. The child leaves through _exit, so it neither
        // returns into the test runner nor runs the exit handlers it inherited from the parent.
        int status = 1;
        try {
            Launch app(dir.path());
            app.store->SetData(record);
            app.store->Save();
            status = app.store->lastSaveError().empty() ? 0 : 2;
            app.data().brains += 1000; // changed, never saved: lost with the process
        } catch (...) {
            status = 3;
        }
        ::_exit(status);
    }
    int status = -1;
    // Waiting for the child to end before launching keeps the two stores from working on the same
    // folder at the same time.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // WEXITSTATUS has a meaning only after a normal exit, so a child ended by a signal has to be
    // ruled out first.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    Launch app(dir.path());
    // The child raised brains by 1000 after its save. Equality with the record therefore also
    // shows that the change did not reach the file.
    EXPECT_EQ(app.data(), record); // every field, the 100 stars and all three arrays
    EXPECT_EQ(app.data().lstStarstInLevels.Count(), 100u);
    EXPECT_EQ(app.store->pendingNotice(), "");
}

// Follows one record through two saves. The launch writes the new record, the first save moves it
// to the backup and writes 10, and the second moves 10 to the backup and writes 20.
TEST(SaveLoad, EachSaveKeepsThePreviousGoodFileAsTheBackup) {
    gmtest::TempDir dir;
    Launch app(dir.path());
    EXPECT_FALSE(fs::exists(BackupIn(dir.path()))) << "a new record has no earlier file";
    app.data().brains = 10;
    app.store->Save();
    // The earlier file at this point is the new record written by the launch, not an empty or
    // missing one.
    EXPECT_EQ(RecordIn(BackupIn(dir.path())), nrbf::PlayerData{});
    app.data().brains = 20;
    app.store->Save();
    EXPECT_EQ(RecordIn(MainIn(dir.path()))->brains, 20);
    EXPECT_EQ(RecordIn(BackupIn(dir.path()))->brains, 10);
    // The prefix matches the temporary files made while writing the save, and none may remain once
    // a save has finished.
    EXPECT_TRUE(FilesStartingWith(dir.path(), "PlayerSavefile.dat.tmp").empty());
}

// ------------------------------------------------------------------ recovery

std::vector<std::uint8_t> Truncated() {
    std::vector<std::uint8_t> b = FixtureBytes("filled.dat");
    // Half of a sound file keeps a valid beginning and loses its end, unlike the garbage bytes,
    // which are wrong from the start.
    b.resize(b.size() / 2);
    return b;
}

// Sets up pairs of save and backup, launches over them, and checks the record, the notice, the log
// and the files kept aside. It then saves twice and launches again, to see that recovery leaves a
// folder that loads normally.
TEST(SaveLoad, DamagedOrMissingSaveIsRecoveredFromTheBackupOrKeptAside) {
    const nrbf::PlayerData good = FilledRecord();
    const std::vector<std::uint8_t> goodBytes = nrbf::Encode(good);
    const std::vector<std::uint8_t> garbage = {'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'};
    // This value stands for a file that exists with zero bytes. It differs from std::nullopt, for
    // which no file is written.
    const std::vector<std::uint8_t> none;
    // Decodes, but with values no play produces (one bit flip away from a sound record).
    nrbf::PlayerData odd = good;
    odd.brains = -7;
    // 1 << 24 is 16777216, the number that the expected notice quotes for skin, next to brains -7.
    odd.skin = 1 << 24;
    nrbf::PlayerData corrected = odd;
    // The expected correction comes from ClampToPlay itself, so the test follows its ranges
    // instead of repeating them.
    nrbf::ClampToPlay(corrected);
    struct Case {
        const char* label;
        std::optional<std::vector<std::uint8_t>> main, backup; // empty optional: no file
        bool restored; // the backup's record, else a new one
        const char* noticeStart;
        bool mainKept, backupKept;                // moved aside as "<name>.damaged-<time>"
        const nrbf::PlayerData* record = nullptr; // in place of the two above
    };
    // The rows show an order of preference. A sound backup wins over a save with values out of
    // play, although that save could be corrected. Without a sound backup such a save is corrected
    // and kept. A new record is the last resort, when neither file decodes.
    const Case cases[] = {
        {"main out of play, good backup", nrbf::Encode(odd), goodBytes, true,
         "Your save file could not be read, so your progress was restored from its backup", true,
         false},
        {"main out of play, no backup", nrbf::Encode(odd), std::nullopt, false,
         "Your save file held values no play produces: brains -7, skin 16777216; they were "
         "corrected and the rest of your progress kept; the file as it was is kept as ",
         true, false, &corrected},
        {"both out of play", nrbf::Encode(odd), nrbf::Encode(odd), false,
         "Your save file held values no play produces", true, true, &corrected},
        {"truncated main, good backup", Truncated(), goodBytes, true,
         "Your save file could not be read, so your progress was restored from its backup; "
         "the damaged file was kept as ",
         true, false},
        {"main of the wrong type, good backup", FixtureBytes("two_objects_or_wrong_type.dat"),
         goodBytes, true, "Your save file could not be read, so your progress was restored", true,
         false},
        {"empty main, good backup", none, goodBytes, true,
         "Your save file could not be read, so your progress was restored", true, false},
        {"both damaged", garbage, Truncated(), false,
         "Your save file and its backup could not be read, so a new game was started; the "
         "damaged files were kept as ",
         true, true},
        {"damaged main, no backup", garbage, std::nullopt, false,
         "Your save file could not be read and there was no backup, so a new game was started",
         true, false},
        {"missing main, good backup", std::nullopt, goodBytes, true,
         "Your save file was missing, so your progress was restored from its backup ", false,
         false},
        {"missing main, damaged backup", std::nullopt, garbage, false,
         "Your save file was missing and its backup could not be read, so a new game was "
         "started; the damaged backup was kept as ",
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        gmtest::TempDir dir;
        const fs::path mainPath = MainIn(dir.path()), backupPath = BackupIn(dir.path());
        if (c.main)
            WriteBytes(mainPath, *c.main);
        if (c.backup)
            WriteBytes(backupPath, *c.backup);
        // A row's own record comes first, then the backup's good record, and otherwise a new
        // record is expected. When record is set, the restored flag is not looked at.
        const nrbf::PlayerData expected = c.record     ? *c.record
                                          : c.restored ? good
                                                       : nrbf::PlayerData{};
        {
            // The notice is logged during the launch, so the capture must already be running.
            LogCapture log;
            Launch app(dir.path());
            EXPECT_EQ(app.data(), expected);
            const std::string notice = app.store->pendingNotice();
            // Just the start is compared, because the notice may go on with the name of a kept
            // file, which contains a time.
            EXPECT_TRUE(notice.starts_with(c.noticeStart)) << notice;
            EXPECT_EQ(notice.find('\n'), std::string::npos);
            EXPECT_EQ(log.Count(notice), 1) << "the notice is logged";
            // A player with a save is not a new install.
            EXPECT_EQ(app.engine->prefs().GetInt("priorToABTesting", -1), 1);

            // The damaged files keep their bytes under their new names, which the notice gives.
            const auto mainKept = FilesStartingWith(dir.path(), "PlayerSavefile.dat.damaged-");
            // The backup's kept name continues with ".bak" after the save's name, so this prefix
            // does not match it and the two lists stay separate.
            const auto backupKept =
                FilesStartingWith(dir.path(), "PlayerSavefile.dat.bak.damaged-");
            // These are assertions because the checks below index the first element, which would
            // be out of bounds in an empty list.
            ASSERT_EQ(mainKept.size(), c.mainKept ? 1u : 0u);
            ASSERT_EQ(backupKept.size(), c.backupKept ? 1u : 0u);
            if (c.mainKept) {
                EXPECT_EQ(ReadBytes(mainKept[0]), *c.main);
                // The notice has to contain the path of the kept file, so that the player can find
                // it.
                EXPECT_NE(notice.find(mainKept[0].string()), std::string::npos) << notice;
            }
            if (c.backupKept) {
                EXPECT_EQ(ReadBytes(backupKept[0]), *c.backup);
                EXPECT_NE(notice.find(backupKept[0].string()), std::string::npos) << notice;
            }
            // The recovered (or new) record is in place at once.
            EXPECT_EQ(RecordIn(mainPath), expected);

            // Later saves never reach the kept copies.
            app.data().brains = 1;
            // Two saves are made because one save replaces the main file and moves the former one
            // to the backup. After the second, both names hold records written since the recovery.
            app.store->Save();
            app.data().brains = 2;
            app.store->Save();
            if (c.mainKept) {
                EXPECT_EQ(ReadBytes(mainKept[0]), *c.main);
            }
            if (c.backupKept) {
                EXPECT_EQ(ReadBytes(backupKept[0]), *c.backup);
            }
            app.store->ClearPendingNotice();
            EXPECT_EQ(app.store->pendingNotice(), "");
        }
        // The next launch reads the save directly.
        Launch next(dir.path());
        // 2 is the value from the second save, so the record comes from the main file. The backup
        // holds 1 by then.
        EXPECT_EQ(next.data().brains, 2);
        EXPECT_EQ(next.store->pendingNotice(), "");
    }
}

// The backup's record, read from the fixtures before privileges are dropped: the checkout may
// not be readable by the unprivileged user.
nrbf::PlayerData unreadableSaveBackup;

// The save and the backup as an unprivileged player meets them: the save unreadable (mode 0),
// the backup an older record.
int LoadWithUnreadableSave(const fs::path& dir) {
    // Runs as the unprivileged user and returns a code: 0 when everything holds, 2 for a wrong
    // record, 3 for a wrong notice, 4 when the save reported no error.
    Launch app(dir);
    if (app.data() != unreadableSaveBackup)
        return 2;
    const std::string notice = app.store->pendingNotice();
    // Both phrases are needed: the save could not be read, and it was left in place instead of
    // being moved aside as a damaged one.
    if (notice.find("could not be read") == std::string::npos ||
        notice.find("left as it is") == std::string::npos)
        return 3;
    app.data().brains = 99;
    app.store->Save();
    // A reported error is the good result here. The loaded record is the older one, so writing it
    // out would replace the newer progress in the file that could not be read.
    return app.store->lastSaveError().empty() ? 4 : 0;
}

TEST(SaveLoad, ASaveUnreadableForPermissionIsNoDamageAndIsNeverSavedOver) {
    gmtest::TempDir dir;
    const fs::path mainPath = MainIn(dir.path()), backupPath = BackupIn(dir.path());
    nrbf::PlayerData newer = FilledRecord(), older = FilledRecord();
    // The two records differ in brains, 20 in the save and 10 in the backup, so a comparison tells
    // which file a record came from.
    newer.brains = 20;
    older.brains = 10;
    WriteBytes(mainPath, nrbf::Encode(newer));
    WriteBytes(backupPath, nrbf::Encode(older));
    // The folder is open to everyone, so renaming or creating files in it would succeed. A save
    // that stays in place is then the store's doing and not the folder's.
    fs::permissions(dir.path(), fs::perms::all);
    fs::permissions(mainPath, fs::perms::none);
    fs::permissions(backupPath,
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // The function passed below takes just the folder, so the expected record reaches it through
    // this variable, which has to be set before the call.
    unreadableSaveBackup = older;
    EXPECT_EQ(gmtest::RunUnprivileged(LoadWithUnreadableSave, dir.path()), 0);
    // Read permission has to be given back before the test can decode the file and compare it.
    fs::permissions(mainPath, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(RecordIn(mainPath), newer) << "the save is where it was, unchanged";
    EXPECT_EQ(RecordIn(backupPath), older);
    EXPECT_TRUE(FilesStartingWith(dir.path(), "PlayerSavefile.dat.damaged-").empty());
}

TEST(SaveLoad, HugeFileIsRejectedWithoutReadingIt) {
    gmtest::TempDir dir;
    {
        std::FILE* f = std::fopen(MainIn(dir.path()).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // Seeking 512 MiB ahead and writing one byte gives a file 536870913 bytes long, of which
        // almost nothing is stored.
        ASSERT_EQ(std::fseek(f, 512L * 1024 * 1024, SEEK_SET), 0); // sparse: no disk used
        std::fputc('x', f);
        std::fclose(f);
    }
    Launch app(dir.path());
    EXPECT_EQ(app.data(), nrbf::PlayerData{});
    EXPECT_NE(app.store->pendingNotice().find("could not be read"), std::string::npos);
    // The oversized file is treated like a damaged one: a new record is loaded, a notice is given
    // and the file is moved aside.
    EXPECT_EQ(FilesStartingWith(dir.path(), "PlayerSavefile.dat.damaged-").size(), 1u);
}

TEST(SaveLoad, DeleteFileRemovesTheBackupTooSoTheNextLaunchIsAFirstRun) {
    gmtest::TempDir dir;
    {
        Launch app(dir.path());
        app.data().brains = 5;
        app.store->Save();
        app.data().brains = 6;
        app.store->Save();
        // Asserted first, since finding no backup after the deletion would prove nothing if there
        // had been none before.
        ASSERT_TRUE(fs::exists(BackupIn(dir.path())));
        // DeleteFile is static and takes no folder. It is called while the launch is alive and
        // acts on that launch's files.
        SaveData::DeleteFile();
        EXPECT_FALSE(fs::exists(MainIn(dir.path())));
        EXPECT_FALSE(fs::exists(BackupIn(dir.path())));
    }
    Launch again(dir.path());
    // Had the backup survived, this launch would have restored its record, with brains 5, and
    // given a notice about a missing save.
    EXPECT_EQ(again.data(), nrbf::PlayerData{});
    EXPECT_EQ(again.store->pendingNotice(), "");
    // With both files gone the player counts as a new install, so the mark is 0 and not the 1
    // given after a recovery.
    EXPECT_EQ(FlushedInt(dir.path(), "priorToABTesting"), 0);
}

TEST(SaveLoad, SaveFailureKeepsThePreviousFileAndIsReported) {
    gmtest::TempDir dir;
    Launch app(dir.path());
    app.data().brains = 7;
    app.store->Save();
    ASSERT_EQ(app.store->lastSaveError(), "");
    // A record the encoder refuses (an array far beyond any real save).
    app.data().levelWeapons.assign(nrbf::MAX_ARRAY_ENTRIES + 1, 0);
    // This save must fail without touching the file, which is why the 7 written by the first save
    // is still read back at the end.
    app.store->Save();
    EXPECT_NE(app.store->lastSaveError(), "");
    EXPECT_TRUE(app.store->pendingNotice().starts_with("Your progress could not be saved: "))
        << app.store->pendingNotice();
    EXPECT_EQ(RecordIn(MainIn(dir.path()))->brains, 7);
}

} // namespace
