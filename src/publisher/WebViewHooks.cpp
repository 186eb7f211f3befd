#include "publisher/MibracHooks.h"

#include "platform/Log.h"

namespace qb {

// TEMPORARY until the in-app web view lands.
void layOutWebView() {}
void openPrivacyPage() { Log::info("Privacy page: no web view in this build"); }

} // namespace qb
