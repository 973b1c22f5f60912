#pragma once
// Synchronous multicast events. Subscribers run in subscription order; subscribing or
// unsubscribing while the event is being raised is safe (new subscribers wait for the next raise,
// removed ones are skipped at once).
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace eng {

using EventToken = uint64_t;

template <typename... Args>
class Event {
  public:
    EventToken Subscribe(std::function<void(Args...)> fn) {
        EventToken t = ++nextToken_;
        // While raising, the list must not grow (a running handler lives in it).
        (depth_ > 0 ? added_ : handlers_).push_back({t, std::move(fn)});
        return t;
    }
    void Unsubscribe(EventToken t) {
        for (auto* list : {&handlers_, &added_})
            for (auto& h : *list)
                if (h.token == t) {
                    h.token = 0;
                    dirty_ = true;
                }
        if (depth_ == 0) Compact();
    }
    void Raise(Args... args) {
        ++depth_;
        // Subscribers added during the raise wait for the next one; removed ones are skipped.
        for (size_t i = 0, n = handlers_.size(); i < n; ++i)
            if (handlers_[i].token != 0) handlers_[i].fn(args...);
        if (--depth_ == 0 && (dirty_ || !added_.empty())) Compact();
    }
    void operator()(Args... args) { Raise(args...); }
    size_t SubscriberCount() const {
        size_t c = 0;
        for (auto& h : handlers_) c += h.token != 0;
        for (auto& h : added_) c += h.token != 0;
        return c;
    }
    void Clear() {
        for (auto& h : handlers_) h.token = 0;
        added_.clear();
        dirty_ = true;
        if (depth_ == 0) Compact();
    }

  private:
    struct Handler {
        EventToken token;
        std::function<void(Args...)> fn;
    };
    void Compact() {
        std::erase_if(handlers_, [](const Handler& h) { return h.token == 0; });
        for (auto& h : added_)
            if (h.token != 0) handlers_.push_back(std::move(h));
        added_.clear();
        dirty_ = false;
    }
    std::vector<Handler> handlers_;
    std::vector<Handler> added_;
    EventToken nextToken_ = 0;
    int depth_ = 0;
    bool dirty_ = false;
};

// A subscription that ends with its holder: a component keeps one per event it listens to, made
// in Awake or OnEnable, and it unsubscribes when reset or destroyed. The event must outlive it.
class Subscription {
  public:
    Subscription() = default;
    template <typename... Args, typename Fn>
    Subscription(Event<Args...>& _event, Fn&& _fn)
        : token_(_event.Subscribe(std::function<void(Args...)>(std::forward<Fn>(_fn)))),
          end_([&_event](EventToken t) { _event.Unsubscribe(t); }) {}
    Subscription(Subscription&& o) noexcept : token_(std::exchange(o.token_, 0)), end_(std::move(o.end_)) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            token_ = std::exchange(o.token_, 0);
            end_ = std::move(o.end_);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (token_ != 0 && end_) end_(token_);
        token_ = 0;
    }
    explicit operator bool() const { return token_ != 0; }

  private:
    EventToken token_ = 0;
    std::function<void(EventToken)> end_;
};

}  // namespace eng
