// The environment as the program reads it once at the start.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "os/environment.h"

namespace peld {
namespace {

// Sets (or, for null, unsets) a variable for the life of the object.
class Variable {
public:
    Variable(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string before the change, since setenv or unsetenv may
        // invalidate the pointer getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // Objects for the same name must end in reverse order of their making, so that the outermost
    // one puts back the value found first.
    ~Variable() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the string literals used here
    // do.
    const char* name_;
    // Empty when the variable was unset, which keeps that apart from a variable set to "".
    std::optional<std::string> old_;
};

TEST(Environment, EachVariableAsTheProgramUsesIt) {
    struct Case {
        const char* name;
        const char* value;  // null: unset
        Environment want;
    };
    // Starts from the defaults and changes one field, so each case also checks that the other
    // fields stay at theirs.
    auto with = [](auto set) {
        Environment e;
        set(e);
        return e;
    };
    const Case cases[] = {
        {"TERM", nullptr, {}},
        {"TERM", "dumb", with([](Environment& e) { e.term = "dumb"; })},
        {"NO_COLOR", "", {}},  // set but empty: colours stay
        {"NO_COLOR", "1", with([](Environment& e) { e.no_color = true; })},
        {"PELD_PRINTER", "|cat > out", with([](Environment& e) { e.printer = "|cat > out"; })},
        {"TMPDIR", nullptr, {}},
        {"TMPDIR", "", {}},  // empty: the default folder
        {"TMPDIR", "/var/tmp", with([](Environment& e) { e.temp_folder = "/var/tmp"; })},
        {"SOURCE_DATE_EPOCH", "86400", with([](Environment& e) { e.source_date_epoch = 86400; })},
        {"SOURCE_DATE_EPOCH", "0", with([](Environment& e) { e.source_date_epoch = 0; })},
        {"SOURCE_DATE_EPOCH", "", {}},
        {"SOURCE_DATE_EPOCH", "-1", {}},
        {"SOURCE_DATE_EPOCH", "12x", {}},
        {"SOURCE_DATE_EPOCH", "noon", {}},
    };
    // All five are unset first, so that values from the shell running the test cannot reach a case
    // that sets only one.
    Variable term("TERM", nullptr), no_color("NO_COLOR", nullptr), printer("PELD_PRINTER", nullptr),
        tmp("TMPDIR", nullptr), epoch("SOURCE_DATE_EPOCH", nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + (c.value ? c.value : "(unset)"));
        // Ends with each pass, which leaves the variable unset again for the next case.
        Variable v(c.name, c.value);
        const Environment got = ReadEnvironment();
        EXPECT_EQ(got.term, c.want.term);
        EXPECT_EQ(got.no_color, c.want.no_color);
        EXPECT_EQ(got.printer, c.want.printer);
        EXPECT_EQ(got.temp_folder, c.want.temp_folder);
        EXPECT_EQ(got.source_date_epoch, c.want.source_date_epoch);
    }
    // The cases wanting {} compare with the defaults only, so the default folder itself is pinned
    // here.
    EXPECT_EQ(Environment{}.temp_folder, "/tmp");
}

}  // namespace
}  // namespace peld
