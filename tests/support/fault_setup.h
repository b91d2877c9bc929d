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

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/keyboard.h"
#include "console/screen.h"
#include "errors/failure.h"
#include "run/run_flow.h"
#include "run/run_state.h"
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

// Answers given in order, as a script gives them; before the answer numbered
// `at` (from 0) is given, `hook` runs. Given the name of the next log or report
// file, the hook runs while the cycle before it lies behind: so a test can
// change the disk between a failure and the next cycle of the same run.
class HookedAnswers : public AnswerSource {
public:
    HookedAnswers(std::vector<std::string> answers, std::size_t at, std::function<void()> hook)
        : answers_(std::move(answers)), at_(at), hook_(std::move(hook)) {}

    std::string Answer(std::string_view) override {
        if (next_ == at_ && !hooked_) {
            hooked_ = true;
            if (screen != nullptr) FlushScreen(*screen);  // the transcript as the screen shows it now
            hook_();
        }
        // Answers that run out end the run as piped answers that run out do.
        if (next_ >= answers_.size()) throw ProgramEnd{1};
        return answers_[next_++];
    }
    bool hooked() const { return hooked_; }
    bool used_up() const { return next_ == answers_.size(); }

    Screen* screen = nullptr;  // flushed before the hook runs

private:
    std::vector<std::string> answers_;
    std::size_t at_;
    std::function<void()> hook_;
    std::size_t next_ = 0;
    bool hooked_ = false;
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

// The same with the answers of `answers`.
inline TranscriptRun RunWithTranscript(HookedAnswers& answers, const std::filesystem::path& transcript_file) {
    TranscriptRun r{0, std::make_unique<RunState>(), {}};
    r.state->console.keyboard.mode = KeyboardMode::Answered;
    r.state->console.keyboard.answers = &answers;
    answers.screen = &r.state->console.screen;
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
