#pragma once
// Listeners added by code at run time, called in the order they were added. Each Add returns an
// id for Remove. Invoking works on a snapshot, so a listener may add or remove listeners (itself
// included) while it runs; an exception in one listener is logged and the others still run.
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace cab {

void LogListenerError(const char* what);

template <class... Args>
class ListenerList {
public:
    using Fn = std::function<void(Args...)>;

    int Add(Fn fn) {
        if (!fn) return 0;
        int id = ++lastId_;
        items_.push_back({id, std::move(fn)});
        return id;
    }
    bool Remove(int id) {
        for (auto it = items_.begin(); it != items_.end(); ++it)
            if (it->id == id) {
                items_.erase(it);
                return true;
            }
        return false;
    }
    void Clear() { items_.clear(); }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }

    void Invoke(Args... args) const {
        auto snapshot = items_;
        for (auto& item : snapshot) {
            try {
                item.fn(args...);
            } catch (const std::exception& e) {
                LogListenerError(e.what());
            }
        }
    }

private:
    struct Item {
        int id;
        Fn fn;
    };
    std::vector<Item> items_;
    int lastId_ = 0;
};

}  // namespace cab
