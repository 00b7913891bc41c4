// One kind of event and those who listen for it: a source publishes each event to every observer, in the
// order they subscribed; those that sum up what the others show subscribe to hear it after all of them. A subscription is a handle that ends the listening when it goes, so a view that is
// destroyed hears nothing more; an observer may subscribe or unsubscribe others while it is told.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace klvr {

template <class Event>
class TNotifier {
 public:
  using TObserver = std::function<void(const Event&)>;

 private:
  struct TEntry {
    std::uint64_t Id;
    std::shared_ptr<TObserver> Observer;  // shared, so that one told keeps its function while it runs
    bool Last;
  };
  using TObservers = std::vector<TEntry>;

 public:
  // Ends its observer's listening when it goes, or when it is given another; outliving its notifier is safe.
  class TSubscription {
   public:
    TSubscription() = default;
    TSubscription(TSubscription&& other) noexcept { *this = std::move(other); }
    TSubscription& operator=(TSubscription&& other) noexcept {
      if (this != &other) {
        Cancel();
        observers_ = std::move(other.observers_);
        id_ = std::exchange(other.id_, 0);
      }
      return *this;
    }
    TSubscription(const TSubscription&) = delete;
    TSubscription& operator=(const TSubscription&) = delete;
    ~TSubscription() { Cancel(); }

    void Cancel() {
      if (const auto observers = observers_.lock()) std::erase_if(*observers, [&](const auto& o) { return o.Id == id_; });
      observers_.reset();
    }

   private:
    friend class TNotifier;
    TSubscription(std::weak_ptr<TObservers> observers, std::uint64_t id) : observers_(std::move(observers)), id_(id) {}

    std::weak_ptr<TObservers> observers_;
    std::uint64_t id_ = 0;
  };

  TNotifier() = default;
  TNotifier(const TNotifier&) = delete;
  TNotifier& operator=(const TNotifier&) = delete;

  [[nodiscard]] TSubscription Subscribe(TObserver observer) { return Add(std::move(observer), false); }
  // Hears each event after every observer that subscribed with Subscribe.
  [[nodiscard]] TSubscription SubscribeLast(TObserver observer) { return Add(std::move(observer), true); }

  // Those subscribed when the event is published hear it, but for any unsubscribed meanwhile.
  void Notify(const Event& event) const {
    const TObservers listening = *observers_;
    for (const bool last : {false, true}) {
      for (const TEntry& entry : listening) {
        if (entry.Last == last && Subscribed(entry.Id)) (*entry.Observer)(event);
      }
    }
  }

 private:
  TSubscription Add(TObserver observer, bool last) {
    const std::uint64_t id = ++lastId_;
    observers_->push_back({id, std::make_shared<TObserver>(std::move(observer)), last});
    return TSubscription(observers_, id);
  }

  bool Subscribed(std::uint64_t id) const {
    for (const TEntry& entry : *observers_) {
      if (entry.Id == id) return true;
    }
    return false;
  }

  std::shared_ptr<TObservers> observers_ = std::make_shared<TObservers>();
  std::uint64_t lastId_ = 0;
};

}  // namespace klvr
