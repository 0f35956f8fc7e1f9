// Runs a program with the given standard input and collects what it prints.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace testsupport {

struct ProcessResult {
    // Stays -1 when the spawn fails or a signal ends the child; a program that exits with -1 shows
    // up as 255.
    int status = -1;
    std::string out;
    std::string err;
};

// A file that cannot be opened reads as an empty string.
inline std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Runs `argv` with standard input read from the file at `inputPath`.
inline ProcessResult runProcessOn(const std::vector<std::string>& argv, const std::string& inputPath) {
    char dirTemplate[] = "/tmp/zembrolt-run-XXXXXX";
    const std::string dir = mkdtemp(dirTemplate);
    const std::string out = dir + "/out", err = dir + "/err";

    // Output goes to files, not pipes, so the child can print any amount while the parent merely
    // waits; a full pipe would block both.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inputPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> args;
    // These pointers borrow from argv, which must stay unchanged until the spawn.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    ProcessResult result;
    pid_t pid;
    // The first argument is taken as a path, without a PATH search, so argv must not be empty.
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = slurp(out);
    result.err = slurp(err);
    std::remove(out.c_str());
    std::remove(err.c_str());
    // Removes only an empty directory, so both files go first.
    rmdir(dir.c_str());
    return result;
}

inline ProcessResult runProcess(const std::vector<std::string>& argv, const std::string& input = {}) {
    char name[] = "/tmp/zembrolt-in-XXXXXX";
    close(mkstemp(name));
    // The unnamed stream closes at the end of this statement, flushing the input before the child
    // opens it.
    std::ofstream(name, std::ios::binary) << input;
    ProcessResult result = runProcessOn(argv, name);
    std::remove(name);
    return result;
}

} // namespace testsupport
