#pragma once
// Questions tests ask of the trace, written once: which ad calls were made, in order, and how often.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/trace.hpp"

namespace steelshift::testing {

/// Every ad event of the trace as "op unit" ("show_banner banner-1"), oldest first.
std::vector<std::string> adCalls(const Trace& trace);
/// How many ad events start with `prefix`: an op and unit ("request_interstitial inter-exit"), an op, or the
/// start of one ("request_").
int countAdCalls(const Trace& trace, std::string_view prefix);
/// How many ad events are exactly `op` on `unit`.
int countAdCalls(const Trace& trace, std::string_view op, std::string_view unit);

}  // namespace steelshift::testing
