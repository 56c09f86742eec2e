// Web and XML on the frame path: what the web service costs a frame when nothing is running (every frame
// of the game but the few at start-up), and parsing an ad configuration document of the usual size.
// Budgets: an idle poll at most 50 ns; parsing a configuration of a few KiB at most 100 us.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/net/net.hpp"
#include "platform/xml/xml_document.hpp"

namespace {

using steelshift::Engine;
using steelshift::Net;
using steelshift::XmlDocument;

void BM_NetPollIdle(benchmark::State& state) {
    Engine engine;
    Net& net = engine.addService<Net>(engine);
    for (auto _ : state) net.beginFrame();
}
BENCHMARK(BM_NetPollIdle);

std::string configurationDocument() {
    std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Config>\n";
    for (int i = 0; i < 4; ++i) {
        doc += "  <IDs";
        for (int a = 0; a < 30; ++a)
            doc += " Attribute" + std::to_string(a) + "=\"value-" + std::to_string(a) + "\"";
        doc += "/>\n";
    }
    return doc + "</Config>\n";
}

void BM_XmlParseConfiguration(benchmark::State& state) {
    const std::string doc = configurationDocument();
    for (auto _ : state) {
        auto parsed = XmlDocument::parse(doc);
        benchmark::DoNotOptimize(parsed.ok());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_XmlParseConfiguration);

}  // namespace

BENCHMARK_MAIN();
