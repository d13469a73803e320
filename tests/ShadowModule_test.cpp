// The Qt 5 build's shadow module as the program loads it: from the folder
// beside the file that holds the shadows' code, by an absolute path only, and
// not at all when the file there is not the module of this interface.

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWindow>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <memory>

#include "menushadow/ShadowModule.h"

namespace {

// The module the build put beside the style plugin.
QString BuiltModule() {
  return ShadowModuleBeside(QStringLiteral(KELVMENU_BINARY_DIR "/plugins/styles/libkelvmenustyle.so"));
}

TEST(ShadowModule, LiesInAFolderOfItsOwnBesideTheFileThatLoadsIt) {
  const QString beside = ShadowModuleBeside(QStringLiteral("/usr/lib/qt5/plugins/styles/libkelvmenustyle.so"));
  EXPECT_EQ(QFileInfo(beside).absolutePath(), QStringLiteral("/usr/lib/qt5/plugins/styles/kelvmenu"));
  for (const char* notAbsolute : {"", "libkelvmenustyle.so", "styles/libkelvmenustyle.so"})
    EXPECT_EQ(ShadowModuleBeside(QString::fromLatin1(notAbsolute)), QString()) << notAbsolute;
}

TEST(ShadowModule, TheBuiltModuleMakesRequests) {
  QString error;
  const TMakeModuleShadowRequest make = LoadShadowModule(BuiltModule(), error);
  ASSERT_TRUE(make) << qPrintable(error);
  std::unique_ptr<TModuleShadowRequest> request(make());
  ASSERT_TRUE(request);
  QWindow unshown;  // no native window: nothing to ask for, nothing to take back
  request->Put(unshown);
  request->Withdraw();
}

TEST(ShadowModule, WhatIsNotTheModuleIsNotUsed) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString text = folder.filePath(QStringLiteral("text.so"));
  QFile file(text);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("not a library\n");
  file.close();
  // A library of the program that is no module of this interface: Qt's own.
  Dl_info info{};
  ASSERT_TRUE(dladdr(reinterpret_cast<const void*>(&qVersion), &info));
  const struct {
    const char* what;
    QString path;
  } cases[] = {{"missing", folder.filePath(QStringLiteral("missing.so"))},
               {"relative", QStringLiteral("kelvmenu/kelvmenu-shadow-kf5.so")},
               {"not a library", text},
               {"a library without the entry point", QFile::decodeName(info.dli_fname)},
               {"a folder", folder.path()}};
  for (const auto& each : cases) {
    QString error;
    EXPECT_EQ(LoadShadowModule(each.path, error), nullptr) << each.what;
    EXPECT_FALSE(error.isEmpty()) << each.what;
  }
}

}  // namespace
