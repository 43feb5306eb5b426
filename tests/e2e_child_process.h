#pragma once
// A child process for end-to-end tests: the real mixcup binary (or Xvfb, or xdotool) with its
// stdin and stdout on pipes, read line by line with timeouts so a hung child fails the test instead
// of hanging it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

inline std::string TempPath(const std::string& name) {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/" + name + "_" + std::to_string(::getpid());
}

inline bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

class ChildProcess {
public:
    /// Starts `args[0]` (searched on PATH) with `env` ("NAME=value") added to this environment.
    /// Its stderr goes to `stderrPath` (or is dropped when empty).
    ChildProcess(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                 const std::string& stderrPath = {}) {
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            const int err = ::open(stderrPath.empty() ? "/dev/null" : stderrPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (err >= 0) ::dup2(err, 2);
            ::setpgid(0, 0);  // its own group, so a stuck child's children can go too
            for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
            std::vector<char*> argv;
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        stdin_ = in[1];
        stdout_ = out[0];
    }
    ~ChildProcess() {
        CloseStdin();
        if (stdout_ >= 0) ::close(stdout_);
        if (running()) {
            // Politely first, so an X server removes its socket and lock file.
            ::kill(pid_, SIGTERM);
            if (Wait(3.0) < 0) {
                ::kill(-pid_, SIGKILL);
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, nullptr, 0);
            }
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    bool running() {
        if (pid_ <= 0 || exited_) return false;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) Record(status);
        return !exited_;
    }

    bool Send(const std::string& line) {
        if (stdin_ < 0) return false;
        const std::string data = line + "\n";
        return ::write(stdin_, data.data(), data.size()) == ssize_t(data.size());
    }
    void CloseStdin() {
        if (stdin_ >= 0) ::close(stdin_);
        stdin_ = -1;
    }

    /// The next line of stdout, or nothing after `timeoutSeconds` (or at end of output).
    std::optional<std::string> ReadLine(double timeoutSeconds) {
        const auto deadline = Clock::now() + std::chrono::duration<double>(timeoutSeconds);
        while (true) {
            if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
                std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return line;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0 || stdout_ < 0) return std::nullopt;
            pollfd p{stdout_, POLLIN, 0};
            if (::poll(&p, 1, int(left.count())) <= 0) continue;
            char chunk[4096];
            const ssize_t n = ::read(stdout_, chunk, sizeof chunk);
            if (n <= 0) return std::nullopt;
            buffer_.append(chunk, size_t(n));
        }
    }

    /// Exit code after waiting at most `timeoutSeconds`; -1 while still running, 128+N for a
    /// signal.
    int Wait(double timeoutSeconds) {
        const auto deadline = Clock::now() + std::chrono::duration<double>(timeoutSeconds);
        // A pidfd turns readable the moment the child ends, so a timed exit is not rounded up to
        // the next poll; without one, poll every few milliseconds.
        const int exit = running() ? int(::syscall(SYS_pidfd_open, pid_, 0)) : -1;
        while (running() && Clock::now() < deadline) {
            if (exit >= 0) {
                pollfd p{exit, POLLIN, 0};
                const auto left =
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
                ::poll(&p, 1, int(std::max<long>(1, left.count())));
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        if (exit >= 0) ::close(exit);
        return exited_ ? code_ : -1;
    }

    void Terminate() {
        if (running()) ::kill(pid_, SIGTERM);
    }

private:
    using Clock = std::chrono::steady_clock;
    void Record(int status) {
        exited_ = true;
        code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    pid_t pid_ = -1;
    int stdin_ = -1, stdout_ = -1;
    std::string buffer_;
    bool exited_ = false;
    int code_ = -1;
};

/// Output and exit code of a short command (xdotool); empty output and -1 on timeout.
inline std::pair<int, std::string> RunCommand(const std::vector<std::string>& args,
                                              const std::vector<std::string>& env,
                                              double timeoutSeconds) {
    ChildProcess child(args, env);
    std::string output;
    child.CloseStdin();
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
        const double left =
            std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
        auto line = child.ReadLine(left);
        if (!line) break;
        output += *line + "\n";
    }
    return {child.Wait(1.0), output};
}

inline std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace e2e
