/*
 * Flattens the trace's ad events into "op unit" strings that both counts search, so they share one
 * format.
 */
#include "support/trace_query.hpp"

#include <algorithm>

namespace steelshift::testing {

std::vector<std::string> adCalls(const Trace& trace) {
    std::vector<std::string> out;
    // A missing field becomes empty text but the space stays: an op without a unit gives "op ",
    // which the exact count matches with an empty unit.
    for (const TraceEvent& e : trace.events("ad"))
        out.push_back(e.text("op").value_or("") + " " + e.text("unit").value_or(""));
    return out;
}

int countAdCalls(const Trace& trace, std::string_view prefix) {
    const std::vector<std::string> calls = adCalls(trace);
    return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                          [&](const std::string& call) { return call.starts_with(prefix); }));
}

int countAdCalls(const Trace& trace, std::string_view op, std::string_view unit) {
    const std::string call = std::string(op) + " " + std::string(unit);
    const std::vector<std::string> calls = adCalls(trace);
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

}  // namespace steelshift::testing
