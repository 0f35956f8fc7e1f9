// Every text that code page 936 holds gives the snippets it gave before the
// program's middle moved to Unicode, byte for byte: the generator, the
// command line and its batch, in every service profile (the window's copy is
// held to the same corpus in tests/gui/main_window_test.cpp).
#include "core/program_values.h"
#include "run_process.h"
#include "snippet_corpus.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>

namespace {

using testsupport::CorpusCase;

// Both lookups are dereferenced unchecked, so a corpus line must carry names the two tables know,
// such as "classic" with "cntaobao".
snippets::ServiceProfile profileOf(const CorpusCase& c) {
    return {*snippets::valueNamed(snippets::kStatusServiceNames, c.service),
            *snippets::valueNamed(snippets::kStatusSiteNames, c.site)};
}

// The file is read once, on the first call, so a read error is thrown inside the test that asked
// for it. The vector then lives until the program ends, which lets the batch test keep pointers
// into it.
const std::vector<CorpusCase>& corpus() {
    static const std::vector<CorpusCase> cases = testsupport::snippetCorpus();
    return cases;
}

TEST(SnippetCorpus, TheGeneratorGivesTheRecordedSnippets) {
    // An empty corpus would let the loop below pass without comparing anything.
    ASSERT_GT(corpus().size(), 100u);
    // The recorded host is given here directly, so this test runs whatever host the build names.
    core::ProgramValues values{std::string(testsupport::kCorpusHost)};
    for (const CorpusCase& c : corpus()) {
        // One generator serves all the cases and keeps its last profile, so each case must set its
        // own before asking for snippets.
        values.generator.setProfile(profileOf(c));
        EXPECT_EQ(values.generator.MakeWebCode(c.account, c.hover, c.style == "1"), c.web);
        EXPECT_EQ(values.generator.MakeForumCode(c.account), c.forum);
        EXPECT_EQ(values.generator.MakeChatAddress(c.account), c.chat);
    }
}

class CommandLineCorpus : public testing::Test {
protected:
    // The command line is given no host by these tests, so its output can match only when the
    // build's host is the recorded one. Skipping in SetUp keeps the test body from running.
    void SetUp() override {
        if (std::string_view(STATUS_HOST) != testsupport::kCorpusHost)
            GTEST_SKIP() << "the corpus names " << testsupport::kCorpusHost << ", this build " << STATUS_HOST;
    }
};

TEST_F(CommandLineCorpus, EachSnippetAlone) {
    for (const CorpusCase& c : corpus()) {
        const std::vector<std::string> service = {"--service", c.service, "--site", c.site};
        // The arguments are taken by value because the program's path goes in front and the
        // service options behind. The status is checked with EXPECT because ASSERT cannot be used
        // in a function that returns a value.
        const auto run = [&](std::vector<std::string> args) {
            args.insert(args.begin(), ZEMBROLT_CLI);
            args.insert(args.end(), service.begin(), service.end());
            const auto r = testsupport::runProcess(args);
            EXPECT_EQ(r.status, 0) << r.err;
            return r.out;
        };
        EXPECT_EQ(run({"web", "--account", c.account, "--hover", c.hover, "--style", c.style}), c.web + '\n');
        EXPECT_EQ(run({"forum", "--account", c.account}), c.forum + '\n');
        EXPECT_EQ(run({"chat", "--account", c.account}), c.chat + '\n');
    }
}

// The batch, one file for each service profile, hover text and style.
TEST_F(CommandLineCorpus, Batches) {
    using Group = std::tuple<std::string, std::string, std::string, std::string>; // service, site, style, hover
    // Pushing in corpus order keeps the cases of a group in the order in which their accounts are
    // sent.
    std::map<Group, std::vector<const CorpusCase*>> groups;
    for (const CorpusCase& c : corpus()) groups[{c.service, c.site, c.style, c.hover}].push_back(&c);
    for (const auto& [group, cases] : groups) {
        const auto& [service, site, style, hover] = group;
        // These four grow together, so the nth account line matches the nth line of each expected
        // output.
        std::string accounts, web, forum, chat;
        for (const CorpusCase* c : cases) {
            accounts += c->account + '\n';
            web += c->web + '\n';
            forum += c->forum + '\n';
            chat += c->chat + '\n';
        }
        // The "-" goes with the accounts that the lambda below hands to the process as its input.
        const std::vector<std::string> common = {"--accounts-file", "-", "--service", service, "--site", site};
        const auto batch = [&](std::vector<std::string> args) {
            args.insert(args.begin(), ZEMBROLT_CLI);
            args.insert(args.end(), common.begin(), common.end());
            const auto r = testsupport::runProcess(args, accounts);
            EXPECT_EQ(r.status, 0) << r.err;
            return r.out;
        };
        EXPECT_EQ(batch({"web", "--hover", hover, "--style", style}), web) << service << ' ' << site;
        EXPECT_EQ(batch({"forum"}), forum) << service << ' ' << site;
        EXPECT_EQ(batch({"chat"}), chat) << service << ' ' << site;
    }
}

} // namespace
