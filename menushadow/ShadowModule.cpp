#include "menushadow/ShadowModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QLoggingCategory>

#include <dlfcn.h>
#include <link.h>

namespace {

Q_LOGGING_CATEGORY(lcShadowModule, "kelvmenu.shadow", QtWarningMsg)

// The module's folder and name, relative to the folder of the file that loads it: a folder of its
// own, so that Qt, looking for plugins in the style plugin's folder, does not open the module too.
const char kModuleBesideCode[] = "kelvmenu/kelvmenu-shadow-kf5.so";

// The file that holds this code, by the name the dynamic loader loaded it from; the program's own
// file when it is linked into the program, which the loader names by an empty name (and dladdr
// by the program's first argument, which may be relative to a folder left since).
QString ThisCodeFile() {
  Dl_info info{};
  link_map* loaded = nullptr;
  if (!dladdr1(reinterpret_cast<const void*>(&ThisCodeFile), &info, reinterpret_cast<void**>(&loaded), RTLD_DL_LINKMAP) ||
      !loaded || !loaded->l_name)
    return {};
  if (*loaded->l_name) return QFile::decodeName(loaded->l_name);
  return QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
}

}  // namespace

QString ShadowModuleBeside(const QString& CodeFile) {
  if (!QDir::isAbsolutePath(CodeFile)) return {};
  return QFileInfo(CodeFile).absoluteDir().filePath(QLatin1String(kModuleBesideCode));
}

TMakeModuleShadowRequest LoadShadowModule(const QString& Path, QString& Error) {
  if (!QDir::isAbsolutePath(Path)) {
    Error = QStringLiteral("not an absolute path: '%1'").arg(Path);
    return nullptr;
  }
  if (!QFileInfo(Path).isFile()) {
    Error = QStringLiteral("no such file: %1").arg(Path);
    return nullptr;
  }
  // Never unloaded: the windows' shadows and KDE Frameworks' own objects live in it to the end.
  QLibrary module(Path);
  if (!module.load()) {
    Error = module.errorString();
    return nullptr;
  }
  auto entry = reinterpret_cast<TMakeModuleShadowRequest>(module.resolve(kShadowModuleEntry));
  if (!entry) {
    Error = module.errorString();
    module.unload();
  }
  return entry;
}

TMakeModuleShadowRequest ProgramShadowModule() {
  static const TMakeModuleShadowRequest entry = [] {
    const QString path = ShadowModuleBeside(ThisCodeFile());
    QString error;
    const TMakeModuleShadowRequest loaded = LoadShadowModule(path, error);
    // A program without the module (one that links the libraries alone) has chosen to go without it.
    if (!loaded && QFileInfo::exists(path))
      qCWarning(lcShadowModule, "menus go without the compositor's shadow: %s", qPrintable(error));
    return loaded;
  }();
  return entry;
}
