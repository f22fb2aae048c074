// A process killed while it saves never leaves a save that fails to load or holds anything but
// the record before or after the interrupted save.
#include "tests/game/save/SaveSupport.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace savetest;

// Record number i: its number is its brains, and the other fields follow from it.
nrbf::PlayerData Numbered(int i) {
    nrbf::PlayerData r;
    r.experience = static_cast<std::int64_t>(i) * 1000003;
    r.brains = i;
    r.diamonds = 2 * i;
    r.levelWeapons[static_cast<std::size_t>(i % 12)] = 1 + i % 5;
    r.unLockedWeapons[static_cast<std::size_t>(i % 12)] = true;
    r.totalKills = i * 7;
    r.skin = i % 7;
    r.lstStarstInLevels.Set(static_cast<std::size_t>(i % 100), 1 + i % 3);
    return r;
}

// Saves records from..∞, telling the parent each number before its save starts; never returns.
[[noreturn]] void SaveForever(const fs::path& dir, int writeFd) {
    try {
        Launch app(dir);
        for (int i = app.data().brains + 1;; ++i) {
            if (::write(writeFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i))
                ::_exit(4);
            app.store->SetData(Numbered(i));
            app.store->Save();
            if (!app.store->lastSaveError().empty())
                ::_exit(5);
        }
    } catch (...) {
        ::_exit(3);
    }
}

TEST(SaveKill, KilledAtRandomMomentsTheSaveAlwaysLoadsAsThePreviousOrTheNextRecord) {
    gmtest::TempDir dir;
    double saveSeconds = 0;
    {
        Launch app(dir.path());
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 1; i <= 10; ++i) {
            app.store->SetData(Numbered(i));
            app.store->Save();
        }
        saveSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / 10;
    }
    // Kills spread over the child's start and its first few saves.
    const int spreadMicros = 2000 + static_cast<int>(saveSeconds * 1e6 * 3);
    std::mt19937 rng(20261223);
    std::uniform_int_distribution<int> delay(0, spreadMicros);

    int onDisk = 10;
    int killedMidRun = 0, foundNext = 0, foundPrevious = 0;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            SaveForever(dir.path(), fds[1]);
        }
        ::close(fds[1]);
        ::usleep(static_cast<useconds_t>(delay(rng)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << status;
        int started = -1, n = 0;
        while (::read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n))
            started = n;
        ::close(fds[0]);

        Launch check(dir.path());
        ASSERT_EQ(check.store->pendingNotice(), "");
        const int found = check.data().brains;
        if (started < 0) {
            EXPECT_EQ(found, onDisk);
        } else {
            ++killedMidRun;
            EXPECT_TRUE(found == started || found == started - 1)
                << "found " << found << ", the save of " << started << " had started";
            found == started ? ++foundNext : ++foundPrevious;
        }
        ASSERT_EQ(check.data(), Numbered(found));
        // The backup, when there is one, is an earlier good record.
        if (fs::exists(BackupIn(dir.path()))) {
            const std::optional<nrbf::PlayerData> backup = RecordIn(BackupIn(dir.path()));
            ASSERT_TRUE(backup);
            EXPECT_LE(backup->brains, found);
            EXPECT_EQ(*backup, Numbered(backup->brains));
        }
        onDisk = found;
    }
    std::printf("save %.0f us; kills after a save started %d (next record %d, previous %d)\n",
                saveSeconds * 1e6, killedMidRun, foundNext, foundPrevious);
    EXPECT_GT(killedMidRun, 0) << "no kill landed while saving";
    EXPECT_TRUE(FilesStartingWith(dir.path(), "PlayerSavefile.dat.damaged").empty());
    // Loading cleared the temporaries the killed writers left.
    EXPECT_TRUE(FilesStartingWith(dir.path(), "PlayerSavefile.dat.tmp-").empty());
    EXPECT_TRUE(FilesStartingWith(dir.path(), "PlayerSavefile.dat.bak.tmp-").empty());
}

} // namespace
