// Leftovers of runs that were killed: private work folders `.peld-XXXXXX`
// and temporary files `.NAME.peld-XXXXXX` that no live run holds.
//
// A live run always holds a lock on each of them: a work folder's own and its
// lock file's `.peld.lock` for as long as the run works in it, a temporary file's own
// flock for as long as it is written (see os/replace_file.h). So one that can
// be locked is dead; it is removed while locked, so a writer that made it a
// moment ago sees it gone once it has its lock and makes another. A work folder kept on purpose (`--keep-temp`) holds the
// mark `.peld.kept` and is no leftover.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace peld {

inline constexpr const char* kKeptMarkName = ".peld.kept";

struct Leftover {
    std::string name;  // as found in the folder
    bool folder = false;
};

// The leftovers in `folder`, in name order. Looking takes each lock for a
// moment and gives it back.
std::vector<Leftover> FindLeftovers(const std::string& folder);

// Removes the leftovers in `folder`, each while holding its lock, so that no
// live run's file is ever taken; returns those removed.
std::vector<Leftover> RemoveLeftovers(const std::string& folder);

// Removes the empty regular files in `folder` whose names `named` takes (not
// links): a file a run makes under the name it is to fill and that is empty
// only until its bytes take its place, left by a run killed in between. For
// files no run ever leaves empty, and only while the caller holds the lock
// that keeps every other such run out of the folder. Returns those removed,
// in name order.
std::vector<Leftover> RemoveEmptyFiles(const std::string& folder, const std::function<bool(std::string_view)>& named);

// "NAME" or "NAME/" for a folder, joined by ", ".
std::string LeftoverList(const std::vector<Leftover>& leftovers);

}  // namespace peld
