#pragma once
// What a shortcut (.lnk file) starts, read from its bytes: the target's path
// and the arguments, as the shell keeps them.

#include <cstdint>
#include <string>
#include <vector>

namespace keld {

struct ShellLinkTarget {
    std::string path;      // "C:\Program Files\Acme\app.exe"; UTF-8
    std::string arguments; // empty when none
};

// False when `bytes` is no shortcut or says nothing of its target.
bool readShellLink(const std::vector<uint8_t>& bytes, ShellLinkTarget& target);

} // namespace keld
