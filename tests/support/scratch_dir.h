// A test's own folder on disk and the bytes of the files in it, for tests
// that read and write files without a run.
#pragma once

#include <filesystem>
#include <string>

namespace peld::test {

// A fresh temporary folder that becomes the current directory for the life of
// the object, and is removed afterwards.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

// Files: the bytes of a file, and a file made from bytes.
std::string ReadFile(const std::filesystem::path& p);
void WriteFile(const std::filesystem::path& p, const std::string& bytes);

}  // namespace peld::test
