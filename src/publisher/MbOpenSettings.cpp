#include "publisher/MbOpenSettings.h"

namespace qb {

void MbOpenSettings::Open() {}

} // namespace qb
