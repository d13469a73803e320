#pragma once
// A window with a context menu under the Qt style, shown on a virtual X
// server: whether the menu's window has the compositor's shadow property,
// what the menu looks like, and which libraries the program has loaded.

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QStyleFactory>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <memory>
#include <utility>

#include "qtstyle/KelvMenuStyle.h"
#include "qtstyle/StyleSettings.h"
#include "tests/ShadowPropertyView.h"

class StyleMenuOnX11 : public testing::Test {
 protected:
  static constexpr int kWaitMs = 5000;
  // Long enough for a request that should not come to have come.
  static constexpr int kQuietMs = 300;
  // The library KDE Frameworks' window shadows live in.
  static constexpr char kWindowSystemLibrary[] = "libKF5WindowSystem.so.5";

  void SetUp() override {
    style_ = new KelvMenuStyle(Settings(true), QStyleFactory::create("Fusion"));
    QApplication::setStyle(style_);
    window_ = std::make_unique<QWidget>();
    window_->resize(300, 200);
    menu_ = new QMenu(window_.get());
    menu_->addActions({new QAction("&Copy", menu_), new QAction("&Paste", menu_)});
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }
  // The menu goes with the window.
  void TearDown() override {
    window_.reset();
    QApplication::setStyle(QStringLiteral("Fusion"));
  }

  static TStyleSettings Settings(bool Shadow) {
    TStyleSettings settings = DefaultStyleSettings();
    settings.MenuShadow = Shadow;
    return settings;
  }

  // The menu shown, with the shadow property's state once a request would have come.
  struct TShown {
    bool shadow = false;
    QRect geometry;
    QImage picture;
  };
  TShown Show() {
    menu_->popup(window_->mapToGlobal(QPoint(40, 40)));
    EXPECT_TRUE(QTest::qWaitFor([this] { return menu_->isVisible(); }, kWaitMs));
    QTest::qWait(kQuietMs);
    TShown shown{view_.ShadowOf(menu_->winId()).has_value(), menu_->geometry(), menu_->grab().toImage()};
    menu_->hide();
    return shown;
  }

  static bool Loaded(const char* Library) {
    void* handle = dlopen(Library, RTLD_LAZY | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
  }

  KelvMenuStyle* style_ = nullptr;
  std::unique_ptr<QWidget> window_;
  QPointer<QMenu> menu_;
  TServerView view_;
};
