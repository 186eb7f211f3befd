// The settings opener's one operation, which does nothing.
#include "publisher/MbOpenSettings.h"

namespace qb {

void MbOpenSettings::Open() {}

} // namespace qb
