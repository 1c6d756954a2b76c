/*
 * Maps levelling methods to and from their recorded names through a single table used by both
 * lookups. Also derives, for each method, the readings per sight and the order of the sights at a
 * given set-up.
 */
#include "recording.h"

#include <array>

namespace kamir::fieldbook {

namespace {

struct MethodName {
    Method method;
    const char* name;
};

// Lookups compare the text exactly and are case-sensitive, so "bf" names no method.
constexpr std::array<MethodName, 5> kMethods{{{Method::BF, "BF"},
                                              {Method::BFFB, "BFFB"},
                                              {Method::BBFF, "BBFF"},
                                              {Method::aBF, "aBF"},
                                              {Method::aBFFB, "aBFFB"}}};

}  // namespace

bool method_from_text(const std::string& text, Method& out)
{
    for (const MethodName& m : kMethods)
        if (text == m.name) {
            out = m.method;
            return true;
        }
    return false;
}

const char* method_name(Method m)
{
    for (const MethodName& n : kMethods)
        if (n.method == m) return n.name;
    // Reached only for a value that has no entry in kMethods.
    return "?";
}

std::string line_title(const std::string& name)
{
    return "Linie " + (name.empty() ? std::string("(ohne Namen)") : name);
}

int readings_per_sight(Method m) { return m == Method::BF || m == Method::aBF ? 1 : 2; }

std::string sight_order(Method m, int setup)
{
    // Odd set-ups keep the base order, and even ones reverse it for the alternating methods: aBFFB
    // gives "BFFB" at set-up 1 and "FBBF" at set-up 2.
    const bool reversed = setup % 2 == 0;
    switch (m) {
    case Method::BF: return "BF";
    case Method::BFFB: return "BFFB";
    case Method::BBFF: return "BBFF";
    case Method::aBF: return reversed ? "FB" : "BF";
    case Method::aBFFB: return reversed ? "FBBF" : "BFFB";
    }
    return "";
}

}  // namespace kamir::fieldbook
