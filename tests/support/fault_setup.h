// Faults for whole runs: a small disk that can be filled, a named pipe whose
// bytes arrive only when the program opens it, and a run whose screen is kept
// as a transcript.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/run_flow.h"
#include "app/run_state.h"
#include "console/screen.h"
#include "support/test_run.h"

namespace peld::test {

// A tmpfs of the given size, mounted for the life of the object and made the
// current directory. Only root can mount it; `ready()` says whether it is there.
class SmallDisk {
public:
    explicit SmallDisk(const char* size) {
        if (::geteuid() != 0) {
            why_ = "not root: no tmpfs can be mounted";
            return;
        }
        std::string templ = (std::filesystem::temp_directory_path() / "peld-disk-XXXXXX").string();
        if (::mkdtemp(templ.data()) == nullptr) {
            why_ = "mkdtemp failed";
            return;
        }
        path_ = templ;
        std::string options = std::string("size=") + size + ",mode=0755";
        if (::mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            why_ = std::string("mount of a tmpfs failed: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
    ~SmallDisk() {
        std::error_code ec;
        if (mounted_) {
            std::filesystem::current_path(previous_, ec);
            ::umount2(path_.c_str(), MNT_DETACH);
        }
        if (!path_.empty()) ::rmdir(path_.c_str());
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool ready() const { return mounted_; }
    const std::string& why() const { return why_; }
    const std::filesystem::path& path() const { return path_; }

    long FreeBlocks() const {
        struct statvfs v {};
        if (::statvfs(path_.c_str(), &v) != 0) return -1;
        return static_cast<long>(v.f_bavail);
    }
    // A filler file that leaves exactly `blocks` blocks (4096 bytes each) free.
    bool Fill(long blocks) {
        long free = FreeBlocks();
        if (free < blocks) return false;
        int fd = ::open(Filler().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) return false;
        std::vector<char> block(4096, 'f');
        for (long i = 0; i < free - blocks; ++i) {
            if (::write(fd, block.data(), block.size()) != static_cast<ssize_t>(block.size())) break;
        }
        ::close(fd);
        return FreeBlocks() == blocks;
    }
    void RemoveFiller() const { ::unlink(Filler().c_str()); }

private:
    std::string Filler() const { return (path_ / "FILLER.BIN").string(); }

    std::filesystem::path path_;
    std::filesystem::path previous_;
    bool mounted_ = false;
    std::string why_;
};

// A named pipe that a log or report is read from. When the program opens it,
// `on_open` runs while the program waits for the first byte; then `bytes` are
// written and the pipe is closed. So a test can change the disk between a
// failure and the next cycle of the same run.
class FifoFeed {
public:
    FifoFeed(std::filesystem::path path, std::string bytes, std::function<void()> on_open)
        : path_(std::move(path)), bytes_(std::move(bytes)), on_open_(std::move(on_open)) {
        ::signal(SIGPIPE, SIG_IGN);  // a reader that stops early shows as EPIPE here
        made_ = ::mkfifo(path_.c_str(), 0644) == 0;
        if (made_) thread_ = std::thread([this] { Feed(); });
    }
    ~FifoFeed() { Finish(); }
    FifoFeed(const FifoFeed&) = delete;
    FifoFeed& operator=(const FifoFeed&) = delete;

    bool made() const { return made_; }
    bool opened() const { return opened_; }
    // Stops waiting for a reader and, when one came, waits until `on_open` has
    // run and the bytes are written.
    void Finish() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }

private:
    void Feed() {
        int fd = -1;
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!stop_ && std::chrono::steady_clock::now() < give_up) {
            fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0 || errno != ENXIO) break;  // ENXIO: nobody reads it yet
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (fd < 0) return;
        ::fcntl(fd, F_SETFL, 0);
        opened_ = true;
        on_open_();
        std::size_t done = 0;
        while (done < bytes_.size()) {
            ssize_t n = ::write(fd, bytes_.data() + done, bytes_.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::close(fd);
    }

    std::filesystem::path path_;
    std::string bytes_;
    std::function<void()> on_open_;
    bool made_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<bool> opened_{false};
    std::thread thread_;
};

struct TranscriptRun {
    int status;
    std::unique_ptr<RunState> state;
    std::string transcript;  // everything the screen showed, in order
};

// Runs the whole program on the answers, the screen rendered as a transcript
// into `transcript_file` (which must lie outside any disk the test fills).
inline TranscriptRun RunWithTranscript(const std::vector<std::string>& answers,
                                       const std::filesystem::path& transcript_file) {
    TranscriptRun r{0, ScriptedState(answers), {}};
    int fd = ::open(transcript_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    r.state->console.screen.mode = RenderMode::Transcript;
    r.state->console.screen.out_fd = fd;
    r.status = RunProgram(*r.state);
    FlushScreen(r.state->console.screen);
    ::close(fd);
    r.transcript = ReadFile(transcript_file);
    return r;
}

inline std::size_t Occurrences(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace peld::test
