/*
 * Copies the records of one period out of a run of logs into a single file named after that
 * period. CopyPeriod picks the records, which gather in a buffer and go out through a
 * SafeReplacement that is committed only after reading and writing both succeed. Failures to read
 * or write come back as text in the result's error field.
 */
#include "ingest/period_log.h"

#include <cstring>
#include <memory>
#include <new>

#include "errors/failure.h"
#include "errors/failure_text.h"
#include "os/file_channel.h"
#include "os/stream_replacement.h"

namespace peld {

std::string PeriodLogName(const Period& period) {
    std::string text = PeriodText(period);
    // PeriodText gives the month form only for a whole month, so 2026-11-01 to 2026-11-20 falls
    // through to the name with both days.
    if (period.from && period.to && text == MonthText(*period.from)) return text + ".LOG";
    return (period.from ? DayText(*period.from) : "start") + "_" + (period.to ? DayText(*period.to) : "end") + ".LOG";
}

std::string PeriodLogPath(const std::string& folder, const Period& period) {
    return (folder.empty() || folder.back() == '/' ? folder : folder + "/") + PeriodLogName(period);
}

PeriodLog WritePeriodLog(const std::vector<std::string>& logs, const Period& period, const std::string& folder,
                         const std::function<void(const TimedRecord&)>& taken, const PeriodLogReading& reading) {
    PeriodLog log;
    log.name = PeriodLogPath(folder, period);
    SafeReplacement out;
    if (int err = StartReplacement(log.name, out); err != 0) {
        log.error = "cannot write the log of the period " + log.name + ": " + std::strerror(err);
        return log;
    }
    out.MakeScratch();
    out.SkipHash();
    // The records go out in pieces of about the size the system reads them in.
    std::string pending;
    int write_error = 0;
    const auto flush = [&] {
        // After a failed write later pieces are dropped, but reading goes on, so the digests and
        // `every` still cover all the logs and the first error is kept.
        if (write_error == 0 && !pending.empty()) write_error = out.Write(pending);
        pending.clear();
    };
    auto files = std::make_unique<FileChannels>();
    files->inflate_gzip = reading.inflate_gzip;
    try {
        log.taken = CopyPeriod(
            *files, logs, period,
            [&](const TimedRecord& r) {
                if (taken) taken(r);
                // Copied at once, since the bytes may lie in the read buffer.
                pending.append(r.bytes);
                if (pending.size() >= kWriteBufferSize) flush();
            },
            &log.logs, reading.every, &log.open);
        // The last piece is usually below kWriteBufferSize and must go out before Commit.
        flush();
    } catch (const Failure& f) {
        out.Abandon();
        log.error = "the log " + (f.subject.empty() ? std::string("given") : f.subject) + " cannot be read: error " +
                    FailureText(f.number);
        return log;
    }
    if (write_error == 0) write_error = out.Commit();
    if (write_error != 0) {
        out.Abandon();
        log.error = "cannot write the log of the period " + log.name + ": " + std::strerror(write_error);
    }
    return log;
}

}  // namespace peld
