#pragma once
// Included by tests only: the one fixture of the tables of content the loader must refuse.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/testing/Harness.h"

namespace bl::test {

// A scene the loader must refuse with one line that starts with the file and holds
// `message` (the file, the object, the field, the value and the limit), the running scene
// going on.
struct FieldCase {
  const char* what;  // also the test's name
  std::string scene;
  std::string message;
};

// Components on an object "Thing", beside objects "A", "B" and "C" for references; the
// message is what follows "object 'Thing': ".
inline FieldCase OnThing(const char* what, const std::string& components, const std::string& message) {
  return {what,
          R"({"objects": [{"name": "A"}, {"name": "B"}, {"name": "C"}, {"name": "Thing", "components": [)" +
              components + "]}]}",
          "object 'Thing': " + message};
}

class FieldCheckTest : public ::testing::TestWithParam<FieldCase> {
 protected:
  void TearDown() override { Log::SetConsoleEnabled(true); }
  void ExpectRefused(const FieldCase& c) { EXPECT_EQ(h.RefusalProblem(c.scene, c.message), "") << c.what; }
  Harness h;
};

inline std::string FieldCaseName(const ::testing::TestParamInfo<FieldCase>& i) {
  return Harness::CaseName(i.param.what);
}

}  // namespace bl::test

// A table test: fixture `Suite` registers with `Register()` and mutes the log; each case of
// `cases` is one test.
#define BL_FIELD_CHECK_TABLE(Suite, Register, cases)                                        \
  class Suite : public ::bl::test::FieldCheckTest {                                        \
   protected:                                                                              \
    void SetUp() override {                                                                \
      Register();                                                                          \
      ::bl::Log::SetConsoleEnabled(false);                                                 \
    }                                                                                      \
  };                                                                                       \
  TEST_P(Suite, IsRefusedWithOneLine) { ExpectRefused(GetParam()); }                       \
  INSTANTIATE_TEST_SUITE_P(Cases, Suite, ::testing::ValuesIn(cases), ::bl::test::FieldCaseName)
