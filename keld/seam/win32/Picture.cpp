/*
 * Fails every PNG write, leaving in error that this build writes none.
 */
#include "keld/seam/Picture.h"

namespace keld {

bool writePng(const std::string&, int, int, const std::vector<uint8_t>&, std::string& error) {
    error = "keld.exe writes no PNG pictures";
    return false;
}

} // namespace keld
