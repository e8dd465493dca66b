/*
 * Builds, once, the table of every section and key a project may hold, and looks sections up in it
 * by name. projectKeys returns a function-local static vector, so the table is built on the first
 * call, and every later call and every reference projectSection returns point into that same
 * storage for the rest of the run. A key with a fixed set of values stores a pointer to the
 * ProjectNames function that returns that set, so the table itself copies no list of names.
 * sectionHeading renders a section the way the reference writes it.
 */
#include "keld/project/ProjectKeys.h"

#include "core/Fatal.h"

#include <cstring>

namespace keld {

const std::vector<ProjectSection>& projectKeys() {
    // Keys are unique only within a section: "name", "codepage" and "version" each appear in more
    // than one. A key written with one element leaves values null. A second element stores the
    // function itself, not its result.
    static const std::vector<ProjectSection> sections = {
        {"product",
         false,
         {{"name"},
          {"publisher"},
          {"version"},
          {"copyright"},
          {"icon"},
          {"codepage"},
          {"install-dir"},
          {"uninstall-key"},
          {"uninstall-subdir"},
          {"uninstaller-name"},
          {"shared-path"},
          {"start-menu"},
          {"desktop-folder"},
          {"desktop-folder-icon"},
          {"registry"},
          {"master-product"},
          {"flags", productFlagNames},
          {"all-users"},
          {"step-pause"},
          {"excluded-systems", systemNames},
          {"time"},
          {"uninstaller-patch"},
          {"uninstaller-patch-offset"}}},
        {"display",
         false,
         {{"taskbar-text"},
          {"title-color"},
          {"title-shadow"},
          {"title-position", titlePositionNames},
          {"title-font"},
          {"top-color"},
          {"bottom-color"},
          {"bitmap"},
          {"bitmap-size"},
          {"stretch-mode"}}},
        {"pages", false, {{"license"}, {"readme"}}},
        {"batches",
         false,
         {{"pre-install"}, {"post-install"}, {"exit"}, {"uninstall-1"}, {"uninstall-2"}}},
        {"languages", true, {{"name"}, {"codepage"}, {"messages"}}},
        {"files",
         true,
         {{"source"},
          {"into"},
          {"name"},
          {"kind", destinationKindNames},
          {"exists", existenceRuleNames},
          {"permanent"},
          {"in-uninstall-dir"},
          {"desktop-shortcut"},
          {"start-menu-shortcut"},
          {"startup-shortcut"},
          {"shortcut-icon"},
          {"shortcut-arguments"},
          {"shortcut-working-dir"},
          {"attributes", attributeNames},
          {"target"},
          {"font-name"},
          {"version"}}},
        {"delete",
         true,
         {{"pattern"}, {"condition", deletionConditionNames}, {"value"}, {"at-restart"}}},
        {"associations",
         true,
         {{"extension"},
          {"type"},
          {"description"},
          {"verb"},
          {"label"},
          {"command"},
          {"language"},
          {"icon"},
          {"default"}}},
        {"uninstall-values", true, {{"name"}, {"type", uninstallValueTypeNames}, {"value"}}},
        {"output",
         false,
         {{"file"},
          {"compression", compressionNames},
          {"data", dataPlacementNames},
          {"volume-size"},
          {"volume-name"},
          {"volume-tag"},
          {"verify-installer"}}},
    };
    return sections;
}

// Compares with strcmp, so the name must match exactly, case included. When nothing matches,
// control reaches fatalErrorf, which gets the name for its message; the header says the program
// ends there.
const ProjectSection& projectSection(const char* name) {
    for (const ProjectSection& section : projectKeys())
        if (std::strcmp(section.name, name) == 0)
            return section;
    fatalErrorf("keld reads a section \"%s\" that its list of keys lacks", name);
}

// The list flag alone picks the brackets: "files" (a list) gives "[[files]]" and "product" gives
// "[product]".
std::string sectionHeading(const ProjectSection& section) {
    return section.list ? "[[" + std::string(section.name) + "]]"
                        : "[" + std::string(section.name) + "]";
}

} // namespace keld
