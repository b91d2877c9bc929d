#include "split/split_files.h"

#include <array>
#include <cstring>
#include <map>
#include <memory>

#include "errors/failure.h"
#include "errors/failure_text.h"
#include "history/ledger.h"
#include "ingest/period_lines.h"
#include "os/file_channel.h"
#include "os/file_identity.h"
#include "os/sha256.h"
#include "os/signals.h"
#include "os/stream_replacement.h"

namespace peld {

namespace {

// Bytes gathered for a file before they go to its replacement: a month's
// file takes the size the system writes in, a day's less, as a year's days
// are open at once.
constexpr std::size_t kPendingOfMonth = 1 << 16;
constexpr std::size_t kPendingOfDay = 1 << 14;

// One file being made, with what is needed to decide it at the end: the old
// file's size and SHA-256, and the SHA-256 of as many of the new bytes.
struct Target {
    SplitFile file;
    SafeReplacement out;
    std::string pending;
    std::size_t pending_limit = kPendingOfMonth;
    std::array<char, kTimeStampField.width> last_stamp{};  // of its last line with a stamp
    bool existed = false;
    std::uint64_t old_size = 0;
    std::string old_sha256;
    Sha256Stream head;  // of the first old_size new bytes
    std::uint64_t size = 0;
    int error = 0;  // of a write
};

std::string Joined(const std::string& dir, const std::string& name) {
    return dir.empty() || dir == "." ? name : dir.back() == '/' ? dir + name : dir + "/" + name;
}

// Hands the bytes gathered for the file to its replacement, and with
// `writeback` starts their writing out.
void Flush(Target& t, bool writeback) {
    if (t.error == 0 && !t.pending.empty()) t.error = t.out.Write(t.pending);
    t.pending.clear();
    if (writeback && t.error == 0) t.out.StartWriteback();
}

void Add(Target& t, std::string_view bytes) {
    if (t.existed && t.size < t.old_size)
        t.head.Add(
            bytes.substr(0, static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), t.old_size - t.size))));
    t.size += bytes.size();
    t.pending.append(bytes);
    if (t.pending.size() >= t.pending_limit) Flush(t, false);
}

// Opens the file of a period: looks at the one that is there, and starts its
// replacement (which leaves it as it is until committed).
void Begin(Target& t) {
    // A link that points nowhere would make the file where it points: it is
    // kept as it is, and the split refused.
    if (IsDanglingLink(t.file.name)) {
        t.existed = true;
        t.file.outcome = SplitOutcome::Refused;
        t.file.why = "it is a symbolic link that points nowhere";
        return;
    }
    switch (KindOfPath(t.file.name)) {
        case PathKind::Missing: break;
        case PathKind::File:
            t.existed = true;
            if (int err = Sha256OfFile(t.file.name, t.old_sha256, t.old_size); err != 0) t.error = err;
            break;
        default:
            t.existed = true;
            t.file.outcome = SplitOutcome::Refused;
            t.file.why = "it is not a file";
            return;
    }
    if (t.error == 0) t.error = StartReplacement(t.file.name, t.out);
    // Old and new are compared by the head's digest; the whole file's is not wanted.
    if (t.error == 0) t.out.SkipHash();
    // A new month's name appears only with its bytes: a split killed before
    // leaves no empty month file (but in the moment between the opening and
    // this, whose empty file the next split removes).
    if (t.error == 0 && !t.existed) t.out.NameOnlyAtCommit();
}

// An ending signal came (the command unwinds: see os/signals.h).
struct Stopped {};

// The logs in the order they are read, decided before any file is made: two
// logs holding the same run of lines are refused (`refusal`), the others go
// in time order. One log alone is neither read ahead nor kept in memory.
std::vector<std::string> LedgerOrder(FileChannels& files, const std::vector<std::string>& logs, std::string& refusal) {
    if (logs.size() < 2) return logs;
    std::vector<LogFacts> facts;
    for (const std::string& name : logs) {
        LogFactsBuilder builder(name);
        ReadLogRecords(files, name, [&](std::string_view text) {
            if (EndingSignal() != 0) throw Stopped{};
            builder.Record(text, StampOf(text));
            return true;
        });
        facts.push_back(builder.Take());
    }
    if (std::optional<SharedLines> shared = FindSharedLines(facts)) {
        refusal = SharedLinesText(*shared, facts);
        return {};
    }
    std::vector<std::string> ordered;
    for (std::size_t k : TimeOrder(facts)) ordered.push_back(logs[k]);
    return ordered;
}

void Decide(Target& t) {
    if (t.file.outcome == SplitOutcome::Refused) return;
    if (!t.existed) {
        t.file.outcome = SplitOutcome::Written;
        return;
    }
    const bool begins_with_old = t.size >= t.old_size && t.head.Hex() == t.old_sha256;
    if (begins_with_old && t.size == t.old_size) {
        t.file.outcome = SplitOutcome::Unchanged;
    } else if (begins_with_old) {
        t.file.outcome = SplitOutcome::Extended;
    } else {
        t.file.outcome = SplitOutcome::Refused;
        t.file.why = "the new one would not begin with all of it";
    }
}

}  // namespace

SplitResult SplitLogs(const std::vector<std::string>& named, SplitBy by, const std::string& dir) {
    SplitResult result;
    std::map<std::string, std::unique_ptr<Target>> targets;  // by period
    std::vector<Target*> order;
    Target* current = nullptr;
    Date current_date;

    auto files = std::make_unique<FileChannels>();
    // Rotated pieces that logrotate compressed are read as their lines.
    files->inflate_gzip = true;
    const auto unreadable = [](const Failure& f) {
        return "the log " + (f.subject.empty() ? std::string("given") : f.subject) + " cannot be read: error " +
               FailureText(f.number);
    };
    std::vector<std::string> logs;
    try {
        logs = LedgerOrder(*files, named, result.refusal);
    } catch (const Failure& f) {
        result.refusal = unreadable(f);
    } catch (const Stopped&) {
        result.signal = EndingSignal();
    }
    if (!result.refusal.empty() || result.signal != 0) return result;

    std::string whole;  // a record the log's Ctrl-Z ended, with its line end
    try {
        ReadTimedRecords(*files, logs, [&](const TimedRecord& r) {
            // The last log's last line without a line end (its end, not a CR,
            // ended it) is still being written by the board: a later split
            // takes it.
            if (r.cut && r.log + 1 == logs.size()) {
                result.unfinished_log = logs.back();
                return;
            }
            // Runs of records of one period are the rule: the file is looked
            // up only when the period changes.
            Date date = DateOf(r.time);
            if (by == SplitBy::Month) date.day = 1;
            if (!current || date != current_date) {
                if (EndingSignal() != 0) throw Stopped{};
                // The file left has every byte so far: they go to the disk
                // while the next period's lines are read (a hint: its commit
                // makes it durable).
                if (current) Flush(*current, true);
                const std::string key = by == SplitBy::Month ? MonthText(date) : DayText(date);
                std::unique_ptr<Target>& t = targets[key];
                if (!t) {
                    t = std::make_unique<Target>();
                    t->file.name = Joined(dir, key + ".LOG");
                    t->pending_limit = by == SplitBy::Month ? kPendingOfMonth : kPendingOfDay;
                    Begin(*t);
                    order.push_back(t.get());
                }
                current = t.get();
                current_date = date;
            }
            Target* t = current;
            ++t->file.lines;
            if (r.stamped) {
                if (t->file.first.empty()) t->file.first = r.text.substr(0, kTimeStampField.width);
                std::memcpy(t->last_stamp.data(), r.text.data(), t->last_stamp.size());  // the file's last yet
            }
            // The log's Ctrl-Z ended a whole line: it gets its line end in the
            // month file, which lines of a later log may follow.
            if (r.end_mark && r.log + 1 == logs.size()) {
                whole.assign(r.bytes).append("\r\n");
                Add(*t, whole);
            } else {
                Add(*t, r.bytes);
            }
        });
    } catch (const Failure& f) {
        result.refusal = unreadable(f);
    } catch (const Stopped&) {
        result.signal = EndingSignal();
    }
    // A reading cut short decides nothing: what it made goes.
    if (!result.refusal.empty() || result.signal != 0) {
        for (Target* t : order) t->out.Abandon();
        return result;
    }
    for (Target* t : order) {
        if (!t->file.first.empty()) t->file.last.assign(t->last_stamp.data(), t->last_stamp.size());
        // Every file goes to the disk at once, not one after another at its commit.
        Flush(*t, true);
        if (t->error != 0 && result.error.empty())
            result.error = "cannot write " + t->file.name + ": " + std::strerror(t->error);
        Decide(*t);
        if (t->file.outcome == SplitOutcome::Refused) result.refused = true;
    }
    // Only when every file can take its new bytes are they put in place. A
    // failure or a signal while they are stops at that file: the files before
    // it are replaced, it and those after it are not.
    bool commit = result.error.empty() && !result.refused;
    bool renamed = false;
    for (Target* t : order) {
        const bool wanted = t->file.outcome == SplitOutcome::Written || t->file.outcome == SplitOutcome::Extended;
        if (commit && wanted && EndingSignal() != 0) {
            result.signal = EndingSignal();
            commit = false;
        }
        if (commit && wanted) {
            // Every file is in the one folder: its renames go on the disk together.
            if (int err = t->out.Commit(SafeReplacement::FolderSync::Later); err == 0) {
                renamed = true;
                t->file.replaced = true;
            } else {
                result.error = "cannot write " + t->file.name +
                               (t->out.Damaged() ? " (its old bytes are overwritten in part)" : "") + ": " +
                               std::strerror(err);
                commit = false;
            }
        } else {
            t->out.Abandon();
        }
        result.files.push_back(t->file);
    }
    if (renamed) SyncFolderOf(order.front()->file.name);
    return result;
}

bool IsSplitFileName(std::string_view name) {
    if (!name.ends_with(".LOG")) return false;
    name.remove_suffix(4);
    if (name.size() == 7) return ParseMonth(name).has_value();
    return name.size() == 10 && ParseDay(name).has_value();
}

}  // namespace peld
