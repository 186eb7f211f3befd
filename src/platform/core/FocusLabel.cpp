// The template fields of a button's name.
#include "platform/core/FocusLabel.h"

#include "platform/core/FieldBinder.h"
#include "platform/core/ImageSlot.h"

namespace qb {

// Binds the template's fields to the members focusLabel reads: it returns the off name while
// offMark is set and enabled and that language has an off text, otherwise the usual name.
void FocusLabel::fields(FieldBinder& b) {
    b.field("ja", ja);
    b.field("en", en);
    b.field("first", first);
    b.field("offMark", offMark);
    b.field("jaOff", jaOff);
    b.field("enOff", enOff);
}

std::string FocusLabel::focusLabel(bool japanese) const {
    const std::string& off = japanese ? jaOff : enOff;
    if (offMark != nullptr && offMark->enabled && !off.empty()) {
        return off;
    }
    return japanese ? ja : en;
}

} // namespace qb
