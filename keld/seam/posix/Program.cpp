/*
 * Provides the POSIX side of keld's command line: its arguments, the path of its own executable,
 * whether stderr is a terminal, starting programs and making temporary folders. runProgram forks
 * and execs a program, sends its output to a file and waits for it. A close-on-exec pipe lets the
 * parent tell a program that could not be started apart from one that ran and exited.
 */
#include "keld/seam/Program.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace keld {

std::vector<std::string> programArguments(int argc, char** argv) {
    // argv[0], the program's own name, is skipped when present.
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

std::string programFile() {
    std::string path(256, '\0');
    for (;;) {
        // readlink does not add a terminating null and truncates without saying so. A result that
        // fills the whole buffer may be cut short, so the buffer is doubled and the call repeated.
        const ssize_t length = readlink("/proc/self/exe", &path[0], path.size());
        if (length <= 0)
            return std::string();
        if (size_t(length) < path.size()) {
            path.resize(size_t(length));
            return path;
        }
        path.resize(path.size() * 2);
    }
}

bool stderrShowsProgress() {
    return isatty(fileno(stderr)) != 0;
}

int runProgram(const std::vector<std::string>& argv, const std::string& output,
               std::string& error) {
    if (argv.empty()) {
        error = "no program to run";
        return -1;
    }
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    int out = -1;
    if (!output.empty()) {
        // O_CLOEXEC keeps this descriptor out of the executed program. The copy that dup2 makes on
        // standard output does not carry the flag, so that copy stays open.
        out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (out < 0) {
            error = "cannot write " + output + ": " + std::strerror(errno);
            return -1;
        }
    }
    // The child reports a failed exec through this pipe, closed on a good one.
    int report[2];
    // A successful exec closes the child's write end, so the parent's read sees end of file with
    // no bytes. A failed exec writes errno into the pipe instead.
    if (pipe2(report, O_CLOEXEC) != 0) {
        error = std::string("cannot start a program: ") + std::strerror(errno);
        if (out >= 0)
            close(out);
        return -1;
    }
    const pid_t child = fork();
    if (child == 0) {
        if (out >= 0)
            dup2(out, STDOUT_FILENO);
        execvp(args[0], args.data());
        const int code = errno;
        ssize_t written = write(report[1], &code, sizeof code);
        (void)written;
        _exit(127);
    }
    // The parent must close its own write end, or its read below would wait forever after a
    // successful exec.
    close(report[1]);
    if (out >= 0)
        close(out);
    if (child < 0) {
        close(report[0]);
        error = std::string("cannot start a program: ") + std::strerror(errno);
        return -1;
    }
    int code = 0;
    // A read of anything short of a whole int, including end of file, counts as a successful
    // start.
    const bool execFailed = read(report[0], &code, sizeof code) == ssize_t(sizeof code);
    close(report[0]);
    int status = 0;
    // waitpid is retried when a signal interrupts it, so that the child is always reaped.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (execFailed) {
        error = "cannot start " + argv[0] + ": " + std::strerror(code);
        return -1;
    }
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

std::string makeTemporaryFolder(const std::string& stem, std::string& error) {
    const char* base = std::getenv("TMPDIR");
    // mkdtemp replaces the six trailing X's in place with characters that make the name unique.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/" + stem + "XXXXXX";
    if (!mkdtemp(&pattern[0])) {
        error = "cannot make a temporary folder: " + std::string(std::strerror(errno));
        return std::string();
    }
    return pattern;
}

} // namespace keld
