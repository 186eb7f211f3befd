// The calls the rest of the game makes into the publisher service.
#pragma once

namespace qb {

class SceneObject;

// The screen adaptation's two calls into the publisher service. Returns false when there is no service
// object, in which case the caller goes on by itself.
bool startPublisherService(SceneObject* mibracObject);
void layOutWebView();
// The result screen's store-review request.
void requestReview();
// The loading screen's privacy button: opens the privacy page in the in-app web view.
void openPrivacyPage();
// Whether one of the service's alerts is up, waiting for the player rather than for the server.
bool publisherAlertShowing();

} // namespace qb
