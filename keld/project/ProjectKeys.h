#pragma once
// Every key a project may hold, section by section: the one list the reader
// checks a project's keys against and docs/project.md is tested against, so
// that no key is read without being documented nor documented without being
// read, and a misspelt key is reported with the key it was meant to be.

#include "keld/project/ProjectNames.h"

#include <string>
#include <vector>

namespace keld {

struct ProjectKey {
    const char* name;
    // The names the key takes, when it takes them from a fixed list.
    const std::vector<NamedValue>& (*values)() = nullptr;
};

struct ProjectSection {
    const char* name; // "product" for [product]
    bool list;        // [[files]]: a list of tables; [product]: one table
    std::vector<ProjectKey> keys;
};

// The sections, in the order of the reference; the project's top level holds
// these names and no other.
const std::vector<ProjectSection>& projectKeys();

// The section of that name; the program ends when there is none, since only
// keld's own code names a section.
const ProjectSection& projectSection(const char* name);

// "[product]" or "[[files]]", as messages and the reference write it.
std::string sectionHeading(const ProjectSection& section);

} // namespace keld
