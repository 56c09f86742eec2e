/*
 * Connects the progress store to the engine: log lines go to the engine's log, writes become trace
 * events, and behaviours reach the store through the service. The hooks hold the engine by
 * reference, so it must outlive every call made to them.
 */
#include "platform/store/store_service.hpp"

namespace steelshift {

StoreHooks StoreService::hooksFor(Engine& engine) {
    StoreHooks hooks;
    hooks.log = [&engine](StoreLogLevel level, std::string_view text) {
        const LogLevel l = level == StoreLogLevel::error     ? LogLevel::Error
                           : level == StoreLogLevel::warning ? LogLevel::Warning
                                                             : LogLevel::Info;
        engine.log().write(l, text);
    };
    hooks.written = [&engine](std::string_view key, const StoreValue& value) {
        Trace& trace = engine.trace();
        if (!trace.enabled()) return;
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            trace.emit("store", {{"key", key}, {"value", *i}});
        } else {
            trace.emit("store", {{"key", key}, {"value", std::get<std::string>(value)}});
        }
    };
    return hooks;
}

StoreService::StoreService(Engine& engine, StoreOptions options)
    : store_(ProgressStore::open(engine.paths().data, hooksFor(engine), options)) {}

// The given store keeps the hooks it came with; nothing is routed into the engine here.
StoreService::StoreService(Engine&, ProgressStore store) : store_(std::move(store)) {}

ProgressStore& Behaviour::store() const { return engine().service<StoreService>().store(); }

}  // namespace steelshift
