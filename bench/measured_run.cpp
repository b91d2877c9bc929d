// Runs a command and writes its wall time, peak RSS and exit status to a file.
//
//   peld_measured_run RESULT_FILE COMMAND [ARGS...]
//
// RESULT_FILE gets one line: "<seconds> <peak RSS in KiB> <exit status>".
// The command inherits standard input, output and error. This program is
// small, so the peak RSS that wait4() reports for its child is the command's
// own: a child forked from a large process (the Python driver) would carry
// the parent's resident pages into its count across exec.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: peld_measured_run RESULT_FILE COMMAND [ARGS...]\n", stderr);
        return 2;
    }
    timespec start{}, end{};
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t pid = ::fork();
    if (pid < 0) {
        std::perror("peld_measured_run: fork");
        return 2;
    }
    if (pid == 0) {
        ::execvp(argv[2], argv + 2);
        std::perror("peld_measured_run: exec");
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) < 0) {
        std::perror("peld_measured_run: wait4");
        return 2;
    }
    ::clock_gettime(CLOCK_MONOTONIC, &end);
    double seconds =
        static_cast<double>(end.tv_sec - start.tv_sec) + static_cast<double>(end.tv_nsec - start.tv_nsec) / 1e9;
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror("peld_measured_run: result file");
        return 2;
    }
    std::fprintf(out, "%.6f %ld %d\n", seconds, usage.ru_maxrss, code);
    std::fclose(out);
    return code;
}
