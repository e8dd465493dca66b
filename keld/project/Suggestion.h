#pragma once
// What a publisher most likely meant by a name keld does not know: the known
// name nearest in spelling, so that "pubisher" points at "publisher" instead
// of leaving the publisher to read the whole list.

#include <cstddef>
#include <string>
#include <vector>

namespace keld {

// The single-character edits (a character added, dropped or replaced, or two
// neighbours swapped) that turn `a` into `b`, capitals and small letters
// counting as the same.
size_t spellingDistance(const std::string& a, const std::string& b);

// The name of `known` nearest to `given`, the first of them on a tie; empty
// when none is near enough to be what was meant: two edits at most, and one
// for every three characters of `given` (one for a shorter name).
std::string nearestName(const std::string& given, const std::vector<std::string>& known);

// "; did you mean \"name\"?" with the nearest known name, or empty.
std::string didYouMean(const std::string& given, const std::vector<std::string>& known);

} // namespace keld
