/*
 * Points the file root at an emptied folder under games, named by suite and test, or "scratch"
 * outside a test. The folder stays afterwards and is emptied by the next run.
 */
#include "support/ScratchGameDir.h"

#include <gtest/gtest.h>

#include "platform/Files.h"

ScratchGameDir::ScratchGameDir() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "scratch";
    m_path = std::filesystem::current_path() / "games" / name;
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
    files::SetRoot(m_path.string());
}

ScratchGameDir::~ScratchGameDir() { files::SetRoot("."); }
