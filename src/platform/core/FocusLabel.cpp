// The template fields of a button's name.
#include "platform/core/FocusLabel.h"

#include "platform/core/FieldBinder.h"

namespace qb {

void FocusLabel::fields(FieldBinder& b) {
    b.field("ja", ja);
    b.field("en", en);
    b.field("first", first);
}

} // namespace qb
