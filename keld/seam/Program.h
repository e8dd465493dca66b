#pragma once
// What keld's command line takes from the system it runs on. One
// implementation per platform, in keld/seam/<platform>/Program.cpp.

#include <string>
#include <vector>

namespace keld {

// The arguments after the program's name, as UTF-8 text.
std::vector<std::string> programArguments(int argc, char** argv);

// The running program's own file; empty when the system does not say.
std::string programFile();

// True when stderr is a terminal that can show a progress line: one rewritten
// in place with a carriage return, and cleared with "ESC [K".
bool stderrShowsProgress();

// Runs the program `argv[0]` (looked up on PATH) with the arguments after it,
// its output into the file `output` and its errors on keld's own stderr, and
// waits for it: its exit status (128 + the signal when one ended it), or -1
// with the reason in `error` when it cannot be started (never on Windows,
// where keld starts no program).
int runProgram(const std::vector<std::string>& argv, const std::string& output, std::string& error);

// A new, empty folder of keld's own under the system's temporary folder, whose
// name begins with `stem`; empty, with the reason in `error`, when none can be
// made.
std::string makeTemporaryFolder(const std::string& stem, std::string& error);

} // namespace keld
