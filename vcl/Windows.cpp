#include "vcl/Windows.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include "vcl/MenuHost.h"
#include "vcl/SysUtils.h"

namespace {

// Any result above 32 tells the caller that the document was opened.
constexpr HINSTANCE kShellExecuteSucceeded = 33;

bool OpenWithDesktop(const std::string& Url) {
  return QDesktopServices::openUrl(QUrl(QString::fromStdString(Url), QUrl::StrictMode));
}

TUrlOpener& CurrentOpener() {
  static TUrlOpener opener = OpenWithDesktop;
  return opener;
}

bool IsEmpty(const char* text) { return !text || !*text; }

// Only web addresses go to the browser: a file name or another scheme could
// start a program on the user's behalf.
bool IsWebAddress(const QUrl& url) {
  return url.isValid() && !url.isRelative() && (url.scheme() == u"http" || url.scheme() == u"https") &&
         !url.host().isEmpty();
}

}  // namespace

BOOL DrawMenuBar(HWND hWnd) { return RedrawMenuBar(hWnd) ? 1 : 0; }

HINSTANCE ShellExecuteA(HWND /*hwnd*/, const char* lpOperation, const char* lpFile, const char* /*lpParameters*/,
                        const char* /*lpDirectory*/, int /*nShowCmd*/) {
  if (!IsEmpty(lpOperation) && !SameText(lpOperation, "open")) return SE_ERR_NOASSOC;
  if (IsEmpty(lpFile)) return SE_ERR_FNF;
  const QUrl url(QString::fromUtf8(lpFile), QUrl::StrictMode);
  if (!IsWebAddress(url)) return SE_ERR_ACCESSDENIED;
  return CurrentOpener()(lpFile) ? kShellExecuteSucceeded : SE_ERR_NOASSOC;
}

TUrlOpener SetUrlOpener(TUrlOpener Opener) {
  TUrlOpener previous = std::move(CurrentOpener());
  CurrentOpener() = Opener ? std::move(Opener) : TUrlOpener(OpenWithDesktop);
  return previous;
}
