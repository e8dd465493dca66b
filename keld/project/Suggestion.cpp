/*
 * Finds the known name closest in spelling to a mistyped one. spellingDistance counts the edits
 * needed, treating capitals and small letters as the same. nearestName keeps the closest name
 * within an allowance that grows with the length of the given name. didYouMean turns that name
 * into the tail of a message.
 */
#include "keld/project/Suggestion.h"

#include <algorithm>
#include <cctype>

namespace keld {

namespace {

bool sameLetter(char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
}

} // namespace

size_t spellingDistance(const std::string& a, const std::string& b) {
    // d[i][j]: the edits from the first i characters of a to the first j of b.
    const size_t width = b.size() + 1;
    std::vector<size_t> d((a.size() + 1) * width);
    for (size_t i = 0; i <= a.size(); ++i)
        d[i * width] = i;
    for (size_t j = 0; j <= b.size(); ++j)
        d[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        for (size_t j = 1; j <= b.size(); ++j) {
            // A replacement costs nothing when the two letters are the same apart from case.
            const size_t replace = sameLetter(a[i - 1], b[j - 1]) ? 0 : 1;
            size_t best = std::min({d[(i - 1) * width + j] + 1, d[i * width + j - 1] + 1,
                                    d[(i - 1) * width + j - 1] + replace});
            // Two neighbours swapped cost one edit, so "pubilsher" is one edit from "publisher"
            // and not two.
            if (i > 1 && j > 1 && sameLetter(a[i - 1], b[j - 2]) && sameLetter(a[i - 2], b[j - 1]))
                best = std::min(best, d[(i - 2) * width + j - 2] + 1);
            d[i * width + j] = best;
        }
    }
    // The last cell is d[a.size() * width + b.size()], the distance between the two whole strings.
    return d.back();
}

std::string nearestName(const std::string& given, const std::vector<std::string>& known) {
    // Example: "pubisher" has 8 characters, 8 / 3 = 2, so two edits are allowed. "ab" gives 0,
    // which is raised to 1.
    const size_t allowed = std::min<size_t>(2, std::max<size_t>(1, given.size() / 3));
    const std::string* nearest = nullptr;
    // Starting at allowed + 1 accepts only distances within the allowance. The strict "<" keeps
    // the earlier name on a tie.
    size_t nearestDistance = allowed + 1;
    for (const std::string& name : known) {
        const size_t distance = spellingDistance(given, name);
        if (distance < nearestDistance) {
            nearest = &name;
            nearestDistance = distance;
        }
    }
    return nearest ? *nearest : std::string();
}

std::string didYouMean(const std::string& given, const std::vector<std::string>& known) {
    const std::string name = nearestName(given, known);
    return name.empty() ? std::string() : "; did you mean \"" + name + "\"?";
}

} // namespace keld
