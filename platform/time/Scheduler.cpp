/*
 * Runs delayed calls and coroutine routines against the frame clock, with all times compared in
 * whole microsecond ticks. A scheduled call waits in a map ordered by due time and then by
 * sequence number, until Tick moves it to firing_ and runs it. A routine runs up to its first wait
 * when started; after that Tick resumes it once that wait is over, or RunEndOfFrame does if it
 * waits for the end of the frame. The clock has to advance before each Tick, because calls and
 * waits begun in the current frame are held back. Callbacks and routines may schedule, cancel,
 * start and stop while these loops run, so ended routines stay listed until no loop is walking
 * them.
 */
#include "platform/time/Scheduler.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/Log.h"
#include "platform/time/Clock.h"

namespace eng {

using detail::WaitKind;

namespace {

// Negative waits are zero waits; NaN is a caller's mistake worth a line in the log.
float SaneDelay(float d, const char* what) {
    if (std::isnan(d)) {
        Log::Warning(std::string(what) + ": delay is NaN, using 0");
        return 0;
    }
    return d > 0 ? d : 0;
}

}  // namespace

Scheduler::Scheduler(Clock& clock) : clock_(clock) {}

// Handles share the routine states and can outlive the scheduler, so a state still listed after
// the stop, such as one whose code is on the stack, loses its pointer back here.
Scheduler::~Scheduler() {
    StopAllRoutines();
    for (auto& r : routines_) r->scheduler = nullptr;
    routines_.clear();
    calls_.clear();
}

// ---------------------------------------------------------------- delayed calls

void Scheduler::Invoke(const Object* owner, std::function<void()> fn, float delay) {
    Schedule(owner, {}, std::move(fn), delay, 0);
}

void Scheduler::Invoke(const Object* owner, std::string_view name, std::function<void()> fn, float delay) {
    Schedule(owner, name, std::move(fn), delay, 0);
}

void Scheduler::InvokeRepeating(const Object* owner, std::function<void()> fn, float delay, float rate) {
    InvokeRepeating(owner, {}, std::move(fn), delay, rate);
}

void Scheduler::InvokeRepeating(const Object* owner, std::string_view name, std::function<void()> fn, float delay,
                                float rate) {
    // Written as a negated test so that NaN is caught as well. Schedule takes a rate of 0 as a
    // single call.
    if (!(rate > 0)) {
        Log::Warning("InvokeRepeating: the repeat rate must be above 0; the call fires once");
        rate = 0;
    }
    Schedule(owner, name, std::move(fn), delay, rate);
}

void Scheduler::Schedule(const Object* owner, std::string_view name, std::function<void()> fn, float delay,
                         float rate) {
    if (!fn) {
        Log::Warning("Invoke: empty function ignored");
        return;
    }
    // A call for an owner that is already dead is dropped without a warning; a null owner is
    // allowed and means that no object's life limits the call.
    if (owner && !owner->IsAlive()) return;
    delay = SaneDelay(delay, "Invoke");
    Call c;
    // Both parts are rounded to ticks before they are added, so float error in the delay does not
    // push the call a frame later: at time 2.0 a delay of 0.1f gives 2000000 + 100000 = 2100000.
    c.due = Clock::ToTicks(clock_.time()) + Clock::ToTicks(delay);
    // Calls due at the same tick fire in the order they were scheduled, and the number also keeps
    // map keys unique.
    c.seq = ++nextSeq_;
    // Tick compares this with its own frame, so even a call with no delay waits for a later frame.
    c.frame = clock_.frameCount();
    // A tiny positive rate such as 1e-7 rounds to 0 ticks, which would turn the call into a single
    // one; at least 1 tick keeps it repeating and keeps the division in Tick away from zero.
    c.rate = rate > 0 ? std::max<int64_t>(1, Clock::ToTicks(rate)) : 0;
    c.owner = owner;
    if (owner) c.life = owner->LifeToken();
    c.name.assign(name.data(), name.size());
    c.fn = std::move(fn);
    InsertSorted(std::move(c));
}

// Puts a call into the map, using a node kept by Drop when there is one, which saves an
// allocation. The key is read before the call is moved from. The end hint suits calls due later
// than those already waiting; any other position still sorts correctly.
void Scheduler::InsertSorted(Call&& c) {
    const CallKey key{c.due, c.seq};
    if (spareNodes_.empty()) {
        calls_.emplace_hint(calls_.end(), key, std::move(c));
        return;
    }
    Calls::node_type node = std::move(spareNodes_.back());
    spareNodes_.pop_back();
    node.key() = key;
    node.mapped() = std::move(c);
    calls_.insert(calls_.end(), std::move(node));
}

Scheduler::Calls::iterator Scheduler::Drop(Calls::iterator it) {
    // Extracting the node invalidates its iterator, so the successor is taken first; callers go on
    // from it while they remove entries.
    const auto next = std::next(it);
    Calls::node_type node = calls_.extract(it);
    // The callback and the owner's token go now, not when the node is used again.
    node.mapped().fn = nullptr;
    node.mapped().life.reset();
    if (spareNodes_.size() < kMaxSpareNodes) spareNodes_.push_back(std::move(node));
    return next;
}

void Scheduler::CancelInvoke(const Object* owner, std::string_view name) {
    // Unnamed calls carry an empty name, so an empty name cancels nothing rather than every
    // unnamed call of the owner.
    if (name.empty()) return;
    for (auto it = calls_.begin(); it != calls_.end();)
        it = it->second.owner == owner && it->second.name == name ? Drop(it) : std::next(it);
    // Calls that Tick has already taken are marked, not erased, because Tick is walking firing_ by
    // index. The mark stops one that has not fired yet and keeps a repeating one from being
    // scheduled again.
    for (auto& c : firing_)
        if (c.owner == owner && c.name == name) c.cancelled = true;
}

void Scheduler::CancelInvoke(const Object* owner) {
    for (auto it = calls_.begin(); it != calls_.end();) it = it->second.owner == owner ? Drop(it) : std::next(it);
    for (auto& c : firing_)
        if (c.owner == owner) c.cancelled = true;
}

bool Scheduler::IsInvoking(const Object* owner, std::string_view name) const {
    if (name.empty()) return false;
    for (auto& [key, c] : calls_)
        if (c.owner == owner && c.name == name && OwnerAlive(c)) return true;
    // During Tick a taken call still counts until it fires. Inside its own callback a single call
    // no longer counts, while a repeating one does, as it is about to be scheduled again.
    for (auto& c : firing_)
        if (c.owner == owner && c.name == name && !c.cancelled && (!c.fired || c.rate > 0) && OwnerAlive(c))
            return true;
    return false;
}

bool Scheduler::IsInvoking(const Object* owner) const {
    for (auto& [key, c] : calls_)
        if (c.owner == owner && OwnerAlive(c)) return true;
    for (auto& c : firing_)
        if (c.owner == owner && !c.cancelled && (!c.fired || c.rate > 0) && OwnerAlive(c)) return true;
    return false;
}

size_t Scheduler::PendingCallCount() const {
    size_t n = 0;
    // Calls whose owner has died stay in the map until they are cancelled or come due, so they are
    // left out of the count here.
    for (auto& [key, c] : calls_) n += OwnerAlive(c);
    return n;
}

void Scheduler::Tick() {
    const uint64_t frame = clock_.frameCount();
    const int64_t now = Clock::ToTicks(clock_.time());

    // Delayed calls: take what is due (not scheduled in this very frame), in (due, seq) order.
    firing_.clear();
    // The map is sorted by due time, so the first entry past now ends the search. All due calls
    // are taken out before the first one runs, which leaves callbacks free to change the map.
    for (auto it = calls_.begin(); it != calls_.end() && it->first.due <= now;) {
        if (it->second.frame < frame) {
            firing_.push_back(std::move(it->second));
            it = Drop(it);
        } else {
            ++it;
        }
    }
    for (size_t k = 0; k < firing_.size(); ++k) {
        Call& c = firing_[k];
        // Tested just before each call, since an earlier callback of the same batch may have
        // cancelled this one or ended its owner.
        if (c.cancelled || !OwnerAlive(c)) continue;
        c.fired = true;
        ++activity_;
        c.fn();  // may schedule, cancel (marks firing_ entries) or start routines
        Call& after = firing_[k];
        if (after.rate > 0 && !after.cancelled && OwnerAlive(after)) {
            // Keep the cadence, but a long frame does not make it fire several times in a row.
            int64_t next = after.due + after.rate;
            // Skips the missed beats and lands on the first one after now. With a due time of
            // 1000000, a rate of 500000 and now at 2700000, next starts at 1500000 and gains
            // (1200000 / 500000 + 1) * 500000 = 1500000, giving 3000000.
            if (next <= now) next += ((now - next) / after.rate + 1) * after.rate;
            after.due = next;
            after.frame = frame;
            after.seq = ++nextSeq_;
            after.fired = false;
            InsertSorted(std::move(after));
        }
    }
    firing_.clear();

    // Routines, in the order they were started.
    ++iterating_;
    // The count is fixed up front: a routine started during the loop has already run to its first
    // wait and is not looked at until the next pass. Indexing is needed because such a start can
    // reallocate the list.
    for (size_t r = 0, n = routines_.size(); r < n; ++r) {
        State* st = routines_[r].get();
        if (!st->running || st->resuming) continue;
        // The owner's life flag has turned false, so the routine is ended instead of running code
        // that may use the owner.
        if (st->ownerLife && !*st->ownerLife) {
            Finish(*st);
            continue;
        }
        if (st->wait != WaitKind::EndOfFrame && Due(*st)) Resume(*st);
    }
    --iterating_;
    Compact();
}

void Scheduler::RunEndOfFrame() {
    // Raised before the loop to tell old waits from new ones. If the counter goes from 4 to 5, a
    // wait recorded at 4 resumes, while one begun during this pass records 5 and is left for the
    // next.
    ++endOfFramePass_;
    ++iterating_;
    for (size_t r = 0, n = routines_.size(); r < n; ++r) {
        State* st = routines_[r].get();
        if (!st->running || st->resuming || st->wait != WaitKind::EndOfFrame) continue;
        if (st->endOfFramePass < endOfFramePass_) Resume(*st);
    }
    --iterating_;
    Compact();
}

// ---------------------------------------------------------------- routines

RoutineHandle Scheduler::StartRoutine(Component* owner, Routine routine) {
    if (!owner) return Start(nullptr, std::move(routine));
    // A refused routine is destroyed together with the parameter, before any of its body has run,
    // and the caller gets an empty handle.
    if (!owner->isActiveAndEnabled()) {
        Log::Warning("StartRoutine: the component is inactive or disabled; the routine is not started");
        return {};
    }
    return Start(owner, std::move(routine));
}

RoutineHandle Scheduler::StartRoutine(GameObject* owner, Routine routine) {
    if (!owner) return Start(nullptr, std::move(routine));
    if (!owner->IsAlive() || owner->isDestroyed() || !owner->activeInHierarchy()) {
        Log::Warning("StartRoutine: the object '" + owner->name + "' is inactive; the routine is not started");
        return {};
    }
    return Start(owner, std::move(routine));
}

RoutineHandle Scheduler::StartRoutine(Routine routine) { return Start(nullptr, std::move(routine)); }

RoutineHandle Scheduler::Start(const Object* owner, Routine routine) {
    if (!routine.valid()) {
        Log::Warning("StartRoutine: empty routine");
        return {};
    }
    auto st = std::make_shared<State>();
    st->scheduler = this;
    st->owner = owner;
    if (owner) st->ownerLife = owner->LifeToken();
    // Release hands over the coroutine frame: from here on Finish destroys it, not the Routine
    // object.
    st->top = st->leaf = routine.Release();
    st->top.promise().state = st.get();
    st->running = true;
    st->startSeq = ++nextStartSeq_;
    if (owner) {
        auto& list = byOwner_[owner];
        st->ownerSlot = list.size();
        list.push_back(st.get());
    }
    // The state is fully registered before the first step, so code in that step can already find
    // and stop its own routine.
    routines_.push_back(st);
    ++activity_;
    Resume(*st);  // synchronously up to its first wait
    // A routine may end before its first wait and leave a dead entry, so starts made outside the
    // loops sweep the list now and then.
    if (iterating_ == 0) CompactIfHalfEnded();
    return RoutineHandle(st);
}

void Scheduler::BeginWait(State& st, WaitKind kind, float seconds) {
    st.wait = kind;
    // The frame and the end-of-frame pass are noted for every kind of wait. Timed waits count from
    // the time of the current frame: 0.2f begun at 1.0 is due at tick 1200000.
    st.frame = clock_.frameCount();
    st.endOfFramePass = endOfFramePass_;
    if (kind == WaitKind::Seconds)
        st.due = Clock::ToTicks(clock_.time()) + Clock::ToTicks(SaneDelay(seconds, "Seconds"));
    else if (kind == WaitKind::RealSeconds)
        st.due = Clock::ToTicks(clock_.realtimeSinceStartup()) + Clock::ToTicks(SaneDelay(seconds, "RealSeconds"));
}

bool Scheduler::Due(const State& st) const {
    if (clock_.frameCount() <= st.frame) return false;  // every wait lasts at least one frame
    switch (st.wait) {
        case WaitKind::Seconds: return Clock::ToTicks(clock_.time()) >= st.due;
        case WaitKind::RealSeconds: return Clock::ToTicks(clock_.realtimeSinceStartup()) >= st.due;
        case WaitKind::NextFrame: return true;
        // Tick asks once per frame, so the predicate runs at most once per Tick for each waiting
        // routine. A missing predicate counts as true.
        case WaitKind::Until: return !st.until || (*st.until)();
        case WaitKind::Routine: return !st.awaited || !st.awaited->running;
        case WaitKind::EndOfFrame:
        case WaitKind::None: return false;
    }
    return false;
}

// Runs the innermost routine until it waits or ends, then passes control outwards. The wait's data
// is cleared first, because the code about to run may begin a new wait.
void Scheduler::Resume(State& st) {
    st.wait = WaitKind::None;
    st.until = nullptr;
    st.awaited = nullptr;
    st.resuming = true;
    st.leaf.resume();
    // A finished inner routine hands over to the one that awaited it.
    while (!st.stopRequested && st.leaf.done()) {
        // Read before the parent runs, since resuming it ends its co_await and releases the
        // finished inner frame. The leaf is also set beforehand, so that a new inner routine
        // awaited by the parent can replace it.
        detail::RoutineCoro parent = st.leaf.promise().parent;
        if (!parent) break;
        st.leaf = parent;
        parent.resume();
    }
    // Cleared before Finish, which would otherwise only note another stop request and leave the
    // frame alive.
    st.resuming = false;
    if (st.stopRequested || st.top.done()) Finish(st);
}

void Scheduler::Finish(State& st) {
    if (!st.running) return;
    // A frame cannot be destroyed while its code is running, so the stop is only noted and Resume
    // calls Finish again once the routine has suspended.
    if (st.resuming) {
        st.stopRequested = true;
        return;
    }
    // Marked as ended and unlinked before the frame goes, so a destructor among its locals that
    // stops the same routine again returns at the first test.
    st.running = false;
    st.wait = WaitKind::None;
    Unindex(st);
    detail::RoutineCoro top = st.top;
    st.top = st.leaf = {};
    st.ownerLife.reset();
    dirty_ = true;
    ++finished_;
    // Its locals are destroyed here, while the owner's memory is still there.
    if (top) top.destroy();
}

void Scheduler::Compact() {
    // The loops rely on stable indexes and on states staying alive. While one runs, dirty_ stays
    // set and a later call does the sweep.
    if (!dirty_ || iterating_ > 0) return;
    dirty_ = false;
    finished_ = 0;
    std::erase_if(routines_, [](const std::shared_ptr<State>& s) { return !s->running; });
}

void Scheduler::CompactIfHalfEnded() {
    // Sweeping only when at least half the entries have ended keeps the cost per start low: with
    // 10 entries, 4 ended ones wait and 5 trigger it.
    if (finished_ * 2 >= routines_.size()) Compact();
}

void Scheduler::Unindex(State& st) {
    if (st.ownerSlot == SIZE_MAX) return;
    const auto it = byOwner_.find(st.owner);
    if (it != byOwner_.end()) {
        auto& list = it->second;
        // Fills the gap with the last entry, so removal needs no shifting: taking a out of a, b, c
        // leaves c, b. When the entry is itself the last one, it is written onto itself and then
        // popped.
        State* last = list.back();
        list[st.ownerSlot] = last;
        last->ownerSlot = st.ownerSlot;
        list.pop_back();
        if (list.empty()) byOwner_.erase(it);
    }
    st.ownerSlot = SIZE_MAX;
}

void Scheduler::StopRoutines(const Object* owner) {
    if (!owner) return;
    const auto it = byOwner_.find(owner);
    if (it == byOwner_.end()) return;
    // In start order; no state is released while they stop (Compact waits for iterating_).
    std::vector<State*> mine = it->second;
    // This is a copy because Finish edits the owner's list through Unindex and may erase it.
    // Sorting is needed since those removals disturb the start order.
    std::sort(mine.begin(), mine.end(), [](const State* a, const State* b) { return a->startSeq < b->startSeq; });
    ++iterating_;
    for (State* st : mine)
        if (st->running) Finish(*st);
    --iterating_;
    Compact();
}

void Scheduler::StopAllRoutines() {
    // A routine whose code is on the stack is only marked here, and ends when it next suspends.
    for (size_t r = 0; r < routines_.size(); ++r)
        if (routines_[r]->running) Finish(*routines_[r]);
    Compact();
}

size_t Scheduler::RunningRoutineCount() const {
    size_t n = 0;
    for (auto& r : routines_) n += r->running && !r->stopRequested;
    return n;
}

// Disabling ends the owner's routines but leaves its delayed calls scheduled; destroying it
// removes both.
void Scheduler::OnOwnerDisabled(const Object* owner) { StopRoutines(owner); }

void Scheduler::OnOwnerDestroyed(const Object* owner) {
    // Without this test a null owner would cancel every call that was scheduled without an owner.
    if (!owner) return;
    StopRoutines(owner);
    CancelInvoke(owner);
}

// ---------------------------------------------------------------- shorthands

namespace {
// Finds the running engine's scheduler for the shorthands below. Without an engine it logs the
// name of the shorthand, which then does nothing and returns false or an empty handle if it has a
// result.
Scheduler* Current(const char* what) {
    Engine* e = Engine::current();
    if (!e) Log::Error(std::string(what) + ": no engine is running");
    return e ? &e->scheduler() : nullptr;
}
}  // namespace

void Invoke(const Object* owner, std::function<void()> fn, float delay) {
    if (auto* s = Current("Invoke")) s->Invoke(owner, std::move(fn), delay);
}
void Invoke(const Object* owner, std::string_view name, std::function<void()> fn, float delay) {
    if (auto* s = Current("Invoke")) s->Invoke(owner, name, std::move(fn), delay);
}
void InvokeRepeating(const Object* owner, std::function<void()> fn, float delay, float rate) {
    if (auto* s = Current("InvokeRepeating")) s->InvokeRepeating(owner, std::move(fn), delay, rate);
}
void InvokeRepeating(const Object* owner, std::string_view name, std::function<void()> fn, float delay, float rate) {
    if (auto* s = Current("InvokeRepeating")) s->InvokeRepeating(owner, name, std::move(fn), delay, rate);
}
void CancelInvoke(const Object* owner, std::string_view name) {
    if (auto* s = Current("CancelInvoke")) s->CancelInvoke(owner, name);
}
void CancelInvoke(const Object* owner) {
    if (auto* s = Current("CancelInvoke")) s->CancelInvoke(owner);
}
bool IsInvoking(const Object* owner, std::string_view name) {
    auto* s = Current("IsInvoking");
    return s && s->IsInvoking(owner, name);
}
bool IsInvoking(const Object* owner) {
    auto* s = Current("IsInvoking");
    return s && s->IsInvoking(owner);
}
RoutineHandle StartRoutine(Component* owner, Routine routine) {
    auto* s = Current("StartRoutine");
    return s ? s->StartRoutine(owner, std::move(routine)) : RoutineHandle{};
}
RoutineHandle StartRoutine(GameObject* owner, Routine routine) {
    auto* s = Current("StartRoutine");
    return s ? s->StartRoutine(owner, std::move(routine)) : RoutineHandle{};
}
void StopRoutines(const Object* owner) {
    if (auto* s = Current("StopRoutines")) s->StopRoutines(owner);
}

}  // namespace eng
