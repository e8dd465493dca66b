// keld: makes, inspects and verifies Varnoke installers.
#include "core/Fatal.h"
#include "core/String.h"
#include "keld/commands/Cli.h"
#include "keld/seam/Files.h"
#include "keld/seam/PathText.h"
#include "keld/seam/Program.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

// The core library's misuse ends keld with its text.
void fatalError(const char* text) {
    std::fprintf(stderr, "keld: fatal error: %s\n", text ? text : "");
    std::exit(keld::ExitProblems);
}

void fatalError(const String& text) {
    fatalError(text.c_str());
}

namespace {

// The stub installed beside keld (bin/keld, share/keld/varnoke.exe), else the
// one the build folder made.
std::string defaultStub() {
    const std::string self = keld::programFile();
    if (!self.empty()) {
        const std::string installed = keld::fromFsPath(
            keld::toFsPath(keld::joinPath(keld::folderOf(self), KELD_INSTALLED_STUB))
                .lexically_normal());
        if (keld::fileInfo(installed))
            return installed;
    }
    return KELD_DEFAULT_STUB;
}

// What `keld try` runs: installed beside the stub (share/keld/robot.exe and
// the Wine scripts), else the ones of the build and source folders.
keld::TryTools tryTools() {
    const std::string self = keld::programFile();
    if (!self.empty()) {
        const std::string shared = keld::fromFsPath(
            keld::toFsPath(keld::joinPath(keld::folderOf(self), KELD_INSTALLED_SHARE))
                .lexically_normal());
        const std::string robot = keld::joinPath(shared, "robot.exe");
        if (keld::fileInfo(robot))
            return {robot, shared};
    }
    return {KELD_DEFAULT_ROBOT, KELD_DEFAULT_SCRIPTS};
}

} // namespace

int main(int argc, char** argv) {
    keld::CliEnvironment env;
    env.defaultStub = defaultStub();
    env.sourceDateEpoch = std::getenv("SOURCE_DATE_EPOCH");
    env.terminal = keld::stderrShowsProgress();
    env.tryTools = tryTools();
    return keld::runKeld(keld::programArguments(argc, argv), env, std::cout, std::cerr);
}
