// Starting the publisher service, asking for a review, and whether one of its alerts is up.
#include "publisher/MibracHooks.h"

#include "platform/core/SceneObject.h"
#include "publisher/Mibrac.h"

namespace qb {

bool startPublisherService(SceneObject* mibracObject) {
    Mibrac* service = mibracObject != nullptr ? mibracObject->getComponent<Mibrac>() : nullptr;
    if (service == nullptr) {
        return false;
    }
    service->Init();
    return true;
}

bool publisherAlertShowing() {
    return Mibrac::mng != nullptr && Mibrac::mng->AlertObj != nullptr &&
           Mibrac::mng->AlertObj->activeInHierarchy();
}

void requestReview() {
    if (Mibrac::mng != nullptr) {
        Mibrac::mng->RequestReview();
    }
}

} // namespace qb
