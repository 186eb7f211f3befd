// The component types that templates may name, each made by its type name.
#pragma once

#include "platform/core/Component.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace qb {

// The component types that templates may name.
class ComponentRegistry {
  public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    // Registers T under the name its typeName() gives, so the templates and the logs name it alike.
    template <class T> void add() {
        const T probe;
        factories_[probe.typeName()] = [] { return std::make_unique<T>(); };
    }
    [[nodiscard]] std::unique_ptr<Component> create(const std::string& name) const;
    [[nodiscard]] bool has(const std::string& name) const { return factories_.contains(name); }

  private:
    std::map<std::string, Factory> factories_;
};

} // namespace qb
