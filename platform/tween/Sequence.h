#pragma once
// A timeline of tweens, intervals and callbacks, played as one tween.
//
//   auto seq = eng::Sequence::Create();
//   seq.AppendInterval(0.5f);
//   seq.Append(eng::Tween::Move(marker, target, 0.5f).SetEase(eng::Ease::OutBack));
//   seq.Join(eng::Tween::Scale(marker, 0.956f, 0.4f).SetEase(eng::Ease::InOutBack));
//
// Tweens put into a sequence belong to it: they play on its clock, and handles to them can no
// longer control them. Time left over at the end of one step carries into the next.
#include <functional>

#include "platform/tween/Tween.h"

namespace eng {

class Sequence : public Tween {
  public:
    Sequence() = default;
    explicit Sequence(const Tween& t) : Tween(t) {}

    // A new, empty sequence on the current engine's tweens.
    static Sequence Create();

    Sequence& Append(Tween t);            // after everything so far
    Sequence& Join(Tween t);              // together with the last appended or inserted tween
    Sequence& Insert(float at, Tween t);  // at a time of its own
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float at, std::function<void()> fn);

  private:
    friend class TweenManager;
    Sequence(TweenManager* m, uint32_t serial, uint32_t index, uint32_t gen) : Tween(m, serial, index, gen) {}
};

}  // namespace eng
