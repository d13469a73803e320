#pragma once
// The few Windows calls the programs make, on Qt: redrawing a window's menu bar,
// and opening a web address in the user's default browser.

#include <cstdint>
#include <functional>
#include <string>

class QWidget;

using BOOL = int;
// A window: the top-level widget of a form (TForm::Handle).
using HWND = QWidget*;
// The result of ShellExecuteA: above 32 on success, else one of the SE_ERR_ codes.
using HINSTANCE = intptr_t;

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOW = 5;

inline constexpr HINSTANCE SE_ERR_FNF = 2;
inline constexpr HINSTANCE SE_ERR_ACCESSDENIED = 5;
inline constexpr HINSTANCE SE_ERR_NOASSOC = 31;

// Measures and paints the window's menu bar again at once. Returns 0 for a
// window that has no menu bar.
BOOL DrawMenuBar(HWND hWnd);

// Opens lpFile, which must be an absolute http or https address, in the default
// web browser. lpOperation is "open" (any letter case) or null or empty; the
// parameters, directory and show command are accepted and not used. No shell
// runs in between: anything that is not such an address is refused with
// SE_ERR_ACCESSDENIED, another operation with SE_ERR_NOASSOC, a missing address
// with SE_ERR_FNF, and a browser that cannot be started with SE_ERR_NOASSOC.
// Nothing is shown on failure.
HINSTANCE ShellExecuteA(HWND hwnd, const char* lpOperation, const char* lpFile, const char* lpParameters,
                        const char* lpDirectory, int nShowCmd);

// What opens a checked web address; returns whether it could. The default hands
// the address to Qt's desktop services. Tests put their own in place to see
// the addresses; an empty opener restores the default. Returns the previous one.
using TUrlOpener = std::function<bool(const std::string& Url)>;
TUrlOpener SetUrlOpener(TUrlOpener Opener);
