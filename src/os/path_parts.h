// A path cut at its last '/': the one place that says where a file's folder
// ends and its name begins.
#pragma once

#include <string>

namespace peld {

// The folder part of a path, for the calls that need a folder: "." for a bare
// name, "/" for a name in the root.
std::string FolderOf(const std::string& path);
// The path up to and with its last '/' (empty for a bare name): what a name
// beside the file starts with.
std::string FolderPrefix(const std::string& path);
// The name after the last '/' (the whole path for a bare name).
std::string BaseName(const std::string& path);

}  // namespace peld
