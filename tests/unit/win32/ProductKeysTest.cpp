/*
 * Checks that the product's registry path from the install settings is created below Software in
 * both the machine and the user hive, and that removal deletes it with each parent it leaves empty
 * but refuses paths that cannot be the product's.
 */
#include "ShellScratch.h"

#include "actions/win32/ProductKeys.h"
#include "uninstall/win32/ProductKeyRemoval.h"

namespace {

using ProductKeys = ShellScratch;

TEST_F(ProductKeys, TheKeyIsMadeEmptyForTheMachineAndTheUser) {
    installSettings().productRegistry = "Acme\\Notes\\2.1";
    setText(user(), "Software\\Acme\\Notes\\2.1", "Kept", "by the user");
    // The user value set beforehand must survive, so creating the key leaves an existing key's
    // contents alone.
    createProductRegistryKeys();
    EXPECT_TRUE(keyExists(machine(), "Software\\Acme\\Notes\\2.1"));
    EXPECT_EQ(textOf(user(), "Software\\Acme\\Notes\\2.1", "Kept"), "by the user");
    EXPECT_EQ(problems(), "");
}

TEST_F(ProductKeys, AKeyThatCannotBeMadeIsReportedOnce) {
    installSettings().productRegistry = "Acme\\Notes";
    makeInaccessible(HKEY_LOCAL_MACHINE);
    createProductRegistryKeys();
    // With the machine hive inaccessible, the path is listed once under the heading with CRLF line
    // ends, and the user key is still made.
    EXPECT_EQ(problems(), "Error creating registry keys:\r\nAcme\\Notes\r\n\r\n");
    EXPECT_TRUE(keyExists(user(), "Software\\Acme\\Notes"));
}

TEST_F(ProductKeys, RemovalTakesTheKeyAndTheParentsItLeavesEmpty) {
    setText(machine(), "Software\\Acme\\Notes\\2.1\\Options", "Colour", "blue");
    setText(machine(), "Software\\Acme\\Other", "Kept", "yes");
    setText(user(), "Software\\Acme\\Notes\\2.1", "Recent", "a.note");
    // The trailing backslash is accepted. In the machine hive, Acme stays because Other still
    // holds a value. In the user hive, Acme empties and goes, but Software stays.
    removeProductRegistryKeys("Acme\\Notes\\2.1\\");
    EXPECT_FALSE(keyExists(machine(), "Software\\Acme\\Notes"));
    EXPECT_EQ(textOf(machine(), "Software\\Acme\\Other", "Kept"), "yes");
    EXPECT_FALSE(keyExists(user(), "Software\\Acme"));
    EXPECT_TRUE(keyExists(user(), "Software"));
}

// A damaged entry must not take keys of Windows itself, nor all of "Software".
TEST_F(ProductKeys, RemovalLeavesKeysThatCannotBeTheProducts) {
    setText(machine(), "Software\\Microsoft\\Windows", "Kept", "yes");
    setText(machine(), "Software\\Acme", "Kept", "yes");
    for (const char* path : {"Microsoft", "Microsoft\\Windows", "\\", "\\Acme", "", " "})
        removeProductRegistryKeys(path);
    EXPECT_EQ(textOf(machine(), "Software\\Microsoft\\Windows", "Kept"), "yes");
    EXPECT_EQ(textOf(machine(), "Software\\Acme", "Kept"), "yes");
}

} // namespace
