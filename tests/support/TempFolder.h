// A folder of a test's own: tests run in parallel, and other checkouts share the system's temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace qb::test {

// Makes a new, empty folder named PREFIX-XXXXXX under the system's temporary folder; empty on failure.
std::filesystem::path makeTempFolder(const std::string& prefix);

// A test fixture with a folder of its own in `dir`; a failed test leaves it for a look at the files.
class TempFolderTest : public ::testing::Test {
  protected:
    explicit TempFolderTest(std::string prefix = "quibbet-e2e") : prefix_(std::move(prefix)) {}
    void SetUp() override;
    void TearDown() override;
    // Writes `text` to the file `name` in the folder and returns its path.
    [[nodiscard]] std::string write(const std::string& name, const std::string& text) const;

    std::filesystem::path dir;

  private:
    std::string prefix_;
};

} // namespace qb::test
