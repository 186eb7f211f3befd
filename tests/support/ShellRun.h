#pragma once

#include <string>

namespace qb::test {

// Runs a command line through the shell and collects what it prints (stdout and stderr together).
struct ShellRun {
    int exitCode = -1; // -1 when it did not exit normally
    std::string output;

    static ShellRun of(const std::string& command);
};

} // namespace qb::test
