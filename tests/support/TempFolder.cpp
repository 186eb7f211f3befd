// Temporary folders of the tests' own, kept when a test fails.
#include "TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <iostream>

namespace qb::test {

std::filesystem::path makeTempFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp writes the name it chose over the X's in `pattern`, so the string returned below is
    // the real path.
    if (::mkdtemp(pattern.data()) == nullptr) {
        return {};
    }
    return pattern;
}

void TempFolderTest::SetUp() {
    dir = makeTempFolder(prefix_);
    ASSERT_FALSE(dir.empty()) << "cannot make a temporary folder";
}

void TempFolderTest::TearDown() {
    if (HasFailure()) {
        std::cerr << "files kept in " << dir << "\n";
    } else if (!dir.empty()) {
        // With an error code, a failed removal does not throw out of the teardown.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
}

std::string TempFolderTest::write(const std::string& name, const std::string& text) const {
    const std::filesystem::path p = dir / name;
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the path is returned.
    std::ofstream(p) << text;
    return p.string();
}

} // namespace qb::test
