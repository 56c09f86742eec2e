#pragma once
// Events of the kits (a path mover reaching a waypoint, a joystick moving):
// lists of handlers, called in the order they subscribed.
//
// A handler bound to a behaviour runs only while that behaviour is active
// and enabled, and is dropped for good once it is destroyed, so a listener
// can never be called after it is gone. subscribe() hands back a
// subscription that unsubscribes when it is dropped: a behaviour keeps it as
// a field, makes it in onEnable and resets it in onDisable.
//
// Handlers may subscribe, unsubscribe and emit from inside a call; handlers
// added during an emit are first called by the next one.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

#include "platform/core/behaviour.hpp"
#include "platform/core/ref.hpp"

namespace steelshift {

namespace detail {
struct EventStateBase {
    virtual ~EventStateBase() = default;
    virtual void remove(std::uint32_t id) = 0;
};
}  // namespace detail

/// Keeps one handler subscribed; dropping it (or reset()) unsubscribes. Move-only; outliving the event is
/// harmless.
class EventSubscription {
public:
    EventSubscription() = default;
    EventSubscription(std::weak_ptr<detail::EventStateBase> state, std::uint32_t id)
        : state_(std::move(state)), id_(id) {}
    EventSubscription(EventSubscription&& other) noexcept
        : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)) {}
    EventSubscription& operator=(EventSubscription&& other) noexcept {
        if (this != &other) {
            reset();
            state_ = std::move(other.state_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    EventSubscription(const EventSubscription&) = delete;
    EventSubscription& operator=(const EventSubscription&) = delete;
    ~EventSubscription() { reset(); }

    /// Unsubscribes now.
    void reset() {
        if (id_ == 0) return;
        if (auto s = state_.lock()) s->remove(id_);
        state_.reset();
        id_ = 0;
    }
    /// True while subscribed.
    explicit operator bool() const { return id_ != 0 && !state_.expired(); }

private:
    std::weak_ptr<detail::EventStateBase> state_;
    std::uint32_t id_ = 0;
};

/// A list of handlers taking `Args`. Main thread only.
template <class... Args>
class KitEvent {
public:
    using Handler = std::function<void(Args...)>;

    /// Calls `handler` on every emit while the returned subscription is kept.
    [[nodiscard]] EventSubscription subscribe(Handler handler) {
        return {state_, state_->add({}, false, std::move(handler))};
    }
    /// Same, and only while `owner` is active and enabled; dropped once `owner` is destroyed.
    [[nodiscard]] EventSubscription subscribe(Behaviour& owner, Handler handler) {
        return {state_, state_->add(Ref<Behaviour>(owner), true, std::move(handler))};
    }
    /// Adds a handler for the event's whole life (content wiring); returns its id for remove().
    std::uint32_t add(Handler handler) { return state_->add({}, false, std::move(handler)); }
    /// Adds a handler gated on `owner` as subscribe(owner, ...) does, for the event's whole life.
    std::uint32_t add(Behaviour& owner, Handler handler) {
        return state_->add(Ref<Behaviour>(owner), true, std::move(handler));
    }
    /// Removes a handler added with add().
    void remove(std::uint32_t id) { state_->remove(id); }
    /// Handlers subscribed (live ones, gated or not).
    std::size_t size() const { return state_->live; }

    /// Calls every handler whose owner (if any) is active and enabled.
    void emit(Args... args) {
        std::shared_ptr<State> keep = state_;  // a handler may drop the event's owner
        State& s = *keep;
        ++s.depth;
        // Indexes, not iterators: handlers added meanwhile land past `count` (a deque keeps references).
        const std::size_t count = s.handlers.size();
        for (std::size_t i = 0; i < count; ++i) {
            Entry& e = s.handlers[i];
            if (!e.live) continue;
            if (e.gated) {
                Behaviour* owner = e.owner.get();
                if (!owner) {
                    s.kill(e);
                    continue;
                }
                if (!owner->isActiveAndEnabled()) continue;
            }
            e.call(args...);
        }
        if (--s.depth == 0) s.compact();
    }

private:
    struct Entry {
        std::uint32_t id;
        Ref<Behaviour> owner;
        bool gated;
        bool live;
        Handler call;
    };
    struct State : detail::EventStateBase {
        std::deque<Entry> handlers;
        std::uint32_t nextId = 1;
        std::size_t live = 0;
        int depth = 0;
        bool dirty = false;

        std::uint32_t add(Ref<Behaviour> owner, bool gated, Handler h) {
            const std::uint32_t id = nextId++;
            handlers.push_back(Entry{id, owner, gated, true, std::move(h)});
            ++live;
            return id;
        }
        void kill(Entry& e) {
            e.live = false;
            --live;
            dirty = true;
        }
        void remove(std::uint32_t id) override {
            for (Entry& e : handlers) {
                if (e.id == id && e.live) {
                    kill(e);
                    break;
                }
            }
            if (depth == 0) compact();
        }
        void compact() {
            if (!dirty) return;
            std::erase_if(handlers, [](const Entry& e) { return !e.live; });
            dirty = false;
        }
    };

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace steelshift
