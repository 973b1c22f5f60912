/*
 * Turns builder calls on a sequence handle into edits of the manager's pooled record. Append and
 * AppendCallback place their item at the current end of the timeline, Join at the start time of
 * the last tween added, and the Insert calls at a given time. A stale handle makes a call do
 * nothing, and the handle is returned so calls can be chained.
 */
#include "platform/tween/Sequence.h"

#include "platform/core/Engine.h"
#include "platform/services/Log.h"
#include "platform/tween/TweenManager.h"

namespace eng {

Sequence Sequence::Create() {
    Engine* e = Engine::current();
    if (!e) {
        Log::Error("tween: no engine is running");
        return {};
    }
    return e->tweens().CreateSequence();
}

Sequence& Sequence::Append(Tween t) {
    if (TweenManager* m = Manager()) {
        auto* d = m->Get(*this);
        if (d) m->AddToSequence(*this, d->seqDuration, t);
    }
    return *this;
}

Sequence& Sequence::Join(Tween t) {
    if (TweenManager* m = Manager()) {
        auto* d = m->Get(*this);
        // After appending tweens of 0.5 s and 0.4 s, lastAt is 0.5, so a joined tween starts with
        // the second.
        if (d) m->AddToSequence(*this, d->lastAt, t);
    }
    return *this;
}

Sequence& Sequence::Insert(float at, Tween t) {
    if (TweenManager* m = Manager()) m->AddToSequence(*this, at, t);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (TweenManager* m = Manager()) m->AddInterval(*this, seconds, false);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (TweenManager* m = Manager()) m->AddInterval(*this, seconds, true);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (TweenManager* m = Manager()) {
        auto* d = m->Get(*this);
        if (d) m->AddCallback(*this, d->seqDuration, std::move(fn));
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
    if (TweenManager* m = Manager()) m->AddCallback(*this, at, std::move(fn));
    return *this;
}

}  // namespace eng
