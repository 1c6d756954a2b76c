// The part of GoogleTest's interface that the front end's tests use, for
// the cross-built runs on Windows, where no GoogleTest library is at hand:
// TEST, TEST_F with SetUp and TearDown, EXPECT_ and ASSERT_ checks with
// streamed notes. Each test runs in a fresh fixture; a failed check prints
// its file, line and values, and the program's exit status is 1 when any
// check failed.
#pragma once

#include <type_traits>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace testing {

class Test {
public:
    virtual ~Test() = default;
    virtual void SetUp() {}
    virtual void TearDown() {}
    virtual void TestBody() = 0;
};

} // namespace testing

namespace minitest {

using Factory = std::function<std::unique_ptr<testing::Test>()>;

int add(const char* name, Factory factory);

// A failed check: the note streamed into it is printed when it ends.
class Failure {
public:
    Failure(const char* file, int line, std::string what);
    ~Failure();
    Failure(const Failure&) = delete;
    Failure& operator=(const Failure&) = delete;

    template <typename T>
    Failure& operator<<(const T& value)
    {
        note_ << value;
        return *this;
    }

private:
    std::ostringstream note_;
};

// Ends the test after a failed ASSERT_ check.
struct Abort {
    void operator=(const Failure&) const {}
};

template <typename T>
std::string describe(const T& value)
{
    std::ostringstream text;
    if constexpr (requires { text << value; }) {
        text << value;
    } else if constexpr (requires { value.begin(); value.end(); }) {
        text << '{';
        for (const auto& element : value)
            text << ' ' << describe(element);
        text << " }";
    } else if constexpr (std::is_enum_v<T>) {
        text << static_cast<long long>(value);
    } else {
        text << "(value)";
    }
    return text.str();
}

struct Comparison {
    bool ok;
    std::string text;
};

template <typename A, typename B>
Comparison compare(bool equal, const char* expressions, const A& a, const B& b)
{
    if (equal)
        return {true, {}};
    return {false, std::string(expressions) + "\n    left:  " + describe(a) + "\n    right: " + describe(b)};
}

} // namespace minitest

#define MINITEST_CLASS(suite, name) suite##_##name##_Test

#define MINITEST_DEFINE(suite, name, base)                                                        \
    class MINITEST_CLASS(suite, name) : public base {                                             \
    public:                                                                                       \
        void TestBody() override;                                                                 \
    };                                                                                            \
    [[maybe_unused]] static const int suite##_##name##_registered = ::minitest::add(              \
        #suite "." #name, [] { return std::unique_ptr<::testing::Test>(new MINITEST_CLASS(suite, name)); }); \
    void MINITEST_CLASS(suite, name)::TestBody()

#define TEST(suite, name) MINITEST_DEFINE(suite, name, ::testing::Test)
#define TEST_F(fixture, name) MINITEST_DEFINE(fixture, name, fixture)

#define MINITEST_CHECK(comparison, onFailure)                           \
    if (const ::minitest::Comparison minitest_result = (comparison); minitest_result.ok) \
        ;                                                                \
    else                                                                 \
        onFailure ::minitest::Failure(__FILE__, __LINE__, minitest_result.text)

#define MINITEST_BOOL(condition, expected, label) \
    ::minitest::Comparison{static_cast<bool>(condition) == (expected), label}
#define MINITEST_ABORT return ::minitest::Abort{} =
#define MINITEST_EQ(a, b, op, label) \
    [&] { const auto& l_ = (a); const auto& r_ = (b); return ::minitest::compare(l_ op r_, label, l_, r_); }()

#define EXPECT_TRUE(c) MINITEST_CHECK(MINITEST_BOOL(c, true, "EXPECT_TRUE(" #c ")"), )
#define EXPECT_FALSE(c) MINITEST_CHECK(MINITEST_BOOL(c, false, "EXPECT_FALSE(" #c ")"), )
#define EXPECT_EQ(a, b) MINITEST_CHECK(MINITEST_EQ(a, b, ==, "EXPECT_EQ(" #a ", " #b ")"), )
#define EXPECT_NE(a, b) MINITEST_CHECK(MINITEST_EQ(a, b, !=, "EXPECT_NE(" #a ", " #b ")"), )
#define ASSERT_TRUE(c) MINITEST_CHECK(MINITEST_BOOL(c, true, "ASSERT_TRUE(" #c ")"), MINITEST_ABORT)
#define ASSERT_FALSE(c) MINITEST_CHECK(MINITEST_BOOL(c, false, "ASSERT_FALSE(" #c ")"), MINITEST_ABORT)
#define ASSERT_EQ(a, b) \
    MINITEST_CHECK(MINITEST_EQ(a, b, ==, "ASSERT_EQ(" #a ", " #b ")"), MINITEST_ABORT)
