// A folder under the system's temporary directory that belongs to one test alone.
//
// CTest runs the tests of one executable as parallel processes, so a fixed folder name
// lets one test rewrite or delete the files another is reading. The name joins the
// process id, the running test's name and a counter; the folder is removed on destruction.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace testsupport {

class ScratchDir {
public:
    explicit ScratchDir(const std::string& purpose) {
        static int counter = 0;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string test = info ? std::string(info->test_suite_name()) + "." + info->name() : "outside-test";
        for (char& c : test)
            if (c == '/') c = '_';  // parameterised test names
        path_ = std::filesystem::temp_directory_path() /
                ("shapes-" + purpose + "-" + std::to_string(::getpid()) + "-" + test + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    std::filesystem::path operator/(const std::string& rel) const { return path_ / rel; }

private:
    std::filesystem::path path_;
};

}  // namespace testsupport
