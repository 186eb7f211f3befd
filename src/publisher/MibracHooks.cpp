#include "publisher/MibracHooks.h"

#include "platform/Log.h"

namespace qb {

// TEMPORARY until the publisher service lands.
bool startPublisherService(SceneObject* /*mibracObject*/) { return false; }
void layOutWebView() {}
void requestReview() { Log::info("Review request: no review service in this build"); }
void openPrivacyPage() { Log::info("Privacy page: no web view in this build"); }

} // namespace qb
