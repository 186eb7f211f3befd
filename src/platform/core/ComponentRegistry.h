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

    template <class T> void add(const std::string& name) {
        factories_[name] = [] { return std::make_unique<T>(); };
    }
    [[nodiscard]] std::unique_ptr<Component> create(const std::string& name) const;
    [[nodiscard]] bool has(const std::string& name) const { return factories_.contains(name); }

  private:
    std::map<std::string, Factory> factories_;
};

} // namespace qb
