// The system clipboard's interface, where the game puts a text that other programs can paste.
#pragma once

#include <string>

namespace qb {

// The system clipboard, where a text put by the game can be pasted into other programs.
class Clipboard {
  public:
    Clipboard() = default;
    virtual ~Clipboard() = default;
    Clipboard(const Clipboard&) = delete;
    Clipboard& operator=(const Clipboard&) = delete;
    Clipboard(Clipboard&&) = delete;
    Clipboard& operator=(Clipboard&&) = delete;

    // False when the system did not take the text.
    virtual bool setText(const std::string& text) = 0;
};

} // namespace qb
