#include "vcl/FontFaces.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPointer>
#include <QString>

#include <array>

namespace {

// The files of Tahoma, Tahoma Bold and MS Sans Serif in kFormFaceFolder.
constexpr std::array<const char*, 3> kFormFaceFiles{"tahoma.ttf", "tahomabd.ttf", "ms_sans_serif.ttf"};

bool& FormFacesLeftOut() {
  static bool leftOut = false;
  return leftOut;
}

}  // namespace

void RegisterFormFaces() {
  // The faces belong to one application object; a program that makes another registers them again.
  static QPointer<QCoreApplication> registeredFor;
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (!app || app == registeredFor || FormFacesLeftOut()) return;
  registeredFor = app;
  for (const char* file : kFormFaceFiles) {
    const QString path = QString::fromLatin1(kFormFaceFolder) + QLatin1Char('/') + QLatin1String(file);
    if (QFile::exists(path)) QFontDatabase::addApplicationFont(path);
  }
}

void LeaveFormFacesUnregistered() { FormFacesLeftOut() = true; }
