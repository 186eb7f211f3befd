// The browser tests' view of the match board, added to the page's test hooks.
#pragma once

namespace qb {

class WebHost;

// Adds board() to the page's window.quibbetTest: pairs found, cards open in this turn, whether a move is
// under way, and each card's name, face number, face up, tappable and CSS-pixel rectangle.
class WebBoardHook {
  public:
    // Once, after the host has installed its own hooks; the host must outlive the page's use of it.
    static void install(WebHost& host);
};

} // namespace qb
