#pragma once
// UiEvent: the handler list behind a button's onClick, a scroll bar's
// onValueChanged and an event trigger's entries.
//
//   button.onClick.add(menu, &MainMenu::Play);               // a behaviour's operation
//   button.onClick.add(levels, &LevelSelection::ChangeScene, std::string("Car1"));  // with a fixed argument
//   button.onClick.add([&] { ++clicks; });                   // any callable
//
// A handler bound to a component holds a Ref to it, so once the component is
// destroyed the handler is skipped; a disabled behaviour or an inactive
// object still gets the call, as content wired in the editor expects.

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/ref.hpp"

namespace steelshift {

/// Ordered list of handlers called with `Args`. Owned by the element that raises it; main thread only.
template <class... Args>
class UiEvent {
public:
    /// Adds `op` of `target`, called with `bound...` followed by the event's arguments. Skipped once
    /// `target` is destroyed.
    template <class T, class Op, class... Bound>
    requires(std::is_base_of_v<Component, T>&& std::is_member_function_pointer_v<Op>&&
                 std::is_invocable_v<Op, T&, const Bound&..., Args...>) void add(T& target, Op op,
                                                                                 Bound... bound) {
        auto h = std::make_shared<Handler>();
        h->target = Ref<Component>(static_cast<Component&>(target));
        h->bound = [op, bound...](Component& c, Args... args) {
            std::invoke(op, static_cast<T&>(c), bound..., args...);
        };
        handlers_.push_back(std::move(h));
    }
    /// Adds a free handler; it lives as long as this list.
    void add(std::function<void(Args...)> handler) {
        if (!handler) return;
        auto h = std::make_shared<Handler>();
        h->free = std::move(handler);
        handlers_.push_back(std::move(h));
    }
    /// Forgets every handler.
    void clear() { handlers_.clear(); }
    /// Handlers added (including ones whose target is gone).
    std::size_t size() const { return handlers_.size(); }
    bool empty() const { return handlers_.empty(); }

    /// Calls every handler in order. A handler may add handlers (they run too) or clear the list (the
    /// rest are skipped), and may destroy or switch off anything.
    void invoke(Args... args) {
        for (std::size_t i = 0; i < handlers_.size(); ++i) {
            // Held by a second owner while it runs: it may clear or grow the list it lives in. Copying the
            // pointer, not the handler, keeps a click or a drag free of allocation.
            const std::shared_ptr<const Handler> h = handlers_[i];
            if (h->free) {
                h->free(args...);
            } else if (Component* c = h->target.get()) {
                h->bound(*c, args...);
            }
        }
    }

private:
    struct Handler {
        Ref<Component> target;
        std::function<void(Component&, Args...)> bound;  // an operation of `target`
        std::function<void(Args...)> free;               // or a free handler
    };
    std::vector<std::shared_ptr<const Handler>> handlers_;
};

}  // namespace steelshift
