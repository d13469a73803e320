// The style plugin: Qt finds KelvMenuStyle by the key "kelvmenu", so that any
// Qt Widgets application shows it with -style kelvmenu or QT_STYLE_OVERRIDE=kelvmenu.

#include <QStylePlugin>

#include "qtstyle/KelvMenuStyle.h"

class KelvMenuStylePlugin : public QStylePlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QStyleFactoryInterface_iid FILE "kelvmenu.json")

 public:
  QStyle* create(const QString& Key) override {
    return Key.compare(QLatin1String("kelvmenu"), Qt::CaseInsensitive) == 0 ? new KelvMenuStyle : nullptr;
  }
};

#include "KelvMenuStylePlugin.moc"
