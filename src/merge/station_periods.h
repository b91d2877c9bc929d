// In which of the merged report files (the periods) each station was seen
// first and last, its connect time in each (or, when asked, its whole row in
// each file), and each file's own totals and stations: learnt while the files
// are read as one cycle. The connect times are kept as read, a few bytes a
// record, and can be narrowed to a few stations once the reading shows which
// (a page's heat map): the others' are dropped then. Whole rows, when kept,
// take a PeriodRow each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "ingest/station_table.h"
#include "report/report_reader.h"

namespace peld {

// A station's connect time in one file, as that file alone holds it.
struct PeriodTime {
    std::uint32_t file = 0;  // index in the files merged
    float hours = 0;
    float minutes = 0;
};

// A station's whole row in one file, as that file alone holds it.
struct PeriodRow {
    std::uint32_t file = 0;  // index in the files merged
    Counters numbers{};
};

class StationPeriods final : public ReportRecordObserver {
public:
    // From now on only these stations (by number) have their times kept: the
    // others' learnt so far are dropped. Before it, every station's are.
    void KeepTimesOf(const std::vector<int>& numbers);
    // Every station's whole rows are kept too, file by file (an export by
    // period); before it, none are.
    void KeepRows() { keep_rows_ = true; }
    // `count` files are to be read: room for their parts is made at once.
    void ExpectFiles(std::size_t count) { files_.reserve(count); }
    // The records that follow belong to file `index` (0, 1, ... in order).
    void StartFile(std::size_t index);
    void RecordTaken(int station, const Counters& numbers) override;
    // Once every file is read: each file's rows and totals folded as a report
    // cycle on that file alone folds them, and held as its report file holds
    // them. Fails with 6 (overflow) as the fold does.
    void Finish();

    std::size_t FileCount() const { return files_.size(); }
    const Counters& FileTotals(std::size_t file) const { return files_[file].totals; }
    int FileStations(std::size_t file) const { return files_[file].stations; }
    // The files station `number` was seen in, in file order, each with its
    // connect time there, once Finish is done, when its times are kept; empty
    // for none.
    const std::vector<PeriodTime>& Times(int number) const;
    // The rows of station `number`, in file order, when rows are kept; empty
    // for none.
    const std::vector<PeriodRow>& Rows(int number) const;
    // The first and last file station `number` was seen in; none for none.
    struct Span {
        std::uint32_t first = 0, last = 0;
    };
    std::optional<Span> Seen(int number) const;

private:
    struct File {
        Counters totals{};
        int stations = 0;
    };
    // The connect time of each record whose station's times are kept, in the
    // order read (see Add): summed file by file once it is known which
    // stations are kept (KeepTimesOf), else at Finish.
    struct Recorded {
        // In blocks of kBlock bytes, each holding whole records: a block is
        // small enough for the heap to lend again once it is dropped.
        static constexpr std::size_t kBlock = 64 * 1024;
        static constexpr std::size_t kMostBytes = 2 * (3 + 10) + 2 * sizeof(float);  // of one record
        struct Block {
            std::unique_ptr<std::uint8_t[]> bytes;
            std::size_t size = 0;
        };
        std::vector<Block> blocks;
        std::uint32_t end = 0;  // the index after the last record's file; 0: none yet
        void Add(int station, std::uint32_t file, float hours, float minutes);
        // Add where a record begins a file or a block, or takes more than
        // four bytes; `small`: it takes four.
        void AddAnew(int station, std::uint32_t file, float hours, float minutes, bool small);
        // Visits each record in the order read, each block dropped once
        // visited; then holds none.
        template <typename Visit>
        void Drain(Visit visit);
    };
    // The records of `recorded_` whose station's times are kept, added to
    // their sums in `times_`, in the order read; `recorded_` is emptied.
    void SumRecorded();

    std::vector<File> files_;
    std::vector<std::optional<Span>> seen_;  // station n's at n - 1
    Recorded recorded_;
    std::vector<std::vector<PeriodTime>> times_;  // station n's at n - 1: summed, folded once finished
    std::optional<std::vector<bool>> kept_;       // station n's times are kept at n - 1; none: all
    bool keep_rows_ = false;
    std::vector<std::vector<PeriodRow>> rows_;  // station n's at n - 1, when kept
};

}  // namespace peld
