#pragma once
// What `keld help` shows besides the usage.

#include <string_view>

namespace keld {

// The reference of the project format, docs/project.md, as this keld was
// built with it (cmake/EmbedPage.cmake puts the page into keld).
std::string_view projectReference();

} // namespace keld
