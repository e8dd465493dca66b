# Writes OUT, a C++ source whose keld::projectReference() gives the bytes of IN.
# Bytes, not a string literal: the page may hold any character, and may grow
# past the length a compiler must take in one literal.
#   cmake -DIN=docs/project.md -DOUT=ProjectReferencePage.cpp -P EmbedPage.cmake
file(READ "${IN}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# One line of the source for each line of the page.
string(REPLACE "0x0a," "0x0a,\n" bytes "${bytes}")
file(WRITE "${OUT}" "// Made by cmake/EmbedPage.cmake from ${IN}; edit that page instead.
#include \"keld/commands/Help.h\"

namespace keld {

namespace {

const unsigned char kPage[] = {
${bytes}0x00};

} // namespace

std::string_view projectReference() {
    return std::string_view(reinterpret_cast<const char*>(kPage), sizeof kPage - 1);
}

} // namespace keld
")
