/*
 * Runs the installer's modal dialogs: language choice, licence and readme pages, and the install
 * directory with the shell folder browser. chooseDirectory and showPage park their input in a
 * file-scope pointer (gDirectory, gPage) before DialogBoxParamA, and the dialog procedure reads it
 * on WM_INITDIALOG, so these calls must not overlap. Texts come from message numbers through
 * setTexts and setItemMessage, and every dialog is centred on the screen when it opens. The
 * language dialog writes installSettings().currentLanguage as the selection moves and refreshes
 * the title and background through applyLanguage.
 */
#include "ui/win32/Dialogs.h"

#include "program/InstallSettings.h"
#include "program/win32/Program.h"
#include "ui/DisplaySettings.h"
#include "ui/LanguageChoice.h"
#include "ui/win32/BackgroundWindow.h"
#include "ui/win32/DialogControls.h"

#include <shlobj.h>

namespace {

// One less than MAX_PATH (260), so a typed path plus its terminator fits in MAX_PATH.
constexpr int kMaxTypedPath = 259;

HWND gLanguageList = nullptr;

// Sets the caption, heading and both buttons from message numbers. A negative heading leaves the
// heading control untouched.
void setTexts(HWND dialog, int title, int heading, int ok, int cancel) {
    setWindowText(dialog, message(title).c_str());
    if (heading >= 0)
        setItemMessage(dialog, IDC_HEADING, heading);
    setItemMessage(dialog, IDC_ACCEPT, ok);
    setItemMessage(dialog, IDC_CANCEL, cancel);
}

String windowText(HWND window) {
    String text;
    // The messages GetWindowTextLengthA and GetWindowTextA send to the
    // program's own windows.
    const int length = int(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0));
    // A zero or failed length leaves the result empty. Otherwise the string is sized to the
    // reported length, WM_GETTEXT is given length + 1 to count the terminator, and the second
    // setLength trims to the count actually copied.
    if (length > 0) {
        text.setLength(length);
        text.setLength(int(SendMessageA(window, WM_GETTEXT, WPARAM(length + 1),
                                        reinterpret_cast<LPARAM>(text.writablePointer(0)))));
    }
    return text;
}

int CALLBACK browseCallback(HWND browser, UINT msg, LPARAM, LPARAM start) {
    // Once the browser exists, it is centred and its selection set to the start path that arrives
    // through BROWSEINFO.lParam. TRUE marks that lParam as a path string rather than an item list.
    if (msg == BFFM_INITIALIZED) {
        centreWindow(browser);
        SendMessageA(browser, BFFM_SETSELECTIONA, TRUE, start);
    }
    return 0;
}

// The shell's folder browser below My Computer; true with the chosen path.
bool browseForFolder(HWND owner, const String& start, String& chosen) {
    LPITEMIDLIST root = nullptr;
    // The browse root is the drive list; if it cannot be had, no browser is shown and false is
    // returned.
    if (SHGetSpecialFolderLocation(owner, CSIDL_DRIVES, &root) != S_OK || !root)
        return false;
    const String title = message(11);
    BROWSEINFOA info = {};
    info.hwndOwner = owner;
    info.pidlRoot = root;
    info.lpszTitle = title.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    info.lpfn = browseCallback;
    info.lParam = reinterpret_cast<LPARAM>(start.c_str());
    LPITEMIDLIST selection = SHBrowseForFolderA(&info);
    bool converted = false;
    if (selection) {
        char path[MAX_PATH] = {};
        // Only a selection that maps to a file-system path counts. Any other selection leaves
        // `chosen` unchanged and returns false.
        converted = SHGetPathFromIDListA(selection, path) != FALSE;
        if (converted)
            chosen = path;
    }
    // Both item lists came from the shell and go back through its allocator. The root is freed
    // whether or not anything was chosen.
    IMalloc* allocator = nullptr;
    if (SHGetMalloc(&allocator) == S_OK && allocator) {
        if (selection)
            allocator->Free(selection);
        allocator->Free(root);
        allocator->Release();
    }
    return converted;
}

// The folder the open directory dialog edits: chooseDirectory's argument.
String* gDirectory = nullptr;

INT_PTR CALLBACK directoryProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    // gDirectory must already be set by chooseDirectory. The edit starts with its text and is
    // limited to kMaxTypedPath characters.
    if (msg == WM_INITDIALOG) {
        centreWindow(dialog);
        setTexts(dialog, 24, 11, 48, 49);
        setItemMessage(dialog, IDC_BROWSE, 52);
        setItemText(dialog, IDC_DIRECTORY_EDIT, gDirectory->c_str());
        SendDlgItemMessageA(dialog, IDC_DIRECTORY_EDIT, EM_LIMITTEXT, kMaxTypedPath, 0);
        return TRUE;
    }
    if (msg != WM_COMMAND)
        return FALSE;
    // The whole wParam is compared, so only BN_CLICKED (notification 0) from these buttons acts.
    if (wParam == IDC_ACCEPT) {
        *gDirectory = windowText(GetDlgItem(dialog, IDC_DIRECTORY_EDIT));
        EndDialog(dialog, 1);
    } else if (wParam == IDC_CANCEL) {
        EndDialog(dialog, 0);
    } else if (wParam == IDC_BROWSE) {
        // The browser starts at whatever the edit currently holds. A chosen folder replaces the
        // edit text without closing the dialog, and Cancel in the browser changes nothing.
        String chosen;
        if (browseForFolder(dialog, windowText(GetDlgItem(dialog, IDC_DIRECTORY_EDIT)), chosen))
            setItemText(dialog, IDC_DIRECTORY_EDIT, chosen.c_str());
    } else {
        return FALSE;
    }
    return TRUE;
}

void applyLanguage(HWND dialog) {
    // Unless KeepDisplayTitle is set, the background title becomes message 0. The buttons are
    // relabelled and the background invalidated so that the new title is painted.
    if (!installSettings().has(KeepDisplayTitle))
        displaySettings().displayTitle = message(0);
    setItemMessage(dialog, IDC_ACCEPT, 48);
    setItemMessage(dialog, IDC_CANCEL, 49);
    invalidateBackgroundWindow();
}

int listSelection() {
    return int(SendMessageA(gLanguageList, LB_GETCURSEL, 0, 0));
}

INT_PTR CALLBACK languageProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    InstallSettings& settings = installSettings();
    const int count = settings.languages.count();
    if (msg == WM_INITDIALOG) {
        // The list is filled in settings.languages order, so a list index is a language index.
        gLanguageList = GetDlgItem(dialog, IDC_LANGUAGE_LIST);
        for (const String& name : settings.languages)
            SendMessageA(gLanguageList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        char locale[255] = {};
        GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SLANGUAGE, locale, sizeof locale);
        // The name of the user's locale language picks the preselected entry. It is stored and
        // applied at once, so the title and buttons match before the user acts.
        const int first = preselectedLanguage(settings.languages, languageOfLocaleName(locale));
        SendMessageA(gLanguageList, LB_SETCURSEL, WPARAM(first), 0);
        settings.currentLanguage = first;
        applyLanguage(dialog);
        centreWindow(dialog);
        return TRUE;
    }
    if (msg != WM_COMMAND)
        return FALSE;
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (id == IDC_LANGUAGE_LIST && code == LBN_SELCHANGE) {
        const int selected = listSelection();
        // A selection outside the list, such as LB_ERR (-1), is ignored, and the previous language
        // stays.
        if (selected >= 0 && selected < count) {
            settings.currentLanguage = selected;
            applyLanguage(dialog);
        }
        return TRUE;
    }
    if (id == IDC_ACCEPT || (id == IDC_LANGUAGE_LIST && code == LBN_DBLCLK)) {
        const int selected = listSelection();
        // On OK or a double click the selection is clamped into range: with three languages, -1
        // becomes 0 and 5 would become 2.
        settings.currentLanguage = selected < 0 ? 0 : selected >= count ? count - 1 : selected;
        EndDialog(dialog, IDC_ACCEPT);
        return TRUE;
    }
    if (id == IDC_CANCEL) {
        EndDialog(dialog, IDC_CANCEL);
        return TRUE;
    }
    return FALSE;
}

// Licence and readme pages differ only in their messages.
struct PageTexts {
    int title, heading, ok, cancel;
};
// Message numbers in field order: title, heading, ok, cancel.
const PageTexts kLicenceTexts = {44, 47, 45, 46};
const PageTexts kReadmeTexts = {50, 51, 48, 49};
// Set by showPage just before the dialog opens, and read by pageProc on WM_INITDIALOG.
const PageTexts* gPage = nullptr;

INT_PTR CALLBACK pageProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        // lParam is the page text handed over by showPage and is never null.
        setItemText(dialog, IDC_PAGE_TEXT, reinterpret_cast<const char*>(lParam));
        setTexts(dialog, gPage->title, gPage->heading, gPage->ok, gPage->cancel);
        centreWindow(dialog);
        return TRUE;
    }
    // The dialog's result is the pressed button's id, IDC_ACCEPT or IDC_CANCEL.
    if (msg == WM_COMMAND && (LOWORD(wParam) == IDC_ACCEPT || LOWORD(wParam) == IDC_CANCEL)) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

int showPage(const char* resource, const PageTexts& texts, const char* text) {
    gPage = &texts;
    // A null text is shown as an empty page.
    return int(DialogBoxParamA(GetModuleHandleA(nullptr), resource, ownerWindow(), pageProc,
                               reinterpret_cast<LPARAM>(text ? text : "")));
}

} // namespace

void centreWindow(HWND window) {
    RECT r;
    if (!GetWindowRect(window, &r))
        return;
    // centredPlace gets the current corners and the screen size. MoveWindow is told not to
    // repaint.
    const WindowPlace place =
        centredPlace(r.left, r.top, r.right, r.bottom, GetSystemMetrics(SM_CXSCREEN),
                     GetSystemMetrics(SM_CYSCREEN));
    MoveWindow(window, place.x, place.y, place.width, place.height, FALSE);
}

bool chooseDirectory(String& directory) {
    gDirectory = &directory;
    // directoryProc ends with 1 for OK and 0 for Cancel, which maps to true and false here. On OK
    // the edit text has already been copied into `directory`.
    return DialogBoxParamA(GetModuleHandleA(nullptr), "ChooseDirDlg",
                           programState().backgroundWindow, directoryProc, 0) != 0;
}

int chooseLanguage() {
    return int(
        DialogBoxParamA(GetModuleHandleA(nullptr), "LanguageDlg", ownerWindow(), languageProc, 0));
}

int showLicencePage(const char* text) {
    return showPage("LicenseDlg", kLicenceTexts, text);
}

int showReadmePage(const char* text) {
    return showPage("ReadmeDlg", kReadmeTexts, text);
}
