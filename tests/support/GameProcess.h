#pragma once

// Child processes for tests that run the real binary: started with fork and exec, ended (SIGTERM,
// then SIGKILL) when they go out of scope, so a failing test leaves neither a server nor a game
// behind.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace trove_test {

// Polls `done` every 50 ms until it holds or `limit` has passed.
inline bool WaitFor(std::chrono::milliseconds limit, const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

class Child {
  public:
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Starts `argv` with `env` added to this process's environment, its output into `log`.
    // Descriptors opened without close-on-exec stay open in it.
    bool Start(const std::vector<std::string>& argv, const std::vector<std::string>& env,
               const std::filesystem::path& log) {
        return Launch(argv, env, log, false);
    }
    // The same, for a conversation: its standard input and output are ours (Say, ReadLine); only
    // its standard error goes into `log`.
    bool StartTalking(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                      const std::filesystem::path& log) {
        return Launch(argv, env, log, true);
    }

    [[nodiscard]] pid_t Pid() const { return pid_; }

    // One line to its standard input; false once it no longer reads.
    bool Say(const std::string& line) {
        const std::string text = line + "\n";
        size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = ::write(in_, text.data() + done, text.size() - done);
            if (n <= 0) return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }
    // Its next line of standard output, without the newline; nullopt when none came within `limit`.
    std::optional<std::string> ReadLine(std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        for (;;) {
            if (const size_t nl = pending_.find('\n'); nl != std::string::npos) {
                std::string line = pending_.substr(0, nl);
                pending_.erase(0, nl + 1);
                return line;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0 || out_ < 0) return std::nullopt;
            pollfd p{out_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            char buffer[4096];
            const ssize_t n = ::read(out_, buffer, sizeof buffer);
            if (n <= 0) return std::nullopt;
            pending_.append(buffer, static_cast<size_t>(n));
        }
    }

    // From now on no file it writes may grow past `bytes` (the same failure a full disk gives: it
    // ignores SIGXFSZ, so the write fails rather than ending it); nullopt lifts the limit again.
    bool LimitFileSize(std::optional<rlim_t> bytes) const {
        rlimit limit{};
        if (pid_ <= 0 || ::prlimit(pid_, RLIMIT_FSIZE, nullptr, &limit) != 0) return false;
        limit.rlim_cur = bytes ? *bytes : limit.rlim_max;
        return ::prlimit(pid_, RLIMIT_FSIZE, &limit, nullptr) == 0;
    }

    // The exit status once the child has ended by itself, within `limit`.
    std::optional<int> WaitExit(std::chrono::milliseconds limit) {
        std::optional<int> status;
        WaitFor(limit, [&] {
            int s = 0;
            if (pid_ <= 0 || waitpid(pid_, &s, WNOHANG) != pid_) return false;
            pid_ = -1;
            status = s;
            return true;
        });
        return status;
    }

    // Kills it at once and returns its wait status: SIGKILL's, or how it ended by itself before.
    int Kill() {
        if (pid_ <= 0) return -1;
        kill(pid_, SIGKILL);
        int s = 0;
        waitpid(pid_, &s, 0);
        pid_ = -1;
        return s;
    }

    [[nodiscard]] bool Running() {
        if (pid_ <= 0) return false;
        int s = 0;
        if (waitpid(pid_, &s, WNOHANG) == pid_) {
            pid_ = -1;
            return false;
        }
        return true;
    }

    void Signal(int sig) const {
        if (pid_ > 0) kill(pid_, sig);
    }

    ~Child() {
        CloseTalk();
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        if (!WaitExit(std::chrono::seconds(3))) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

  private:
    bool Launch(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                const std::filesystem::path& log, bool talk) {
        std::vector<std::string> envText(env);
        for (char** e = environ; *e; ++e) {
            const std::string entry(*e);
            const std::string name = entry.substr(0, entry.find('='));
            bool replaced = false;
            for (const std::string& add : env) replaced |= add.substr(0, add.find('=')) == name;
            if (!replaced) envText.push_back(entry);
        }
        std::vector<char*> args, envp;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        for (const std::string& e : envText) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);

        int toChild[2] = {-1, -1}, fromChild[2] = {-1, -1};
        if (talk) {
            // A child that died must not take the test with it when it is told something.
            signal(SIGPIPE, SIG_IGN);
            if (pipe2(toChild, O_CLOEXEC) != 0) return false;
            if (pipe2(fromChild, O_CLOEXEC) != 0) {
                close(toChild[0]);
                close(toChild[1]);
                return false;
            }
        }
        const std::string logPath = log.string();
        const pid_t parent = getpid();
        pid_ = fork();
        if (pid_ < 0) return false;
        if (pid_ == 0) {
            // Only calls that are safe between fork and exec. The child dies with the test process,
            // so not even a crash of the test can leave a server or a game behind.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent) _exit(127);
            // A write past a file-size limit the test sets fails as on a full disk.
            signal(SIGXFSZ, SIG_IGN);
            const int in = talk ? toChild[0] : open("/dev/null", O_RDONLY);
            const int err = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int out = talk ? fromChild[1] : err;
            if (in < 0 || out < 0 || err < 0) _exit(127);
            dup2(in, 0);
            dup2(out, 1);
            dup2(err, 2);
            execve(args[0], args.data(), envp.data());
            _exit(127);
        }
        if (talk) {
            close(toChild[0]);
            close(fromChild[1]);
            in_ = toChild[1];
            out_ = fromChild[0];
        }
        return true;
    }

    void CloseTalk() {
        if (in_ >= 0) close(in_);
        if (out_ >= 0) close(out_);
        in_ = out_ = -1;
    }

    pid_t pid_ = -1;
    int in_ = -1;   // its standard input, when talking
    int out_ = -1;  // its standard output, when talking
    std::string pending_;
};

}  // namespace trove_test
