// The rating dialog's English texts, the stars chosen, its thanks, and the flow completed on closing.
#include "platform/standins/DesktopReviewDialog.h"

#include "platform/core/Engine.h"
#include "platform/core/FieldBinder.h"
#include "platform/core/Platform.h"
#include "platform/services/ReviewService.h"

namespace qb {

namespace {

const Color starOn{0.98F, 0.73F, 0.14F, 1.0F};

} // namespace

void DesktopReviewDialog::fields(FieldBinder& b) {
    b.field("Stars", Stars);
    b.field("Title", Title);
    b.field("Message", Message);
    b.field("Later", Later);
}

void DesktopReviewDialog::awake() {
    if (engine().platform().isJapanese()) {
        return; // the layout holds the Japanese texts
    }
    if (Title != nullptr) {
        Title->text = "Enjoying Quibbet?";
    }
    if (Message != nullptr) {
        Message->text = "Tap a star to rate it.";
    }
    if (Later != nullptr) {
        Later->text = "Not now";
    }
}

void DesktopReviewDialog::choose(int stars) {
    if (closing_) {
        return;
    }
    closing_ = true;
    rating = stars;
    if (stars <= 0) {
        finish();
        return;
    }
    for (int i = 0; i < static_cast<int>(Stars.size()); ++i) {
        SceneObject* s = Stars[static_cast<std::size_t>(i)];
        if (s != nullptr && s->text && i < stars) {
            s->text->text = "★";
            s->text->color = starOn;
        }
    }
    if (Message != nullptr) {
        Message->text = engine().platform().isJapanese() ? "ありがとう！" : "Thank you!";
    }
    startRoutine(closeAfterThanks());
}

Routine DesktopReviewDialog::closeAfterThanks() {
    co_await WaitSeconds{0.8F};
    finish();
}

void DesktopReviewDialog::finish() {
    if (operation) {
        operation->done = true;
    }
    scene().destroy(&gameObject());
}

void DesktopReviewDialog::onDestroy() {
    // A dialog that goes away with its scene still ends the flow, so no routine waits for ever.
    if (operation && !operation->done) {
        operation->done = true;
    }
}

} // namespace qb
