/*
 * Gives a test its own current directory, so that relative names passed to ReadFile and WriteFile
 * land there while a ScratchDir lives.
 */
#include "support/scratch_dir.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace peld::test {

ScratchDir::ScratchDir() {
    previous_ = std::filesystem::current_path();
    std::string templ = (std::filesystem::temp_directory_path() / "peld-test-XXXXXX").string();
    // mkdtemp overwrites the X's in templ itself, so path_ is taken from it only afterwards.
    if (::mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = templ;
    std::filesystem::current_path(path_);
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    // Step out before the folder goes; ec keeps the destructor from throwing.
    std::filesystem::current_path(previous_, ec);
    // A test may have taken away the owner's rights, without which the entries could not be
    // removed.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace peld::test
