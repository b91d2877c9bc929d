#include "history/merge_inputs.h"

#include <cstring>

#include "history/records_digest.h"
#include "os/file_bytes.h"
#include "os/file_identity.h"
#include "os/sha256.h"

namespace peld {

namespace {

std::optional<FileIdentity> Identity(const std::string& name) {
    FileIdentity id = IdentifyFile(name);
    if (!id.exists) return std::nullopt;
    return id;
}

}  // namespace

DescribedInput DescribeReportInput(const std::string& name) {
    // Read as a stream: a report file may be large, and only its digest and
    // size are kept.
    std::string sha256;
    std::uint64_t size = 0;
    if (int err = Sha256OfFile(name, sha256, size); err != 0) {
        DescribedInput d;
        d.error = name + " cannot be read: " + ReadErrorText(err);
        return d;
    }
    return DescribeReportInputOf(name, std::move(sha256), size);
}

DescribedInput DescribeReportInputOf(const std::string& name, std::string sha256, std::uint64_t size,
                                     const FollowedName* followed) {
    DescribedInput d;
    Source report;
    report.kind = SourceKind::Report;
    report.name = name;
    report.sha256 = std::move(sha256);
    report.size = size;
    // One look-up of the name gives the file its links lead to, beside which
    // its history is, and what it is: the caller's, when it has made it.
    FileIdentity id;
    if (followed != nullptr) {
        id = followed->identity;
        d.history = LoadHistoryOfFile(followed->followed, report.sha256);
    } else {
        d.history = LoadHistoryOfFile(FollowLinks(name, id), report.sha256);
    }
    if (d.history.state == HistoryState::Refused) {
        d.error = d.history.message;
        return d;
    }
    d.input = MergeInput{std::move(report), d.history.history,
                         id.exists ? std::optional<FileIdentity>(std::move(id)) : std::nullopt};
    return d;
}

DescribedInput DescribeLogInput(const std::string& name) {
    DescribedInput d;
    Source log;
    if (int err = Sha256OfFile(name, log.sha256, log.size); err != 0) {
        d.error = name + " cannot be read: " + ReadErrorText(err);
        return d;
    }
    log.kind = SourceKind::Log;
    log.name = name;
    DigestLogRecords(name, log.records_sha256);
    d.input = MergeInput{std::move(log), std::nullopt, Identity(name)};
    return d;
}

MergeInput LogInputByName(const std::string& name) {
    Source log;
    log.kind = SourceKind::Log;
    log.name = name;
    return MergeInput{std::move(log), std::nullopt, Identity(name)};
}

}  // namespace peld
