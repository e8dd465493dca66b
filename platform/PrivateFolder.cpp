/*
 * Creates a directory whose DACL has exactly two entries, granting full access to Administrators
 * and to the local system. The advapi32 security functions are resolved at run time.
 * createPrivateFolder builds the two SIDs, an ACL in a fixed stack buffer, and a security
 * descriptor. It then sets inheritance flags directly on the two entries before calling
 * CreateDirectoryA. Each SID that was allocated is freed before the function returns.
 */
#include "platform/PrivateFolder.h"

#include "platform/DynamicLibrary.h"
#include "platform/OsVersion.h"

#include <windows.h>

namespace {

// The security calls, looked up at run time: Windows 95's advapi32 is not
// known to export them.
struct SecurityCalls {
    BOOL(WINAPI* allocateSid)
    (PSID_IDENTIFIER_AUTHORITY, BYTE, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD,
     PSID*) = nullptr;
    PVOID(WINAPI* freeSid)(PSID) = nullptr;
    BOOL(WINAPI* initializeAcl)(PACL, DWORD, DWORD) = nullptr;
    BOOL(WINAPI* allowAce)(PACL, DWORD, DWORD, PSID) = nullptr;
    BOOL(WINAPI* initializeDescriptor)(PSECURITY_DESCRIPTOR, DWORD) = nullptr;
    BOOL(WINAPI* setDacl)(PSECURITY_DESCRIPTOR, BOOL, PACL, BOOL) = nullptr;
};

// The buffer comfortably holds the ACL: an 8-byte header, 24 bytes for the Administrators entry (8
// plus a 16-byte SID) and 20 bytes for the system entry (8 plus a 12-byte SID), 52 bytes in all.
constexpr int kAclSize = 256;

} // namespace

bool createPrivateFolder(const String& path) {
    // Returns false before loading anything when the system is not NT or the path is blank.
    if (!isNT() || path.isBlank())
        return false;
    DynamicLibrary advapi;
    if (!advapi.load("advapi32.dll"))
        return false;
    SecurityCalls calls;
    const DynamicEntry rows[] = {
        {"AllocateAndInitializeSid", reinterpret_cast<void**>(&calls.allocateSid), false},
        {"FreeSid", reinterpret_cast<void**>(&calls.freeSid), false},
        {"InitializeAcl", reinterpret_cast<void**>(&calls.initializeAcl), false},
        {"AddAccessAllowedAce", reinterpret_cast<void**>(&calls.allowAce), false},
        {"InitializeSecurityDescriptor", reinterpret_cast<void**>(&calls.initializeDescriptor),
         false},
        {"SetSecurityDescriptorDacl", reinterpret_cast<void**>(&calls.setDacl), false},
    };
    // All six entries must resolve, otherwise nothing is created.
    if (!advapi.resolveAll(rows, sizeof rows / sizeof *rows))
        return false;

    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    PSID administrators = nullptr;
    PSID system = nullptr;
    bool made = false;
    // The Administrators SID has two sub-authorities, the built-in domain and the admins alias;
    // the system SID has one. The second allocation is tried only if the first succeeded.
    if (calls.allocateSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0,
                          0, 0, &administrators) &&
        calls.allocateSid(&nt, 1, SECURITY_LOCAL_SYSTEM_RID, 0, 0, 0, 0, 0, 0, 0, &system)) {
        // Aligned for the ACL: it is read as DWORDs.
        DWORD aclBuffer[kAclSize / sizeof(DWORD)];
        PACL acl = reinterpret_cast<PACL>(aclBuffer);
        SECURITY_DESCRIPTOR descriptor;
        // Inherited by what is made inside: the moved program.
        const DWORD inherit = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;
        // Any step failing skips the creation; `made` stays false while the SIDs are still freed
        // below.
        if (calls.initializeAcl(acl, kAclSize, ACL_REVISION) &&
            calls.allowAce(acl, ACL_REVISION, GENERIC_ALL, administrators) &&
            calls.allowAce(acl, ACL_REVISION, GENERIC_ALL, system) &&
            calls.initializeDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) &&
            calls.setDacl(&descriptor, TRUE, acl, FALSE)) {
            // AddAccessAllowedAce has no flags before Windows 2000: set them
            // on the entries themselves.
            BYTE* entry = reinterpret_cast<BYTE*>(acl) + sizeof(ACL);
            // Walks exactly the two entries just added, stepping by each header's AceSize to reach
            // the next.
            for (int i = 0; i < 2; ++i) {
                ACE_HEADER* header = reinterpret_cast<ACE_HEADER*>(entry);
                // The descriptor refers to this same buffer, so flags written after setDacl still
                // reach the new folder.
                header->AceFlags = static_cast<BYTE>(inherit);
                entry += header->AceSize;
            }
            // The descriptor and the ACL live on this stack frame, which lasts until
            // CreateDirectoryA has used them.
            SECURITY_ATTRIBUTES attributes = {sizeof attributes, &descriptor, FALSE};
            made = CreateDirectoryA(path.c_str(), &attributes) != FALSE;
        }
    }
    if (administrators)
        calls.freeSid(administrators);
    if (system)
        calls.freeSid(system);
    return made;
}
