// The failure a piece of work stops with.
#pragma once

#include <functional>

#include "errors/failure.h"

namespace peld::test {

// The number of the Failure that `work` throws; 0 when it throws none.
inline int FailureOf(const std::function<void()>& work) {
    try {
        work();
    } catch (const Failure& failure) {
        return failure.number;
    }
    return 0;
}

}  // namespace peld::test
