// Crash safety from outside: a child process writes the persons file, the
// settings file or a whole object base in a loop and is killed by SIGKILL at
// random moments; after every kill the file on disk must be a whole
// generation (or, for a base cut between its renames, a set the reader
// refuses), never empty, cut or mixed.

#include "tests/e2e/write_loop.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>

namespace {

struct Tally {
    int kills = 0, finished = 0, refused = 0, bad = 0, advanced = 0; // advanced: a newer generation found
    std::map<std::string, int> faults;
};

class KillWhileWriting : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/korv-kill-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root_ = tmpl;
        write_loop::mapFolder(root_);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    // A child process that writes generation after generation from `first`
    // on (forked, so that it starts at once: kills land in the writing, not in
    // a program's start-up). It tells by one byte on a pipe that it begins.
    pid_t start(const std::function<bool(long)>& write, long first) {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            const char c = 'w';
            if (::write(fds[1], &c, 1) != 1)
                _exit(3);
            for (long g = first;; ++g)
                if (!write(g))
                    _exit(1);
        }
        close(fds[1]);
        char c;
        EXPECT_EQ(read(fds[0], &c, 1), 1);
        close(fds[0]);
        return pid;
    }

    // Writes generation 0 whole, then kills `kills` runs at random moments
    // of up to maxDelayUs after they begin to write, checking the file each
    // time.
    Tally run(const std::function<bool(long)>& write, const std::function<write_loop::Found()>& check,
              int kills, int maxDelayUs) {
        Tally t;
        int status = 0;
        EXPECT_TRUE(write(0)) << "the first write failed";
        std::mt19937 rng(12345);
        std::uniform_int_distribution<int> delay(0, maxDelayUs);
        long last = 0;
        for (int i = 0; i < kills; ++i) {
            const long first = 1 + static_cast<long>(i) * 100000;
            const pid_t pid = start(write, first);
            std::this_thread::sleep_for(std::chrono::microseconds(delay(rng)));
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            if (WIFSIGNALED(status))
                ++t.kills;
            else
                ++t.finished; // ended (by a failed write) before the kill
            const write_loop::Found f = check();
            if (f.refused) {
                ++t.refused;
                continue;
            }
            // The old generation or one this run wrote, and sound.
            const bool known =
                f.generation == last || (f.generation >= first && f.generation < first + 100000);
            if (!f.fault.empty() || !known) {
                ++t.bad;
                ++t.faults[f.fault.empty() ? "an unknown generation" : f.fault];
            } else {
                t.advanced += f.generation != last;
                last = f.generation;
            }
        }
        return t;
    }

    void report(const char* mode, const Tally& t) {
        std::string faults;
        for (const auto& [what, n] : t.faults)
            faults += " " + what + " x" + std::to_string(n);
        std::printf("%s: %d kills, %d found a newer generation, %d refused as mixed, %d bad%s\n", mode,
                    t.kills, t.advanced, t.refused, t.bad, faults.c_str());
        EXPECT_EQ(t.bad, 0) << mode << ":" << faults;
        EXPECT_EQ(t.finished, 0) << mode << ": the writer ended by itself";
    }

    std::string root_;
};

TEST_F(KillWhileWriting, PersonsFileIsAlwaysOneWholeList) {
    report("persons", run(write_loop::writePersons, write_loop::readPersons, 200, 15000));
}

TEST_F(KillWhileWriting, SettingsFileIsNeverEmptyOrCut) {
    report("settings", run(write_loop::writeSettings, write_loop::readSettings, 200, 8000));
}

TEST_F(KillWhileWriting, BaseIsOneBuildOrRefused) {
    report("base", run(write_loop::writeBase, write_loop::readBase, 200, 30000));
}

} // namespace
