#pragma once
// Timed sequences: C++20 coroutines owned by a behaviour.
//
//   Sequence Door::openSlowly() {
//       co_await seconds(2);          // game time; realSeconds(t) ignores the time scale
//       lift.setActive(true);
//       co_await until([this] { return lift->arrived; });
//       ...
//   }
//   startSequence("openSlowly", openSlowly());   // stopSequence("openSlowly"), stopAllSequences()
//
// A started sequence runs at once up to its first wait. Every wait ends in a
// later frame than the one it began in (as the engines these behaviours were
// written for do), in the sequence phase of that frame; nextPhysicsStep()
// ends right after a later physics step. Stopping a sequence destroys its
// frame, so pending steps never run. Frames come from a pool, not the heap.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/pool.hpp"
#include "platform/core/text.hpp"

namespace steelshift {

class Behaviour;
class Log;
class Time;
class SequenceScheduler;

/// A timed sequence: the return type of a behaviour's coroutine. Move-only; a sequence that is never
/// started is destroyed with this object.
class Sequence {
public:
    struct promise_type {
        SequenceScheduler* scheduler = nullptr;
        std::uint32_t slot = 0;
        std::exception_ptr error;

        Sequence get_return_object() noexcept {
            return Sequence{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        static void* operator new(std::size_t size) { return BlockPool::allocate(size); }
        static void operator delete(void* block, std::size_t size) noexcept {
            BlockPool::release(block, size);
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() {
        if (handle_) handle_.destroy();
    }

    /// True when it holds a coroutine that has not been handed to the scheduler.
    explicit operator bool() const { return static_cast<bool>(handle_); }
    /// Hands the coroutine over (the scheduler owns it from then on).
    Handle release() { return std::exchange(handle_, {}); }

private:
    explicit Sequence(Handle h) : handle_(h) {}
    Handle handle_;
};

/// Names a running sequence; stale ids are harmless (they name nothing).
struct SequenceId {
    std::uint32_t slot = UINT32_MAX;
    std::uint32_t generation = 0;
    explicit operator bool() const { return slot != UINT32_MAX; }
};

// --- awaitables ------------------------------------------------------------

/// Waits `seconds` of game time (or of real time when `real`).
struct WaitSeconds {
    float duration;
    bool real;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits until the next frame's sequence phase.
struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits until just after a later physics step.
struct WaitPhysicsStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

/// How the scheduler calls an until() predicate: a plain function over the predicate's address.
struct WaitCheck {
    bool (*call)(void* predicate) = nullptr;
    void* predicate = nullptr;
};

/// Waits until the predicate is true, checked once per frame from the next frame on. The predicate stays
/// in the awaiter, which lives in the sequence's (pooled) frame while it waits, so a wait allocates nothing.
template <class Predicate>
struct WaitUntil {
    Predicate predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h);
    void await_resume() const noexcept {}
};

/// Game-time wait: frozen while the time scale is 0.
inline WaitSeconds seconds(float duration) {
    return {duration, false};
}
/// Real-time wait: runs on while game time is frozen (dialogs, pause).
inline WaitSeconds realSeconds(float duration) {
    return {duration, true};
}
/// One frame.
inline WaitFrame nextFrame() {
    return {};
}
/// One physics step.
inline WaitPhysicsStep nextPhysicsStep() {
    return {};
}
/// Until `predicate()` holds. Capture by reference or pointer (`[this]`, `[&door]`, a Ref): GCC 12 destroys
/// a temporary made inside a co_await twice, so a predicate that owned a string or a shared pointer would
/// free it twice. An awaitable that must own something is made outside the sequence (see done(request)).
template <class Predicate>
WaitUntil<std::decay_t<Predicate>> until(Predicate&& predicate) {
    static_assert(std::is_trivially_destructible_v<std::decay_t<Predicate>>,
                  "until(): capture by reference or pointer; an owning capture is destroyed twice by GCC 12");
    return {std::forward<Predicate>(predicate)};
}

// --- scheduler ---------------------------------------------------------------

/// Runs the sequences of one engine. Main thread only; owned by the Engine.
class SequenceScheduler {
public:
    SequenceScheduler(Log& log, Time& time);
    ~SequenceScheduler();
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;

    /// Starts `sequence` owned by `owner`, running it up to its first wait. The owner must be active;
    /// Behaviour::startSequence checks that and logs a refusal.
    SequenceId start(Behaviour& owner, std::string_view name, Sequence sequence);
    /// Stops one sequence (a no-op when it has ended).
    void stop(SequenceId id);
    /// Stops every sequence of `owner` started under `name`.
    void stopNamed(Behaviour& owner, std::string_view name);
    /// Stops every sequence of `owner`.
    void stopAll(Behaviour& owner);
    /// True while the sequence runs or waits.
    bool isRunning(SequenceId id) const;
    /// How many sequences of `owner` run under `name`.
    int countNamed(const Behaviour& owner, std::string_view name) const;
    /// Sequences alive in this engine.
    std::size_t liveCount() const { return live_; }
    /// Slots ever made (live or free); stays flat when sequences come and go.
    std::size_t slotCapacity() const { return slots_.size(); }

    /// The sequence phase of a frame: resumes waits on frames, game and real time, and predicates.
    void resumeFramePhase();
    /// After a physics step: resumes sequences waiting for it.
    void resumePhysicsPhase();

    // Called by the awaitables.
    void waitFrame(std::uint32_t slot);
    void waitGameTime(std::uint32_t slot, float duration);
    void waitRealTime(std::uint32_t slot, float duration);
    void waitPhysicsStep(std::uint32_t slot);
    void waitUntil(std::uint32_t slot, WaitCheck check);

private:
    static constexpr std::uint32_t kNone = UINT32_MAX;

    struct Slot {
        Sequence::Handle handle;
        Behaviour* owner = nullptr;
        std::uint32_t generation = 0;
        std::uint32_t nameId = 0;
        std::uint32_t prev = kNone;  // links of the owner's list
        std::uint32_t next = kNone;
        bool live = false;
        bool running = false;
        bool cancelled = false;
    };
    struct Waiter {
        std::uint32_t slot;
        std::uint32_t generation;
        std::int64_t stamp;  // frame (or physics step) in which the wait began
    };
    struct Timer {
        double wake;
        std::uint64_t order;
        std::uint32_t slot;
        std::uint32_t generation;
        std::int64_t stamp;
    };
    struct TimerLater {
        bool operator()(const Timer& a, const Timer& b) const {
            return a.wake != b.wake ? a.wake > b.wake : a.order > b.order;
        }
    };

    /// The name's id. Inline for the common case, a sequence started under the same name as the last one
    /// (a sequence that restarts itself, a burst of the same reaction): that call was a tenth of a start.
    std::uint32_t internName(std::string_view name) {
        if (lastNameId_ != kNone) {
            const std::string& last = names_[lastNameId_];
            if (last.size() == name.size() &&
                std::char_traits<char>::compare(last.data(), name.data(), name.size()) == 0)
                return lastNameId_;
        }
        return internNewName(name);
    }
    std::uint32_t internNewName(std::string_view name);
    std::uint32_t allocateSlot();
    void resume(std::uint32_t slot);
    void finish(std::uint32_t slot);
    void destroySlot(std::uint32_t slot);
    bool matches(const Waiter& w) const {
        return slots_[w.slot].live && slots_[w.slot].generation == w.generation;
    }
    void resumeTimers(std::vector<Timer>& heap, double now);

    Log& log_;
    Time& time_;
    std::vector<Slot> slots_;
    std::vector<WaitCheck> checks_;  // by slot, for until(); kept apart to keep slots small
    std::vector<std::uint32_t> freeSlots_;
    std::vector<Waiter> frameWaiters_;
    std::vector<Waiter> frameScratch_;
    std::vector<Waiter> physicsWaiters_;
    std::vector<Waiter> physicsScratch_;
    std::vector<Waiter> untilWaiters_;
    std::vector<Waiter> untilScratch_;
    std::vector<Timer> gameTimers_;
    std::vector<Timer> realTimers_;
    std::vector<Timer> timerScratch_;  // due timers set this frame, held back while resumeTimers runs
    std::uint64_t timerOrder_ = 0;
    std::size_t live_ = 0;
    std::vector<std::string> names_;  // interned sequence names; slots keep the index
    std::unordered_map<std::string, std::uint32_t, StringHash, std::equal_to<>> nameIds_;
    std::uint32_t lastNameId_ = kNone;  // one-entry cache: a sequence that restarts itself reuses its name
};

template <class Predicate>
void WaitUntil<Predicate>::await_suspend(Sequence::Handle h) {
    h.promise().scheduler->waitUntil(
        h.promise().slot,
        {[](void* p) { return static_cast<bool>((*static_cast<Predicate*>(p))()); }, &predicate});
}

}  // namespace steelshift
