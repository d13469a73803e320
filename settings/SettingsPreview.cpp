#include "settings/SettingsPreview.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QGridLayout>
#include <QMenu>
#include <QMenuBar>
#include <QStyleOptionMenuItem>

#include "qtstyle/KelvMenuStyle.h"
#include "qtstyle/StyleSettings.h"
#include "vcl/FormText.h"
#include "vcl/qtcompat/MenuOptionTagging.h"

namespace {

// Shows one of its actions selected, as when the pointer rests on it. It is
// only shown, never used: the keys that would open it (a bar's Alt and access
// keys) or walk it are not its own, for a menu opened from here would leave
// the window as a popup.
template <class TMenuWidget>
class TSelectionShown : public qtcompat::TTaggingMenuWidget<TMenuWidget> {
 public:
  using qtcompat::TTaggingMenuWidget<TMenuWidget>::TTaggingMenuWidget;
  void ShowSelected(const QAction* Action) { selected_ = Action; }

  void TagMenuOption(QStyleOptionMenuItem& Option, const QAction& Action) const override {
    if (&Action == selected_) Option.state |= QStyle::State_Selected | QStyle::State_Sunken;
  }

 protected:
  bool event(QEvent* Event) override {
    switch (Event->type()) {
      case QEvent::Shortcut:
      case QEvent::KeyPress:
      case QEvent::KeyRelease: return true;
      default: return TMenuWidget::event(Event);
    }
  }
  // A bar watches its window for the Alt key.
  bool eventFilter(QObject* /*Watched*/, QEvent* /*Event*/) override { return false; }

 private:
  const QAction* selected_ = nullptr;
};

using TShownMenu = TSelectionShown<QMenu>;
using TShownMenuBar = TSelectionShown<QMenuBar>;

QIcon StandardIcon(QStyle::StandardPixmap Which) { return QApplication::style()->standardIcon(Which); }

// A menu that lives in the window as a plain widget.
void Embed(QWidget& Menu) {
  Menu.setWindowFlags(Qt::Widget);
  Menu.setAttribute(Qt::WA_TransparentForMouseEvents);
  Menu.setFocusPolicy(Qt::NoFocus);
}

TShownMenu* NewMenu(const QString& Title, QWidget* Parent) {
  auto* menu = new TShownMenu(Title, Parent);
  Embed(*menu);
  return menu;
}

// An item with an image and a shortcut.
QAction* AddAction(QMenu& Menu, const QIcon& Icon, const QString& Text, const QKeySequence& ShortCut) {
  QAction* action = Menu.addAction(Icon, Text);
  action->setShortcut(ShortCut);
  return action;
}

// Every kind of item the painter draws: images with shadows, a disabled image,
// checked items with and without an image, a default item, a separator, a
// submenu, a caption of two lines (a carriage return breaks a caption) and shortcuts.
void FillDropDown(TShownMenu& Menu) {
  AddAction(Menu, StandardIcon(QStyle::SP_FileIcon), "&New", QKeySequence(Qt::CTRL | Qt::Key_N));
  QAction* open = AddAction(Menu, StandardIcon(QStyle::SP_DialogOpenButton), "&Open...", QKeySequence::Open);
  QAction* save =
      AddAction(Menu, StandardIcon(QStyle::SP_DialogSaveButton), "&Save", QKeySequence(Qt::CTRL | Qt::Key_S));
  save->setEnabled(false);
  auto* reopen = new QMenu("&Reopen", &Menu);
  reopen->addAction("settings.txt");
  Menu.addMenu(reopen);
  Menu.addSeparator();
  QAction* wrap = Menu.addAction("&Word wrap");
  wrap->setCheckable(true);
  wrap->setChecked(true);
  QAction* toolbar = Menu.addAction(StandardIcon(QStyle::SP_FileDialogDetailedView), "Show &toolbar");
  toolbar->setCheckable(true);
  toolbar->setChecked(true);
  Menu.addAction(StandardIcon(QStyle::SP_FileDialogInfoView), "&Print a copy\rof every page");
  Menu.addSeparator();
  QAction* exit =
      AddAction(Menu, StandardIcon(QStyle::SP_DialogCloseButton), "E&xit", QKeySequence(Qt::ALT | Qt::Key_F4));
  Menu.setDefaultAction(exit);
  Menu.ShowSelected(open);
}

// A context menu: images and shortcuts, radio items, a default item.
void FillContextMenu(TShownMenu& Menu) {
  AddAction(Menu, StandardIcon(QStyle::SP_ArrowBack), "&Back", QKeySequence::Back);
  QAction* reload = AddAction(Menu, StandardIcon(QStyle::SP_BrowserReload), "&Reload", QKeySequence(Qt::Key_F5));
  Menu.setDefaultAction(reload);
  Menu.addSeparator();
  auto* alignment = new QActionGroup(&Menu);
  for (const char* text : {"Align &left", "Align &centre", "Align &right"}) {
    QAction* action = Menu.addAction(text);
    action->setCheckable(true);
    alignment->addAction(action);
  }
  alignment->actions().first()->setChecked(true);
  Menu.ShowSelected(alignment->actions().at(1));
}

}  // namespace

TSettingsPreview::TSettingsPreview(QWidget* Parent) : QWidget(Parent) {
  style_ = std::make_unique<KelvMenuStyle>(DefaultStyleSettings(), nullptr);
  auto* bar = new TShownMenuBar(this);
  bar->setNativeMenuBar(false);
  Embed(*bar);
  auto* dropDown = NewMenu("&File", this);
  FillDropDown(*dropDown);
  bar->addMenu(dropDown);
  bar->addMenu("&Edit");
  bar->addMenu("&View");
  bar->ShowSelected(dropDown->menuAction());
  auto* context = NewMenu("Context", this);
  FillContextMenu(*context);
  auto* mirrored = NewMenu("Context", this);
  FillContextMenu(*mirrored);
  mirrored->setLayoutDirection(Qt::RightToLeft);

  auto* layout = new QGridLayout(this);
  layout->setSpacing(12);
  layout->addWidget(bar, 0, 0, 1, 2);
  layout->addWidget(dropDown, 1, 0, 2, 1, Qt::AlignTop | Qt::AlignLeft);
  layout->addWidget(context, 1, 1, Qt::AlignTop | Qt::AlignLeft);
  layout->addWidget(mirrored, 2, 1, Qt::AlignTop | Qt::AlignLeft);
  layout->setRowStretch(3, 1);
  layout->setColumnStretch(2, 1);
  for (QWidget* widget : {static_cast<QWidget*>(bar), static_cast<QWidget*>(dropDown),
                          static_cast<QWidget*>(context), static_cast<QWidget*>(mirrored)})
    widget->setStyle(style_.get());
  // The submenu is styled too, should it ever be measured.
  for (QAction* action : dropDown->actions())
    if (action->menu()) action->menu()->setStyle(style_.get());
  menu_bar_ = bar;
  drop_down_ = dropDown;
}

// The menus go before the style they are painted with.
TSettingsPreview::~TSettingsPreview() { qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)); }

// The painter goes to the style as its saved text, read back as the style
// reads the file, so that the preview shows what a program will show.
void TSettingsPreview::Show(const TKelvMenu& Painter) {
  TOwned<TComponent> copy(CreateComponentFromText(WriteComponentText(const_cast<TKelvMenu*>(&Painter)), nullptr));
  style_->UseSettings(StyleSettingsOf(TOwned<TKelvMenu>(static_cast<TKelvMenu*>(copy.release()))));
  for (QWidget* menu : findChildren<QWidget*>()) menu->update();
}
