#pragma once
// A test's HTTP server on loopback: a Python script run as a child process
// that prints its port on its first line and ends when its stdin closes (so
// it goes with the test that started it, however that test ends). Scripts
// that take commands on stdin answer each with one line (command()).

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace vt::test {

class LoopbackServer {
public:
    explicit LoopbackServer(const std::string& script, const std::vector<std::string>& args = {}) {
        signal(SIGPIPE, SIG_IGN);  // a server that died must fail the test, not end the process
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, in[0], 0);
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        posix_spawn_file_actions_addclose(&fa, in[1]);
        posix_spawn_file_actions_addclose(&fa, out[0]);
        std::vector<char*> argv{const_cast<char*>("python3"), const_cast<char*>(script.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const int rc = posix_spawnp(&pid_, "python3", &fa, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&fa);
        close(in[0]);
        close(out[1]);
        stdin_ = in[1];
        stdout_ = out[0];
        if (rc != 0) throw std::runtime_error("could not start python3");
        const std::string line = readLine();
        if (line.empty()) throw std::runtime_error("the server did not start: " + script);
        port_ = std::stoi(line);
    }
    ~LoopbackServer() {
        close(stdin_);
        close(stdout_);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string url(const std::string& path, const char* scheme = "http") const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + path;
    }
    int port() const { return port_; }

    // One command line to the server, and its one-line answer.
    std::string command(const std::string& line) {
        const std::string out = line + "\n";
        if (write(stdin_, out.data(), out.size()) != static_cast<ssize_t>(out.size()))
            throw std::runtime_error("the server is gone");
        return readLine();
    }

private:
    std::string readLine() {
        std::string line;
        char c = 0;
        while (read(stdout_, &c, 1) == 1 && c != '\n') line += c;
        return line;
    }

    pid_t pid_ = 0;
    int stdin_ = -1;
    int stdout_ = -1;
    int port_ = 0;
};

}  // namespace vt::test
