#include "publisher/MibracHooks.h"

#include "platform/Log.h"

namespace qb {

// TEMPORARY until the publisher service lands.
bool startPublisherService(SceneObject* /*mibracObject*/) { return false; }
void requestReview() { Log::info("Review request: no review service in this build"); }

} // namespace qb
