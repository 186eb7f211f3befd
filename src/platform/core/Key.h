// The keys the engine understands, whichever keyboard, controller or script sent them.
#pragma once

namespace qb {

// The keys the engine understands, whatever sent them: a keyboard, a game controller or a script. The hosts
// map their own key codes onto these.
enum class Key {
    Left,
    Right,
    Up,
    Down,
    Next,     // Tab
    Previous, // Shift+Tab
    Activate, // Enter, Space, a controller's A
    Back,     // Escape, a phone's back key, a controller's B
};

} // namespace qb
