// Starting the desktop program where it cannot show its window.
#include "run_process.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace {

struct NoDisplayCase {
    const char* name;
    std::vector<std::string> env; // arguments for env(1) before the program
};

class ProgramStart : public testing::TestWithParam<NoDisplayCase> {};

// No toolkit abort and no crash: the load failure message, exit status -1.
TEST_P(ProgramStart, WithoutADisplayReportsTheLoadFailure) {
    std::vector<std::string> argv = {"/usr/bin/env", "-u", "QT_QPA_PLATFORM", "-u", "WAYLAND_DISPLAY"};
    argv.insert(argv.end(), GetParam().env.begin(), GetParam().env.end());
    argv.push_back(ZEMBROLT_BIN);
    const auto r = testsupport::runProcess(argv);
    EXPECT_EQ(r.status, 255) << r.err;
    EXPECT_NE(r.err.find("载入启动窗口失败"), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgramStart,
                         testing::Values(NoDisplayCase{"no_display_variable", {"-u", "DISPLAY"}},
                                         NoDisplayCase{"display_not_running", {"DISPLAY=:250"}}),
                         testsupport::caseName);

} // namespace
