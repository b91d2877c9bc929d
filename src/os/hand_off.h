// Work handed from one thread to another: a thread that takes no signal, and
// a bounded queue between two threads. For the readings of large logs whose
// parts can go on beside each other (a log's SHA-256 beside its records, its
// records found beside the rule that times them).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace peld {

// Starts `body` on a thread of its own with every signal blocked: a signal
// goes to the thread that reads and writes the files, whose steps unwind at
// an ending signal and whose held signals (os/signals.h) wait.
std::thread QuietThread(std::function<void()> body);

// Items put by one thread and taken by another in order; at most `capacity`
// wait, so that memory stays flat whatever the size of the work.
template <typename T>
class HandOff {
public:
    explicit HandOff(std::size_t capacity) : capacity_(capacity) {}

    // Waits while `capacity` items wait. False once the taking side has
    // stopped (Stop): the item is dropped, and the putting side should end.
    bool Put(T item) {
        std::unique_lock<std::mutex> lock(mutex_);
        room_.wait(lock, [&] { return stopped_ || waiting_.size() < capacity_; });
        if (stopped_) return false;
        waiting_.push_back(std::move(item));
        ready_.notify_one();
        return true;
    }

    // The putting side has put its last item.
    void Close() {
        std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
        ready_.notify_one();
    }

    // The next item, waiting for it; none once the putting side has closed
    // and every item is taken.
    std::optional<T> Take() {
        std::unique_lock<std::mutex> lock(mutex_);
        ready_.wait(lock, [&] { return closed_ || !waiting_.empty(); });
        if (waiting_.empty()) return std::nullopt;
        T item = std::move(waiting_.front());
        waiting_.pop_front();
        room_.notify_one();
        return item;
    }

    // The taking side takes nothing more: a Put that waits, and every later
    // one, returns false.
    void Stop() {
        std::lock_guard<std::mutex> lock(mutex_);
        stopped_ = true;
        waiting_.clear();
        room_.notify_all();
    }

private:
    const std::size_t capacity_;
    std::mutex mutex_;
    std::condition_variable ready_;  // an item waits, or the putting side closed
    std::condition_variable room_;   // an item was taken, or the taking side stopped
    std::deque<T> waiting_;
    bool closed_ = false;
    bool stopped_ = false;
};

}  // namespace peld
