/*
 * Runs coroutines cooperatively from a table of slots. Starting one links its slot into the
 * owner's list and resumes it; a co_await then queues the slot with its generation and the current
 * frame or physics step, and the two phase methods later resume the entries with an older stamp.
 * Freeing a slot bumps its generation, so a stop leaves queue entries behind and they are skipped
 * when their turn comes. A resumed sequence may start others and grow the tables, so references
 * into them must be taken again after a resume.
 */
#include "platform/core/sequence.hpp"

#include <algorithm>
#include <cassert>

#include "platform/core/behaviour.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/time.hpp"

namespace steelshift {

// --- awaitables ------------------------------------------------------------

void WaitSeconds::await_suspend(Sequence::Handle h) const {
    // The scheduler and slot in the promise are filled in by start before the first resume, so an
    // awaiter can rely on them. A duration of 0 still waits for a later frame, because the timer
    // is stamped with the current one.
    auto& p = h.promise();
    if (real)
        p.scheduler->waitRealTime(p.slot, duration);
    else
        p.scheduler->waitGameTime(p.slot, duration);
}

void WaitFrame::await_suspend(Sequence::Handle h) const {
    h.promise().scheduler->waitFrame(h.promise().slot);
}

void WaitPhysicsStep::await_suspend(Sequence::Handle h) const {
    h.promise().scheduler->waitPhysicsStep(h.promise().slot);
}

// --- scheduler -------------------------------------------------------------

SequenceScheduler::SequenceScheduler(Log& log, Time& time) : log_(log), time_(time) {}

// Destroys the remaining frames directly, which runs the destructors of their locals. It does not
// go through destroySlot, so no owner is dereferenced here.
SequenceScheduler::~SequenceScheduler() {
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].live && slots_[i].handle) slots_[i].handle.destroy();
    }
}

// Ids are indexes into names_, which only grows, so an id kept in a slot stays valid. The first
// name gets 0, the next new one 1.
std::uint32_t SequenceScheduler::internNewName(std::string_view name) {
    auto it = nameIds_.find(name);
    if (it == nameIds_.end()) {
        const auto id = static_cast<std::uint32_t>(names_.size());
        names_.emplace_back(name);
        it = nameIds_.emplace(names_.back(), id).first;
    }
    // Primes the one-entry cache that internName tests before it calls this method.
    lastNameId_ = it->second;
    return it->second;
}

// Reuses the slot freed last, with the generation destroySlot left in it. Otherwise both tables
// grow together, since checks_ is indexed by the same slot number.
std::uint32_t SequenceScheduler::allocateSlot() {
    if (!freeSlots_.empty()) {
        const std::uint32_t s = freeSlots_.back();
        freeSlots_.pop_back();
        return s;
    }
    slots_.emplace_back();
    checks_.emplace_back();
    return static_cast<std::uint32_t>(slots_.size() - 1);
}

SequenceId SequenceScheduler::start(Behaviour& owner, std::string_view name, Sequence sequence) {
    if (!sequence) return {};
    const std::uint32_t nameId = internName(name);
    const std::uint32_t s = allocateSlot();
    Slot& slot = slots_[s];
    slot.handle = sequence.release();
    slot.owner = &owner;
    slot.nameId = nameId;
    slot.live = true;
    slot.running = false;
    slot.cancelled = false;
    // Must be set before resume: the first co_await runs inside it and reads both fields.
    slot.handle.promise().scheduler = this;
    slot.handle.promise().slot = s;
    // Link at the front of the owner's list.
    slot.prev = kNone;
    slot.next = owner.firstSequence_;
    if (slot.next != kNone) slots_[slot.next].prev = s;
    owner.firstSequence_ = s;
    ++live_;
    // Taken before resume, because a sequence without a wait ends there and its slot is freed. The
    // caller then gets an id that is already stale: with generation 0 in the id, the slot is at 1.
    const SequenceId id{s, slot.generation};
    resume(s);
    return id;
}

// Runs the sequence up to its next wait or its end. While the running flag is set, stop only marks
// the slot, so the frame stays valid under the executing code.
void SequenceScheduler::resume(std::uint32_t s) {
    Sequence::Handle h = slots_[s].handle;
    slots_[s].running = true;
    h.resume();
    // The vector may have grown while the sequence ran: index again.
    Slot& slot = slots_[s];
    slot.running = false;
    // A cancelled sequence has suspended by now and may have queued a new wait; destroying the
    // slot makes that entry stale.
    if (h.done() || slot.cancelled) finish(s);
}

void SequenceScheduler::finish(std::uint32_t s) {
    Slot& slot = slots_[s];
    // Rethrowing is the way to read the text of an exception_ptr. This comes before destroySlot,
    // which clears the owner and destroys the promise holding the error.
    if (slot.handle.done() && slot.handle.promise().error) {
        std::string what = "unknown error";
        try {
            std::rethrow_exception(slot.handle.promise().error);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        log_.error("sequence '", names_[slot.nameId], "' of '", slot.owner->gameObject().name(),
                   "' stopped with an error: ", what);
    }
    destroySlot(s);
}

// Unlinks the slot from its owner's list, retires its generation and frees the frame. Without a
// previous link the slot is the head, so the owner's firstSequence_ moves on.
void SequenceScheduler::destroySlot(std::uint32_t s) {
    Slot& slot = slots_[s];
    Behaviour& owner = *slot.owner;
    if (slot.prev != kNone)
        slots_[slot.prev].next = slot.next;
    else
        owner.firstSequence_ = slot.next;
    if (slot.next != kNone) slots_[slot.next].prev = slot.prev;
    Sequence::Handle h = slot.handle;
    slot.handle = {};
    slot.owner = nullptr;
    checks_[s] = {};
    slot.live = false;
    ++slot.generation;  // every queued wait of this sequence is stale from now on
    --live_;
    freeSlots_.push_back(s);
    // Comes last, through the copied handle: destructors of the coroutine's locals may call back
    // into the scheduler, and by now the slot is fully released.
    h.destroy();
}

void SequenceScheduler::stop(SequenceId id) {
    if (id.slot >= slots_.size()) return;
    Slot& slot = slots_[id.slot];
    // A reused slot has a newer generation, so an old id cannot stop the sequence that lives there
    // now.
    if (!slot.live || slot.generation != id.generation) return;
    // A sequence cannot destroy the frame it is running in; it goes when it next suspends.
    if (slot.running)
        slot.cancelled = true;
    else
        destroySlot(id.slot);
}

void SequenceScheduler::stopNamed(Behaviour& owner, std::string_view name) {
    auto it = nameIds_.find(name);
    if (it == nameIds_.end()) return;
    std::uint32_t s = owner.firstSequence_;
    while (s != kNone) {
        // Read before the stop, which may free this slot.
        const std::uint32_t next = slots_[s].next;
        if (slots_[s].nameId == it->second) stop({s, slots_[s].generation});
        s = next;
    }
}

// When called from one of the owner's own sequences, that one is only marked and runs on to its
// next suspension; the waiting ones are destroyed at once.
void SequenceScheduler::stopAll(Behaviour& owner) {
    std::uint32_t s = owner.firstSequence_;
    while (s != kNone) {
        const std::uint32_t next = slots_[s].next;
        stop({s, slots_[s].generation});
        s = next;
    }
}

// A sequence cancelled while it runs counts as ended here, although its frame still exists.
bool SequenceScheduler::isRunning(SequenceId id) const {
    return id.slot < slots_.size() && slots_[id.slot].live && slots_[id.slot].generation == id.generation &&
           !slots_[id.slot].cancelled;
}

int SequenceScheduler::countNamed(const Behaviour& owner, std::string_view name) const {
    auto it = nameIds_.find(name);
    if (it == nameIds_.end()) return 0;
    int n = 0;
    for (std::uint32_t s = owner.firstSequence_; s != kNone; s = slots_[s].next) {
        if (slots_[s].nameId == it->second && !slots_[s].cancelled) ++n;
    }
    return n;
}

void SequenceScheduler::waitFrame(std::uint32_t s) {
    frameWaiters_.push_back({s, slots_[s].generation, time_.frame()});
}

// push_heap with TimerLater keeps the earliest wake time in front. timerOrder_ breaks ties: of two
// timers due at 12.0 with orders 4 and 5, 4 runs first.
void SequenceScheduler::waitGameTime(std::uint32_t s, float duration) {
    gameTimers_.push_back({time_.now() + duration, timerOrder_++, s, slots_[s].generation, time_.frame()});
    std::push_heap(gameTimers_.begin(), gameTimers_.end(), TimerLater{});
}

void SequenceScheduler::waitRealTime(std::uint32_t s, float duration) {
    realTimers_.push_back(
        {time_.realNow() + duration, timerOrder_++, s, slots_[s].generation, time_.frame()});
    std::push_heap(realTimers_.begin(), realTimers_.end(), TimerLater{});
}

void SequenceScheduler::waitPhysicsStep(std::uint32_t s) {
    physicsWaiters_.push_back({s, slots_[s].generation, time_.fixedSteps()});
}

// One check per slot is enough, as a suspended sequence has a single wait. The predicate pointer
// leads into its frame, so it must not be used once the slot is stale.
void SequenceScheduler::waitUntil(std::uint32_t s, WaitCheck check) {
    checks_[s] = check;
    untilWaiters_.push_back({s, slots_[s].generation, time_.frame()});
}

void SequenceScheduler::resumeTimers(std::vector<Timer>& heap, double now) {
    const std::int64_t frame = time_.frame();
    // A timer set in this very frame waits for the next one however early it is due. Such timers are not
    // all behind the others: one set in a fixed step reads the step's clock, which lags the frame's, so it
    // can sit on top of timers that are due now. They are set aside until the due ones have run (with
    // those that the resumed sequences set), then go back for the next frame.
    timerScratch_.clear();
    while (!heap.empty() && heap.front().wake <= now) {
        const Timer t = heap.front();
        std::pop_heap(heap.begin(), heap.end(), TimerLater{});
        heap.pop_back();
        // This also ends the loop: a sequence that keeps awaiting seconds(0) sets its new timer in
        // this frame, so it is put aside instead of running again.
        if (t.stamp >= frame) {
            timerScratch_.push_back(t);
            continue;
        }
        if (slots_[t.slot].live && slots_[t.slot].generation == t.generation) resume(t.slot);
    }
    for (const Timer& t : timerScratch_) {
        heap.push_back(t);
        std::push_heap(heap.begin(), heap.end(), TimerLater{});
    }
}

void SequenceScheduler::resumeFramePhase() {
    const std::int64_t frame = time_.frame();

    frameScratch_.clear();
    // Resumed sequences queue their next waits in frameWaiters_, which would invalidate an
    // iteration over that same vector.
    std::swap(frameScratch_, frameWaiters_);
    for (const Waiter& w : frameScratch_) {
        // Tested at each turn, because a sequence resumed earlier in this loop may have stopped
        // this one.
        if (!matches(w)) continue;
        // A wait begun in frame 7 is put back during 7 and resumed in the phase of frame 8.
        if (w.stamp >= frame)
            frameWaiters_.push_back(w);
        else
            resume(w.slot);
    }

    resumeTimers(gameTimers_, time_.now());
    resumeTimers(realTimers_, time_.realNow());

    untilScratch_.clear();
    std::swap(untilScratch_, untilWaiters_);
    for (const Waiter& w : untilScratch_) {
        if (!matches(w)) continue;
        if (w.stamp >= frame) {
            untilWaiters_.push_back(w);
            continue;
        }
        // The predicate lives in the sequence's frame: the sequence counts as running while it is asked, so
        // a predicate that stops its own sequence (or switches its object off) is not destroyed under it.
        const WaitCheck check = checks_[w.slot];
        slots_[w.slot].running = true;
        bool ready = false;
        bool failed = false;
        try {
            ready = check.call(check.predicate);
        } catch (const std::exception& e) {
            log_.error("a wait condition of sequence '", names_[slots_[w.slot].nameId],
                       "' failed: ", e.what());
            // The coroutine is not resumed after a failed predicate; its slot is destroyed below,
            // so the steps after the wait do not run.
            failed = true;
        }
        // The table may have grown while the predicate ran: index again.
        Slot& slot = slots_[w.slot];
        slot.running = false;
        if (failed || slot.cancelled) {
            destroySlot(w.slot);
        } else if (ready) {
            resume(w.slot);
        } else {
            // Requeued with its old stamp, so the predicate is asked again in the next frame's
            // phase.
            untilWaiters_.push_back(w);
        }
    }
}

// Works like the frame waits but counts physics steps: a wait begun at step count 5 is resumed
// once the count reads 6.
void SequenceScheduler::resumePhysicsPhase() {
    const std::int64_t step = time_.fixedSteps();
    physicsScratch_.clear();
    std::swap(physicsScratch_, physicsWaiters_);
    for (const Waiter& w : physicsScratch_) {
        if (!matches(w)) continue;
        if (w.stamp >= step)
            physicsWaiters_.push_back(w);
        else
            resume(w.slot);
    }
}

}  // namespace steelshift
