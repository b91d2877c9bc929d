/*
 * Keeps one temporary folder per process for input files; a failed setup step or a broken rule
 * ends in abort().
 */
#include "fuzz_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace peld::fuzz {

namespace {

std::filesystem::path g_folder;

void RemoveFolder() {
    std::error_code ec;
    // An exception leaving an exit handler would call std::terminate, hence the error_code
    // overload.
    if (!g_folder.empty()) std::filesystem::remove_all(g_folder, ec);
}

}  // namespace

std::string ScratchFile(const std::string& name) {
    if (!g_folder.empty()) return (g_folder / name).string();
    // mkdtemp fills in the X's in place, so the template must be writable.
    std::string templ = (std::filesystem::temp_directory_path() / "peld-fuzz-XXXXXX").string();
    if (::mkdtemp(templ.data()) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    g_folder = templ;
    // Reached once, as later calls return above; abort() skips exit handlers, so the folder
    // outlives a broken rule.
    std::atexit(RemoveFolder);
    return (g_folder / name).string();
}

void WriteInput(const std::string& path, const std::uint8_t* data, std::size_t size) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        std::perror("open fuzz input");
        std::abort();
    }
    std::size_t done = 0;
    // write() may take fewer bytes than asked.
    while (done < size) {
        ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0) {
            std::perror("write fuzz input");
            std::abort();
        }
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

void RuleBroken(const char* what, const std::string& detail) {
    std::fprintf(stderr, "rule broken: %s\n%s\n", what, detail.c_str());
    std::abort();
}

}  // namespace peld::fuzz
