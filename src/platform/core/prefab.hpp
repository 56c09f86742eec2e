#pragma once
// A template for copies: a name and a builder function of the content that
// fills a fresh root object (components, children). World::instantiate builds
// a copy at once; its behaviours wake together when the copy is complete.

#include <functional>
#include <string>
#include <utility>

namespace steelshift {

class GameObject;

/// A named builder of object copies. Cheap to copy; the builder is shared.
class Prefab {
public:
    using Builder = std::function<void(GameObject& root)>;

    Prefab() = default;
    Prefab(std::string name, Builder build) : name_(std::move(name)), build_(std::move(build)) {}

    /// Name given to every copy's root object.
    const std::string& name() const { return name_; }
    /// False for an empty (default-made) prefab, which instantiates to a bare object.
    explicit operator bool() const { return static_cast<bool>(build_); }
    /// Fills `root` (the engine calls it from World::instantiate).
    void build(GameObject& root) const {
        if (build_) build_(root);
    }

private:
    std::string name_;
    Builder build_;
};

}  // namespace steelshift
