// Making a component from its type name.
#include "platform/core/ComponentRegistry.h"

namespace qb {

std::unique_ptr<Component> ComponentRegistry::create(const std::string& name) const {
    auto it = factories_.find(name);
    if (it == factories_.end()) {
        return nullptr;
    }
    return it->second();
}

} // namespace qb
