#include "publisher/PublisherSetup.h"

#include "platform/ComponentRegistry.h"

namespace qb {

void registerPublisherComponents(ComponentRegistry& /*registry*/) {}

void resetPublisherStatics() {}

} // namespace qb
