// A source's activity, or none, held out of line: a merge of thousands of
// report files holds a Source per file and per history source, most of them
// without an activity (a report file counted as itself, an older history),
// and an Activity held in place would make each some 640 bytes larger. It
// reads and assigns as a std::optional<Activity> does; copies are deep, and
// two compare equal when both hold none or both hold equal activities.
#pragma once

#include <memory>
#include <optional>

#include "history/activity.h"

namespace peld {

class HeldActivity {
public:
    HeldActivity() = default;
    HeldActivity(std::nullopt_t) {}
    HeldActivity(Activity a) : held_(std::make_unique<Activity>(std::move(a))) {}
    HeldActivity(const std::optional<Activity>& a) : held_(a ? std::make_unique<Activity>(*a) : nullptr) {}
    HeldActivity(const HeldActivity& o) : held_(o.held_ ? std::make_unique<Activity>(*o.held_) : nullptr) {}
    HeldActivity(HeldActivity&&) noexcept = default;
    HeldActivity& operator=(const HeldActivity& o) {
        if (this != &o) held_ = o.held_ ? std::make_unique<Activity>(*o.held_) : nullptr;
        return *this;
    }
    HeldActivity& operator=(HeldActivity&&) noexcept = default;

    bool has_value() const { return held_ != nullptr; }
    explicit operator bool() const { return has_value(); }
    Activity& operator*() { return *held_; }
    const Activity& operator*() const { return *held_; }
    Activity* operator->() { return held_.get(); }
    const Activity* operator->() const { return held_.get(); }
    void reset() { held_.reset(); }

    friend bool operator==(const HeldActivity& a, const HeldActivity& b) {
        if (!a.held_ || !b.held_) return !a.held_ && !b.held_;
        return *a.held_ == *b.held_;
    }

private:
    std::unique_ptr<Activity> held_;
};

}  // namespace peld
