// The style plugin: Qt finds KelvMenuStyle by the key "kelvmenu", so that any
// Qt Widgets application shows it with -style kelvmenu or QT_STYLE_OVERRIDE=kelvmenu.

#include <QStylePlugin>

#include <exception>
#include <iostream>

#include "qtstyle/BaseStyle.h"
#include "qtstyle/KelvMenuStyle.h"

class KelvMenuStylePlugin : public QStylePlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QStyleFactoryInterface_iid FILE "kelvmenu.json")

 public:
  // Qt cannot carry an exception: a style that cannot be made leaves the program its own.
  QStyle* create(const QString& Key) override {
    if (Key.compare(kKelvMenuStyleKey, Qt::CaseInsensitive) != 0) return nullptr;
    try {
      return new KelvMenuStyle;
    } catch (const std::exception& failure) {
      std::cerr << "kelvmenu style: " << failure.what() << "; the program keeps its own style\n";
    } catch (...) {
      std::cerr << "kelvmenu style: an unknown failure; the program keeps its own style\n";
    }
    return nullptr;
  }
};

#include "KelvMenuStylePlugin.moc"
