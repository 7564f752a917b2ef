#pragma once

// Forked children for tests that kill a writer or limit what it may write.

#include "engine/prefs/SqliteSettingsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace prefs_test {

// A forked child; one that a failed assertion left running is killed when this goes away.
struct Child {
    pid_t pid = -1;
    int reports = -1;  // read end of the pipe the child writes ints to

    Child(pid_t p, int fd) : pid(p), reports(fd) {}
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (reports >= 0) close(reports);
    }
};

// Runs `body` in a forked child, which never returns into the test.
template <typename Body>
Child Spawn(Body body) {
    int fds[2];
    if (pipe(fds) != 0) return {-1, -1};
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        body(fds[1]);
        _exit(0);
    }
    close(fds[1]);
    if (pid < 0) close(fds[0]);
    return {pid, pid < 0 ? -1 : fds[0]};
}

inline void Report(int fd, int value) {
    if (write(fd, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) _exit(4);
}

// Blocks for the next report; false once the child is gone.
inline bool ReadReport(int fd, int* value) {
    ssize_t n;
    do {
        n = read(fd, value, sizeof *value);
    } while (n < 0 && errno == EINTR);
    return n == static_cast<ssize_t>(sizeof *value);
}

// Kills the child and returns every report it made, in order.
inline std::vector<int> KillAndCollect(Child& child) {
    kill(child.pid, SIGKILL);
    int status = 0;
    waitpid(child.pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child ended by itself (status " << status << ") before it was killed";
    child.pid = -1;
    std::vector<int> reports;
    int value;
    while (ReadReport(child.reports, &value)) reports.push_back(value);
    return reports;
}

// Waits for a child that ends by itself and returns every report it made, in order; `status` gets
// its exit code, or -1 when a signal ended it.
inline std::vector<int> WaitAndCollect(Child& child, int* status) {
    int raw = 0;
    waitpid(child.pid, &raw, 0);
    child.pid = -1;
    *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::vector<int> reports;
    int value;
    while (ReadReport(child.reports, &value)) reports.push_back(value);
    return reports;
}

inline std::unique_ptr<eng::SqliteSettingsStore> OpenOrExit(const std::string& path) {
    std::string error;
    auto store = eng::SqliteSettingsStore::Open(path, &error);
    if (!store) {
        std::fprintf(stderr, "child: %s\n", error.c_str());
        _exit(3);
    }
    return store;
}

}  // namespace prefs_test
