#pragma once
// The readable names a project uses for the archive's numbers: ProductFlags
// bits, destination kinds, existence rules, attributes, systems, uninstall
// value types, deletion conditions and title positions, and for keld's own
// choices of [output]. inspect prints the same names.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace keld {

struct NamedValue {
    const char* name;
    uint64_t value;
};

const std::vector<NamedValue>& productFlagNames();
const std::vector<NamedValue>& destinationKindNames();
const std::vector<NamedValue>& existenceRuleNames();
const std::vector<NamedValue>& attributeNames();
const std::vector<NamedValue>& systemNames();
const std::vector<NamedValue>& uninstallValueTypeNames();
const std::vector<NamedValue>& deletionConditionNames();
const std::vector<NamedValue>& titlePositionNames();

// [output]'s choices, which are keld's and no number of the archive.
enum class CompressionChoice : uint64_t { Best, Fast, None };
enum class DataChoice : uint64_t { Section, BeyondImage };
const std::vector<NamedValue>& compressionNames();
const std::vector<NamedValue>& dataPlacementNames();

// The value of `name` in `table` (exact spelling), or nothing.
std::optional<uint64_t> valueOf(const std::vector<NamedValue>& table, const std::string& name);
// The name of `value`, or "" when the table has none.
std::string nameOf(const std::vector<NamedValue>& table, uint64_t value);
// The names of the bits set in `bits`; bits without a name as one hex number.
std::vector<std::string> bitNames(const std::vector<NamedValue>& table, uint64_t bits);
// "a, b or c", for messages.
std::string nameList(const std::vector<NamedValue>& table);
// The message for a name `table` lacks: "unknown flag \"Uninstalable\"; did
// you mean \"Uninstallable\"?", or the known names when none is near. `given`
// is null for an item that is no text at all.
std::string unknownName(const std::string& what, const std::string* given,
                        const std::vector<NamedValue>& table);

} // namespace keld
