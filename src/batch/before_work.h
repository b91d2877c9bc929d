// Everything a batch does and refuses before its run, in one place: the
// report file's name locked, its inputs described and checked, the work
// folder taken (and a period's lines copied into it), each refusal said in
// words that name the file. A refused batch changes nothing.
#pragma once

#include <string>

#include <vector>
#include "errors/exit_status.h"

#include "batch/batch_options.h"
#include "history/activity.h"
#include "history/merge_inputs.h"
#include "os/name_lock.h"
#include "os/work_folder.h"

namespace peld {

// The work folder of a batch, held from its opening to the end of the batch.
// Given up on every way out (a refusal, an exception): a private folder is
// removed, unless it is to be kept, with the period's log in a folder of the
// operator's; Finish ends it the regular way, saying what it keeps or could
// not remove.
class WorkFolderHold {
public:
    WorkFolderHold() = default;
    WorkFolderHold(const WorkFolderHold&) = delete;
    WorkFolderHold& operator=(const WorkFolderHold&) = delete;
    ~WorkFolderHold();

    // Opens it as the options ask: a new private folder beside the report
    // file, or the --work-dir. The error, empty when it is held.
    WorkFolderError Open(const BatchOptions& options);
    // The log of the period's lines, made in it: it goes at the end.
    void HoldPeriodLog(const std::string& name) { period_log_ = name; }
    // The regular end: what it says, each line for standard error.
    std::vector<std::string> Finish();

    WorkFolder& folder() { return folder_; }

private:
    void GiveUp();
    WorkFolder folder_;
    bool held_ = false;
    bool keep_ = false;
    std::string period_log_;
};

// What the run of a batch is given once nothing refuses it.
struct BatchWork {
    BatchWork() = default;
    BatchWork(const BatchWork&) = delete;
    BatchWork& operator=(const BatchWork&) = delete;
    ~BatchWork() { ReleaseNameLock(name_lock); }

    NameLock name_lock;                 // one batch at a time writes the report file
    WorkFolderHold folder;              // declared after the lock: given up before it is released
    std::vector<MergeInput> inputs;     // the sources, for the history
    std::vector<std::string> run_logs;  // what the cycle reads: the inputs, or the period's log
    // Of each input, as `inputs`: the connections across a restart or over
    // a day that the reading before the run found in its lines (logs only).
    std::vector<DoubtfulConnections> doubtful;
};

// What was said before the run (each line for standard error, without
// "peld: "), and whether the batch is refused (status 4).
struct BeforeWork {
    std::vector<std::string> said;
    bool refused = false;
    int status = kStatusRefused;  // when refused: 4, or 75 for a period not ended yet
};

// The refusals of a batch before any work, in the order they are found:
// the command line's inputs and outputs, what `peld check` says would count
// wrongly (unless --force), another batch writing the report file, an input
// counted twice (unless --allow-twice), the work folder, a period without a
// line, report files whose sources overlap in time (unless --allow-overlap);
// the ledger's refusals of the logs (the same lines in two of them unless
// --allow-twice, named out of time order unless --force, a period they do
// not reach back to the start of unless --partial, and last, with 75, a
// period not ended in them yet). `work` holds what the run needs once none
// refuses it.
BeforeWork PrepareBatch(const BatchOptions& options, BatchWork& work);

// The log of a period is the batch's own: the operator knows its lines by the
// logs they came from ("the lines of 2026-11 in NOV.LOG").
std::string PeriodShown(const BatchOptions& options);

}  // namespace peld
