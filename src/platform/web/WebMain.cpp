// The web game: the page's host on the browser's services.
#include "platform/core/Log.h"
#include "platform/web/WebHost.h"

#include <string>

int main() {
    // Lives as long as the page: the runtime stays up after main returns.
    static qb::WebHost host;
    std::string error;
    if (!host.start(error)) {
        qb::Log::error("quibbet: cannot start, " + error);
        return 1;
    }
    host.run();
    return 0;
}
