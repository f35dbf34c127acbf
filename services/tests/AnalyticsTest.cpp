/*
 * Exercises the analytics front end and the JSON-lines sink behind it against real files, then
 * reads those files back and parses them. The fixture gives each test a folder of its own and
 * afterwards uninstalls whatever service the test put in. One test goes through the static calls
 * to see which receiver gets an event; the others call a sink directly. Where a sink cannot write
 * or rotate as asked, a LogRecorder counts the log lines, because trouble may cost one line
 * however many events follow.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "services/Analytics.h"
#include "services/JsonLinesAnalytics.h"
#include "services/RecordingAnalytics.h"

namespace bl {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::system_clock;

// A file that cannot be opened gives an empty list, and a last line without a newline still
// counts. An event that wrote a raw newline would therefore show up as an extra line.
std::vector<std::string> Lines(const fs::path& p) {
  std::ifstream in(p);
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// The installed service is shared by the whole process, so each test starts in a fresh folder and
// leaves no service behind for the next.
class AnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    std::string tmpl = (fs::temp_directory_path() / "bayline-analytics-XXXXXX").string();
    // mkdtemp replaces the X's in place, which is why it is given the string's own buffer; after
    // the call `tmpl` holds the real folder name.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    // Comes before the folder is deleted, so a sink that a test installed is no longer in use when
    // its file goes.
    Analytics::SetService(nullptr);
    Log::SetConsoleEnabled(true);
    fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_F(AnalyticsTest, RecordersStandInForTheInstalledServiceWhileTheyLive) {
  Analytics::DesignEvent("nobody listens");  // the null service
  const fs::path file = dir_ / JsonLinesAnalytics::kFileName;
  Analytics::SetService(JsonLinesAnalytics::InDataDir(dir_.string()));

  // Two recorders overlap and the later one receives the events. Ending the outer one first must
  // neither take events away from the inner one nor leave the finished outer one in line when the
  // inner one ends: the file sink has to be back.
  auto outer = std::make_unique<RecordingAnalytics>();
  {
    RecordingAnalytics inner;
    Analytics::Initialize();
    Analytics::DesignEvent("to inner");
    EXPECT_EQ(inner.events(), std::vector<std::string>{"to inner"});
    EXPECT_EQ(inner.initializeCount(), 1);
    outer.reset();  // recorders may end in any order
    Analytics::DesignEvent("still inner");
    EXPECT_EQ(inner.Count("still inner"), 1);
  }
  Analytics::DesignEvent("to the file");
  auto lines = Lines(file);
  // One line means that neither the event sent before the sink was installed nor those the
  // recorders took reached the file.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(lines[0])["event"], "to the file");
}

TEST_F(AnalyticsTest, FormatsTimeAsUtcWithMilliseconds) {
  // The last case guards the rounding before 1970: -1 ms belongs to the second before the epoch,
  // so it is 23:59:59 plus 999 ms, where rounding towards zero would give second 0 with a negative
  // remainder.
  const std::vector<std::pair<int64_t, std::string>> cases{
      {0, "1970-01-01T00:00:00.000Z"},
      {1234, "1970-01-01T00:00:01.234Z"},
      {1709312645123, "2024-03-01T17:04:05.123Z"},
      {-1, "1969-12-31T23:59:59.999Z"},
  };
  for (auto& [ms, text] : cases) {
    EXPECT_EQ(JsonLinesAnalytics::FormatTime(system_clock::time_point(milliseconds(ms))), text);
  }
}

TEST_F(AnalyticsTest, DesktopSinkAppendsOneJsonLinePerEvent) {
  const fs::path file = dir_ / JsonLinesAnalytics::kFileName;
  // The temporary stream closes at the end of this statement, so the old line is on disk before
  // the sink opens the file.
  std::ofstream(file) << R"({"time":"2024-01-01T00:00:00.000Z","type":"design","event":"old"})"
                      << "\n";
  // Quotes, a backslash, multi-byte characters, a newline and an empty name: each must come back
  // unchanged from a single line.
  const std::vector<std::string> events{"Game is Launched",   "Car number 3 unlocked",
                                        "say \"hi\" \\ back", "Ünïcødé 🚗",
                                        "two\nlines",         ""};

  auto before = system_clock::now();
  {
    JsonLinesAnalytics sink(file.string());
    sink.DesignEvent(events[0]);  // before Initialize: kept, not lost
    sink.Initialize();
    // A repeated Initialize must neither empty the file nor add a line; the count below would show
    // either.
    sink.Initialize();
    for (size_t i = 1; i < events.size(); ++i) sink.DesignEvent(events[i]);
    sink.DesignEvent("bad \xff\xfe bytes");
  }
  auto after = system_clock::now();

  auto lines = Lines(file);
  // One old line, the six events and the one with bad bytes make 8.
  ASSERT_EQ(lines.size(), 1 + events.size() + 1) << "appends, one line each";
  EXPECT_EQ(nlohmann::json::parse(lines[0])["event"], "old");
  for (size_t i = 0; i < events.size(); ++i) {
    auto j = nlohmann::json::parse(lines[i + 1]);
    EXPECT_EQ(j["event"], events[i]);
    EXPECT_EQ(j["type"], "design");
    std::string t = j["time"];
    // The time text has a fixed width with the largest unit first, so comparing strings compares
    // times.
    EXPECT_GE(t, JsonLinesAnalytics::FormatTime(before - milliseconds(1)));
    EXPECT_LE(t, JsonLinesAnalytics::FormatTime(after));
  }
  // Bytes that are not valid UTF-8 cannot stand in JSON; each of the two becomes U+FFFD, which is
  // EF BF BD in UTF-8.
  EXPECT_EQ(nlohmann::json::parse(lines.back())["event"], "bad \xEF\xBF\xBD\xEF\xBF\xBD bytes");
}

// Two games writing at once must not tear each other's lines.
TEST_F(AnalyticsTest, LinesOfTwoProcessesStayWhole) {
  const fs::path file = dir_ / JsonLinesAnalytics::kFileName;
  const std::string longName(3000, 'e');
  // The fork comes before the sink is built, so each process opens the file for itself.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  JsonLinesAnalytics sink(file.string());
  for (int i = 0; i < 300; ++i) sink.DesignEvent(pid == 0 ? "child" : longName);
  // _exit skips destructors and the rest of the test run, so the child cannot delete the folder
  // under the parent. It also flushes nothing, so the child's events must have left the process by
  // the time DesignEvent returned.
  if (pid == 0) _exit(0);
  int status = 0;
  waitpid(pid, &status, 0);
  auto lines = Lines(file);
  ASSERT_EQ(lines.size(), 600u);
  int child = 0;
  for (auto& l : lines) {
    // With exceptions off, a torn line yields a discarded value and the test can print its start.
    auto j = nlohmann::json::parse(l, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << l.substr(0, 80);
    child += j["event"] == "child";
  }
  EXPECT_EQ(child, 300);
}

TEST_F(AnalyticsTest, AnUnwritableFileCostsOneLogLineAndPlayGoesOn) {
  LogRecorder log;
  // The parent folder does not exist, so the open fails.
  JsonLinesAnalytics sink((dir_ / "missing" / "analytics.jsonl").string());
  sink.Initialize();
  for (int i = 0; i < 5; ++i) sink.DesignEvent("lost");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("Analytics: cannot open"), std::string::npos);

  auto none = JsonLinesAnalytics::InDataDir("");
  none->DesignEvent("lost");
  EXPECT_FALSE(fs::exists(JsonLinesAnalytics::kFileName)) << "not in the working directory";
  // The second sink adds one line of its own to the first one's.
  EXPECT_EQ(log.lines().size(), 2u);
}

// Only a plain file in the data folder is written: a FIFO is refused at once (an open for
// writing would wait for a reader for ever), a link is not followed.
TEST_F(AnalyticsTest, WhatIsNotAPlainFileIsRefusedWithOneLine) {
  const fs::path file = dir_ / JsonLinesAnalytics::kFileName;
  const fs::path outside = dir_ / "outside.txt";
  // The two FIFO cases fail at different points: without a reader a non-blocking open for writing
  // fails by itself, while with one it succeeds and the file's type has to be checked.
  struct Case {
    const char* what;
    std::function<void()> make;
    const char* message;
  } cases[] = {
      {"a FIFO", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }, "(No such device or address)"},
      {"a FIFO with a reader", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }, "(it is not a regular file)"},
      {"a directory", [&] { fs::create_directory(file); }, "(Is a directory)"},
      {"a link out", [&] { std::ofstream(outside) << ""; fs::create_symlink(outside, file); }, "(it is a symbolic link)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(file);
    fs::remove(outside);
    c.make();
    int reader = -1;
    // O_NONBLOCK lets this open return although there is no writer yet. It must be in place before
    // the sink first opens the file.
    if (std::string(c.what) == "a FIFO with a reader") reader = ::open(file.c_str(), O_RDONLY | O_NONBLOCK);
    LogRecorder log;
    JsonLinesAnalytics sink(file.string());
    sink.Initialize();
    for (int i = 0; i < 3; ++i) sink.DesignEvent("refused");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(c.message), std::string::npos) << log.lines()[0];
    if (reader >= 0) ::close(reader);
    // Only the link case creates this file; its size of 0 shows that nothing was written through
    // the link.
    if (fs::exists(outside)) {
      EXPECT_EQ(fs::file_size(outside), 0u);
    }
  }
}

TEST_F(AnalyticsTest, TheLogIsRotatedAtItsLimitKeepingOneOlderFile) {
  const fs::path file = dir_ / JsonLinesAnalytics::kFileName;
  JsonLinesAnalytics sink(file.string(), 1000);
  sink.Initialize();
  // With just the three fields read in these tests a line takes about 70 bytes, so 60 events come
  // to over 4000 bytes and the limit of 1000 is passed several times.
  for (int i = 0; i < 60; ++i) sink.DesignEvent("Event " + std::to_string(i));
  ASSERT_TRUE(fs::exists(file.string() + ".1"));
  EXPECT_FALSE(fs::exists(file.string() + ".2"));
  EXPECT_LE(fs::file_size(file), 1000u);
  EXPECT_LE(fs::file_size(file.string() + ".1"), 1000u);
  auto lines = [](const fs::path& p) {
    std::vector<std::string> out;
    std::ifstream in(p);
    for (std::string l; std::getline(in, l);) out.push_back(nlohmann::json::parse(l)["event"]);
    return out;
  };
  std::vector<std::string> older = lines(file.string() + ".1"), now = lines(file);
  ASSERT_FALSE(now.empty());
  EXPECT_EQ(now.back(), "Event 59");
  ASSERT_FALSE(older.empty());
  // The two files hold the newest events without a gap.
  EXPECT_EQ(older.back(), "Event " + std::to_string(59 - now.size()));
}


// The older file's place taken by a directory: nothing is lost, the events go on into the
// current file, and one line says so (not that events are lost).
TEST_F(AnalyticsTest, ALogThatCannotBeMovedAsideKeepsEveryEvent) {
  const fs::path file = dir_ / JsonLinesAnalytics::kFileName;
  // A file cannot be renamed over a directory, so each attempt to rotate fails.
  fs::create_directory(file.string() + ".1");
  LogRecorder log;
  JsonLinesAnalytics sink(file.string(), 1000);
  sink.Initialize();
  for (int i = 0; i < 60; ++i) sink.DesignEvent("Event " + std::to_string(i));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("events go on being added to it"), std::string::npos) << log.lines()[0];
  EXPECT_EQ(log.lines()[0].find("not recorded"), std::string::npos) << log.lines()[0];
  std::ifstream in(file);
  int n = 0;
  // Each line is matched with its own index, so a lost, repeated or reordered event fails here;
  // the count below catches a missing tail.
  for (std::string l; std::getline(in, l);) EXPECT_EQ(nlohmann::json::parse(l)["event"], "Event " + std::to_string(n++));
  EXPECT_EQ(n, 60);
}

}  // namespace
}  // namespace bl
