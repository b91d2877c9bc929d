#include "history/merge_inputs.h"

#include <cstring>

#include "history/describe_source.h"
#include "os/file_bytes.h"
#include "os/file_identity.h"

namespace peld {

namespace {

std::optional<FileIdentity> Identity(const std::string& name) {
    FileIdentity id = IdentifyFile(name);
    if (!id.exists) return std::nullopt;
    return id;
}

}  // namespace

DescribedInput DescribeReportInput(const std::string& name) {
    DescribedInput d;
    FileRead read = ReadWholeFile(name);
    if (read.error != 0) {
        d.error = name + " cannot be read: " + std::strerror(read.error);
        return d;
    }
    Source report = DescribeReportBytes(name, read.bytes);
    d.history = LoadHistoryBeside(name, report.sha256);
    if (d.history.state == HistoryState::Refused) {
        d.error = d.history.message;
        return d;
    }
    d.input = MergeInput{std::move(report), d.history.history, Identity(name)};
    return d;
}

DescribedInput DescribeLogInput(const std::string& name) {
    DescribedInput d;
    DescribedLog log = DescribeLogFile(name);
    if (!log.source) {
        d.error = log.error;
        return d;
    }
    d.input = MergeInput{std::move(*log.source), std::nullopt, Identity(name)};
    return d;
}

}  // namespace peld
