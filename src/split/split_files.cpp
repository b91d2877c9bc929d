#include "split/split_files.h"

#include <cstring>
#include <map>
#include <memory>

#include "errors/failure.h"
#include "errors/failure_text.h"
#include "ingest/period_lines.h"
#include "os/file_channel.h"
#include "os/sha256.h"
#include "os/stream_replacement.h"

namespace peld {

namespace {

// Bytes gathered for a file before they go to its replacement.
constexpr std::size_t kPending = 1 << 14;

// One file being made, with what is needed to decide it at the end: the old
// file's size and SHA-256, and the SHA-256 of as many of the new bytes.
struct Target {
    SplitFile file;
    SafeReplacement out;
    std::string pending;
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

void Add(Target& t, std::string_view bytes) {
    if (t.existed && t.size < t.old_size)
        t.head.Add(
            bytes.substr(0, static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), t.old_size - t.size))));
    t.size += bytes.size();
    t.pending.append(bytes);
    if (t.pending.size() >= kPending) {
        if (t.error == 0) t.error = t.out.Write(t.pending);
        t.pending.clear();
    }
}

// Opens the file of a period: looks at the one that is there, and starts its
// replacement (which leaves it as it is until committed).
void Begin(Target& t) {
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

SplitResult SplitLogs(const std::vector<std::string>& logs, SplitBy by, const std::string& dir) {
    SplitResult result;
    std::map<std::string, std::unique_ptr<Target>> targets;  // by period
    std::vector<Target*> order;
    // The last record of the last log is held back one record: it is left
    // out when nothing ended it.
    Target* held_target = nullptr;
    std::string held_bytes;
    bool held_cut = false;
    Target* current = nullptr;
    Date current_date;

    auto files = std::make_unique<FileChannels>();
    try {
        // Only the file a record goes to matters: its month or day.
        const TimeGrain file_of = [by](const LineTime& t) -> std::int64_t {
            return (t.year * 100 + t.month) * 100 + (by == SplitBy::Day ? t.day : 0);
        };
        ReadTimedRecords(*files, logs, file_of, [&](const TimedRecord& r) {
            if (held_target) Add(*held_target, held_bytes);
            held_target = nullptr;
            // Runs of records of one period are the rule: the file is looked
            // up only when the period changes.
            Date date = DateOf(r.time);
            if (by == SplitBy::Month) date.day = 1;
            if (!current || date != current_date) {
                const std::string key = by == SplitBy::Month ? MonthText(date) : DayText(date);
                std::unique_ptr<Target>& t = targets[key];
                if (!t) {
                    t = std::make_unique<Target>();
                    t->file.name = Joined(dir, key + ".LOG");
                    Begin(*t);
                    order.push_back(t.get());
                }
                current = t.get();
                current_date = date;
            }
            Target* t = current;
            ++t->file.lines;
            if (r.stamped) {
                const std::string_view stamp = r.text.substr(0, kTimeStampField.width);
                if (t->file.first.empty()) t->file.first = stamp;
                t->file.last.assign(stamp);  // in the room it has: no allocation a line
            }
            held_target = t;
            held_bytes.assign(r.bytes);
            held_cut = r.cut && r.log + 1 == logs.size();
        });
    } catch (const Failure& f) {
        result.error = "the log " + (f.subject.empty() ? std::string("given") : f.subject) + " cannot be read: error " +
                       FailureText(f.number);
    }
    if (held_target) {
        if (held_cut) {
            result.unfinished_line = true;
            --held_target->file.lines;
        } else {
            Add(*held_target, held_bytes);
        }
    }

    for (Target* t : order) {
        if (t->error == 0 && !t->pending.empty()) t->error = t->out.Write(t->pending);
        t->pending.clear();
        // Every file goes to the disk at once, not one after another at its commit.
        if (t->error == 0) t->out.StartWriteback();
        if (t->error != 0 && result.error.empty())
            result.error = "cannot write " + t->file.name + ": " + std::strerror(t->error);
        Decide(*t);
        if (t->file.outcome == SplitOutcome::Refused) result.refused = true;
        result.files.push_back(t->file);
    }
    // Only when every file can take its new bytes are they put in place.
    const bool commit = result.error.empty() && !result.refused;
    for (Target* t : order) {
        if (commit && (t->file.outcome == SplitOutcome::Written || t->file.outcome == SplitOutcome::Extended)) {
            if (int err = t->out.Commit(); err != 0 && result.error.empty())
                result.error = "cannot write " + t->file.name + ": " + std::strerror(err);
        } else {
            t->out.Abandon();
        }
    }
    return result;
}

}  // namespace peld
