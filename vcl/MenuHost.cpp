#include "vcl/MenuHost.h"

#include <QAction>
#include <QActionEvent>
#include <QActionGroup>
#include <QApplication>
#include <QIcon>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QShortcut>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

#include <algorithm>
#include <cctype>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "menushadow/MenuShadow.h"
#include "vcl/MenuProxyStyle.h"
#include "vcl/QtBridge.h"
#include "vcl/QtKeys.h"
#include "vcl/qtcompat/ActionMenu.h"
#include "vcl/qtcompat/MenuOptionTagging.h"
#include "vcl/qtcompat/StyleName.h"

namespace {

// ---------------------------------------------------------------------------
// Items as Qt actions

// The action of one menu item. It knows its item, so that the style can find
// the item it is asked to measure or paint.
class TMenuItemAction : public QAction {
 public:
  TMenuItemAction(TMenuItem& Item, bool OwnerDrawn, QObject* Parent)
      : QAction(Parent), item_(&Item), owner_drawn_(OwnerDrawn) {}
  TMenuItem* Item() const { return item_; }
  bool OwnerDrawn() const { return owner_drawn_ && item_; }
  // Forgets the item, for an action that no longer shows one.
  void Detach() { item_ = nullptr; }
  // The size Qt was last given for the item.
  QSize MeasuredSize() const { return measured_size_; }
  void SetMeasuredSize(QSize Size) const { measured_size_ = Size; }

 private:
  TMenuItem* item_;
  bool owner_drawn_;
  mutable QSize measured_size_;
};

// Tags the style option of an owner-drawn item with its action.
void TagOwnerDrawn(QStyleOptionMenuItem* option, const QAction* action) {
  const auto* itemAction = dynamic_cast<const TMenuItemAction*>(action);
  if (itemAction && itemAction->OwnerDrawn()) option->styleObject = const_cast<TMenuItemAction*>(itemAction);
}

TMenuItem* OwnerDrawnItem(const QStyleOption* option) {
  const auto* action = option ? dynamic_cast<const TMenuItemAction*>(option->styleObject) : nullptr;
  return action && action->OwnerDrawn() ? action->Item() : nullptr;
}

// A host widget's own setting: whether it shows an owner-drawn menu, which
// decides its margins and the paint of its empty area.
class TOwnerDrawFlag {
 public:
  bool OwnerDrawn() const { return owner_drawn_; }
  void SetOwnerDrawn(bool Value) { owner_drawn_ = Value; }

 private:
  bool owner_drawn_ = false;
};

// The QMenu that shows the subitems of one item.
class TMenuPopup : public qtcompat::TTaggingMenuWidget<QMenu>, public TOwnerDrawFlag {
 public:
  TMenuPopup(TMenuItem& Item, QWidget* Parent) : TTaggingMenuWidget(Parent), item_(&Item) {
    setSeparatorsCollapsible(false);
  }
  // nullptr once the item left the menu.
  TMenuItem* Item() const { return item_; }
  void Detach() { item_ = nullptr; }

  // Qt keeps the items' sizes until an action changes: they are asked for again at the next layout.
  void Remeasure() {
    if (actions().isEmpty()) return;
    QActionEvent changed(QEvent::ActionChanged, actions().constFirst());
    actionEvent(&changed);
  }

  void TagMenuOption(QStyleOptionMenuItem& Option, const QAction& Action) const override {
    TagOwnerDrawn(&Option, &Action);
  }

 private:
  TMenuItem* item_;
};

class TMenuBarWidget : public qtcompat::TTaggingMenuWidget<QMenuBar>, public TOwnerDrawFlag {
 public:
  explicit TMenuBarWidget(QWidget* Parent) : TTaggingMenuWidget(Parent) { setNativeMenuBar(false); }

  // Measures the items again and paints the bar at once.
  void Remeasure() {
    QActionEvent changed(QEvent::ActionChanged, actions().value(0));
    actionEvent(&changed);
    // The bar takes its new height now: items taller than the bar would go to its overflow menu.
    updateGeometry();
    if (QLayout* layout = parentWidget() ? parentWidget()->layout() : nullptr) layout->activate();
    if (isVisible()) repaint();
  }

  void TagMenuOption(QStyleOptionMenuItem& Option, const QAction& Action) const override {
    TagOwnerDrawn(&Option, &Action);
  }
};

bool IsOwnerDrawnPopup(const QWidget* widget) {
  const auto* popup = dynamic_cast<const TMenuPopup*>(widget);
  return popup && popup->OwnerDrawn();
}

bool IsOwnerDrawnBar(const QWidget* widget) {
  const auto* bar = dynamic_cast<const TMenuBarWidget*>(widget);
  return bar && bar->OwnerDrawn();
}

// ---------------------------------------------------------------------------
// Handlers raised while Qt lays out or paints a menu

// How many handlers Qt is running now from the middle of its work on a menu:
// measuring, painting, or opening it. Qt walks the menu's actions meanwhile,
// so the host takes none out until Qt is done.
int handlers_inside_qt = 0;

bool HandlerRunsInsideQt() { return handlers_inside_qt > 0; }

void RunHandlerInsideQt(const std::function<void()>& Handler) {
  ++handlers_inside_qt;
  RunHandler(Handler);
  --handlers_inside_qt;
}

// ---------------------------------------------------------------------------
// The style of the host widgets

// The Qt side of menus, answering for the owner-drawn menus among the host's.
class TOwnerDrawStyle : public TMenuProxyStyle {
 public:
  explicit TOwnerDrawStyle(QStyle* Base) : TMenuProxyStyle(Base) {}

  // The size Qt was given stays with the action: a menu that opens again is laid out anew only when one changed.
  QSize sizeFromContents(ContentsType Type, const QStyleOption* Option, const QSize& Size,
                         const QWidget* Widget) const override {
    QStyleOptionMenuItem copy;
    const QStyleOption* option = qtcompat::TaggedForMeasuring(Type, Option, Widget, copy);
    const QSize size = TMenuProxyStyle::sizeFromContents(Type, option, Size, Widget);
    if ((Type == CT_MenuItem || Type == CT_MenuBarItem) && OwnerDrawnItem(option))
      static_cast<const TMenuItemAction*>(option->styleObject)->SetMeasuredSize(size);
    return size;
  }

  // Menus highlight disabled items too, and the Alt key alone reaches the menu
  // bar, as on the platform the forms come from.
  int styleHint(StyleHint Hint, const QStyleOption* Option, const QWidget* Widget,
                QStyleHintReturn* Return) const override {
    if (Hint == SH_Menu_AllowActiveAndDisabled || Hint == SH_MenuBar_AltKeyNavigation) return true;
    return QProxyStyle::styleHint(Hint, Option, Widget, Return);
  }

 protected:
  TMenuItem* ItemBehind(const QStyleOptionMenuItem& Option, const QWidget*, bool, const QFont&) const override {
    return OwnerDrawnItem(&Option);
  }
  bool IsOurMenu(const QWidget* Widget) const override { return IsOwnerDrawnPopup(Widget); }
  bool IsOurMenuBar(const QWidget* Widget) const override { return IsOwnerDrawnBar(Widget); }
  // Beside its items an owner-drawn menu shows the base style's menu background.
  std::optional<QColor> MenuColor(const QPalette&) const override { return std::nullopt; }
  QColor MenuBarColor(const QPalette&) const override { return ToQColor(clMenuBar); }
  // The form's handlers report their errors to the application, as any handler Qt raises does;
  // Qt is measuring or painting meanwhile, so what they change in the menu is shown once Qt is done.
  void RunItemHandler(const std::function<void()>& Handler) const override { RunHandlerInsideQt(Handler); }
  void ReportFailure(const std::string& What) const override {
    qWarning("menu host: %s; the base style paints this menu", What.c_str());
  }
};

// The one style of all host widgets, over a fresh instance of the application's style.
TOwnerDrawStyle* HostStyle() {
  static QPointer<TOwnerDrawStyle> style;
  if (!style) {
    style = new TOwnerDrawStyle(QStyleFactory::create(qtcompat::StyleName(*QApplication::style())));
    style->setParent(qApp);
  }
  return style;
}

// ---------------------------------------------------------------------------
// What a submenu shows when it opens

// A letter or digit can be an access key; the key is its upper case.
char AccessKeyOf(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x80 && std::isalnum(byte) ? static_cast<char>(std::toupper(byte)) : '\0';
}

// The position of the character an "&" marks in Caption, or npos ("&&" marks nothing).
size_t MarkedPosition(const std::string& Caption) {
  for (size_t i = 0; i + 1 < Caption.size(); ++i) {
    if (Caption[i] != '&') continue;
    if (Caption[i + 1] != '&') return i + 1;
    ++i;
  }
  return std::string::npos;
}

// The position of the first letter or digit of Caption whose key is not taken, or npos.
size_t FirstFreeKey(const std::string& Caption, const std::set<char>& Taken) {
  for (size_t i = 0; i < Caption.size(); ++i) {
    if (Caption[i] == '&') {
      ++i;  // "&&" shows one "&"
      continue;
    }
    const char key = AccessKeyOf(Caption[i]);
    if (key && !Taken.count(key)) return i;
  }
  return std::string::npos;
}

// Every subitem gets an access key of its own where its caption allows: a key
// marked twice stays with the first item, and items without one get the first
// free letter or digit of their caption.
void ChooseAccessKeys(TMenuItem& Parent) {
  std::set<char> taken;
  std::vector<TMenuItem*> needKey;
  for (int i = 0; i < Parent.Count(); ++i) {
    TMenuItem& item = *Parent.Items(i);
    if (item.IsLine() || item.Caption().empty()) continue;
    std::string caption = item.Caption();
    const size_t marked = MarkedPosition(caption);
    if (marked == std::string::npos) {
      needKey.push_back(&item);
      continue;
    }
    const char key = AccessKeyOf(caption[marked]);
    if (!key || taken.insert(key).second) continue;
    caption.erase(marked - 1, 1);
    item.SetCaption(caption);
    needKey.push_back(&item);
  }
  for (TMenuItem* item : needKey) {
    std::string caption = item->Caption();
    const size_t free = FirstFreeKey(caption, taken);
    if (free == std::string::npos) continue;
    taken.insert(AccessKeyOf(caption[free]));
    caption.insert(free, 1, '&');
    item->SetCaption(caption);
  }
}

// Which subitems show: without separators at the start, at the end, or right after another.
std::vector<bool> ShownItems(const TMenuItem& Parent) {
  std::vector<bool> shown(static_cast<size_t>(Parent.Count()), true);
  if (!Parent.IsAutoLineReduction()) return shown;
  bool afterLine = true;
  for (int i = 0; i < Parent.Count(); ++i) {
    const bool line = Parent.Items(i)->IsLine();
    if (line && afterLine) shown[static_cast<size_t>(i)] = false;
    if (shown[static_cast<size_t>(i)]) afterLine = line;
  }
  for (int i = Parent.Count() - 1; i >= 0 && Parent.Items(i)->IsLine(); --i) shown[static_cast<size_t>(i)] = false;
  return shown;
}

// The text Qt gets. An owner-drawn item's text serves only its access key, and
// holds no tab, after which Qt would reserve a shortcut column; a drawn-by-Qt
// item shows its caption on one line with its shortcut text after a tab.
QString ActionText(const TMenuItem& Item, bool OwnerDrawn) {
  std::string text = Item.Caption();
  for (char& c : text)
    if (c == '\t' || (!OwnerDrawn && (c == '\r' || c == '\n'))) c = ' ';
  if (!OwnerDrawn && Item.ShortCut() != scNone) text += "\t" + ShortCutToText(Item.ShortCut());
  return QString::fromStdString(text);
}

// A picture with the colour of its transparent pixels made clear.
QImage TransparentPicture(const TBitmap& Bitmap) {
  QImage picture = Bitmap.Image().convertToFormat(QImage::Format_ARGB32);
  const TColor clear = ColorToRGB(Bitmap.TransparentColor());
  const QRgb clearPixel = qRgb(clear & 0xFF, (clear >> 8) & 0xFF, (clear >> 16) & 0xFF);
  for (int y = 0; y < picture.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < picture.width(); ++x)
      if ((row[x] | 0xFF000000u) == clearPixel) row[x] = 0;
  }
  return picture;
}

// The image a drawn-by-Qt item shows: its own bitmap, else its image list's picture.
QIcon ItemIcon(const TMenuItem& Item) {
  if (!Item.Bitmap()->Empty()) return QIcon(QPixmap::fromImage(TransparentPicture(*Item.Bitmap())));
  const TCustomImageList* images = Item.GetImageList();
  if (!images || Item.ImageIndex() < 0 || Item.ImageIndex() >= images->Count()) return {};
  TBitmap picture;
  picture.SetPixelFormat(pf32bit);
  picture.SetSize(images->Width(), images->Height());
  images->Draw(picture.Canvas(), 0, 0, Item.ImageIndex(), Item.Enabled());
  return QIcon(QPixmap::fromImage(picture.Image()));
}

// Takes the actions out of a widget. They go later: one of them may be the
// action whose trigger is running.
void DiscardActions(QWidget& Widget) {
  for (QAction* action : Widget.actions()) {
    Widget.removeAction(action);
    if (auto* itemAction = dynamic_cast<TMenuItemAction*>(action)) itemAction->Detach();
    action->deleteLater();
  }
}

// Makes a widget's actions forget their items, which may be on their way out.
void DetachActions(const QWidget& Widget) {
  for (QAction* action : Widget.actions())
    if (auto* itemAction = dynamic_cast<TMenuItemAction*>(action)) itemAction->Detach();
}

void DiscardAndHide(QWidget& Widget) {
  DiscardActions(Widget);
  Widget.hide();
  Widget.deleteLater();
}

// Hides a widget that no longer shows a menu and deletes it later. Inside
// Qt's layout or paint its actions stay until Qt is done with them.
void Retire(QWidget* Widget) {
  if (!Widget) return;
  if (auto* popup = dynamic_cast<TMenuPopup*>(Widget)) popup->Detach();
  DetachActions(*Widget);
  if (!HandlerRunsInsideQt()) return DiscardAndHide(*Widget);
  QMetaObject::invokeMethod(Widget, [Widget] { DiscardAndHide(*Widget); }, Qt::QueuedConnection);
}

// Every item of the tree below Root, and Root.
std::unordered_set<const TMenuItem*> ItemsBelow(const TMenuItem& Root) {
  std::unordered_set<const TMenuItem*> items{&Root};
  std::vector<const TMenuItem*> pending{&Root};
  while (!pending.empty()) {
    const TMenuItem* parent = pending.back();
    pending.pop_back();
    for (int i = 0; i < parent->Count(); ++i) {
      items.insert(parent->Items(i));
      pending.push_back(parent->Items(i));
    }
  }
  return items;
}

// The first item with that shortcut, parents before their subitems.
TMenuItem* FindShortCut(const TMenuItem& Parent, TShortCut Key) {
  for (int i = 0; i < Parent.Count(); ++i) {
    TMenuItem* item = Parent.Items(i);
    if (item->ShortCut() == Key) return item;
    if (TMenuItem* found = FindShortCut(*item, Key)) return found;
  }
  return nullptr;
}

void CollectShortCuts(const TMenuItem& Parent, std::set<TShortCut>& Keys) {
  for (int i = 0; i < Parent.Count(); ++i) {
    const TMenuItem& item = *Parent.Items(i);
    if (item.ShortCut() != scNone) Keys.insert(item.ShortCut());
    CollectShortCuts(item, Keys);
  }
}

// The subitem of Parent on the way down to Item, which lies below it.
TMenuItem* ChildTowards(const TMenuItem& Parent, TMenuItem& Item) {
  TMenuItem* child = &Item;
  while (child->Parent() != &Parent) child = child->Parent();
  return child;
}

}  // namespace

// ---------------------------------------------------------------------------
// TMenuHost: the Qt widgets of one menu

class TMenuHost {
 public:
  // OnChanged runs after every change of the menu.
  TMenuHost(TMenu& Menu, QWidget* Window, std::function<void()> OnChanged);
  ~TMenuHost();
  TMenuHost(const TMenuHost&) = delete;
  TMenuHost& operator=(const TMenuHost&) = delete;

  TMenu& Menu() const { return menu_; }
  // The bar of a main menu; nullptr for a popup menu.
  TMenuBarWidget* Bar() const { return bar_; }
  // The QMenu of the menu's top-level items.
  TMenuPopup& RootPopup() { return PopupFor(*menu_.Items()); }
  TMenuPopup* ExistingPopup(const TMenuItem* Item) const;
  // Clicks the parents of the first item with that shortcut from the top, then
  // the item, stopping at a disabled one. False when the menu has no such item.
  bool ClickShortCut(TShortCut Key);

 private:
  class TBuildingScope;
  class TUndisturbed;
  // Cleared when the host is destroyed, which a handler may do.
  QPointer<QObject> LifeGuard() const { return anchor_.get(); }
  void MenuChanged(TMenuItem* Source, bool Rebuild);
  void ForgetGoneItems();
  void DeferChange();
  void RefreshAfterHandlers();
  void RefreshBar();
  void ItemsChanged(TMenuItem* Parent);
  void ShowChangedItem(TMenuItem& Item);
  void BuildBar();
  void Open(TMenuPopup& Popup);
  void Fill(TMenuPopup& Popup);
  void AfterBuilding();
  static bool ShowsItemsOf(const QWidget& Widget, const TMenuItem& Parent, bool OwnerDrawn);
  void ShowItemsAgain(TMenuPopup& Popup, bool OwnerDrawn);
  static bool AnySizeChanged(const TMenuPopup& Popup);
  void AddActions(TMenuPopup& Popup, bool OwnerDrawn);
  static void GroupRadioItems(TMenuPopup& Popup, bool OwnerDrawn);
  TMenuItemAction& AddAction(QWidget& Target, TMenuItem& Item, bool OwnerDrawn);
  void ShowItem(TMenuItemAction& Action, TMenuItem& Item, bool OwnerDrawn);
  TMenuPopup& PopupFor(TMenuItem& Item);
  void PruneDeadPopups();
  Qt::LayoutDirection Direction() const { return menu_.IsRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight; }

  TMenu& menu_;
  QWidget* window_;
  std::function<void()> on_changed_;
  std::unique_ptr<QObject> anchor_;  // the context of every connection: they end with the host
  QPointer<TMenuBarWidget> bar_;
  std::unordered_map<const TMenuItem*, QPointer<TMenuPopup>> popups_;
  bool building_ = false;
  bool changed_while_building_ = false;
  bool refresh_queued_ = false;
  unsigned changes_heard_ = 0;
};

// Whether the host still lives and heard of no change since it was made. Qt may
// run handlers in the middle of the host's work on its widgets (measuring an
// item whose action changed); a loop over items stops when one of them changed
// the menu, and the change is shown once Qt is done.
class TMenuHost::TUndisturbed {
 public:
  explicit TUndisturbed(const TMenuHost& Host) : host_(Host), alive_(Host.LifeGuard()), mark_(Host.changes_heard_) {}
  explicit operator bool() const { return alive_ && host_.changes_heard_ == mark_; }

 private:
  const TMenuHost& host_;
  QPointer<QObject> alive_;
  unsigned mark_;
};

// Marks the host as building for the length of a scope. A handler run meanwhile
// may destroy the host: then the flag is left alone.
class TMenuHost::TBuildingScope {
 public:
  explicit TBuildingScope(TMenuHost& Host) : host_(Host), alive_(Host.LifeGuard()) { host_.building_ = true; }
  ~TBuildingScope() {
    if (alive_) host_.building_ = false;
  }
  TBuildingScope(const TBuildingScope&) = delete;
  TBuildingScope& operator=(const TBuildingScope&) = delete;

 private:
  TMenuHost& host_;
  QPointer<QObject> alive_;
};

TMenuHost::TMenuHost(TMenu& Menu, QWidget* Window, std::function<void()> OnChanged)
    : menu_(Menu), window_(Window), on_changed_(std::move(OnChanged)), anchor_(std::make_unique<QObject>()) {
  menu_.AddChangeListener(this, [this](TMenuItem* Source, bool Rebuild) { MenuChanged(Source, Rebuild); });
  if (!Is<TMainMenu>(&menu_)) return;
  bar_ = new TMenuBarWidget(window_);
  bar_->setStyle(HostStyle());
  BuildBar();
}

TMenuHost::~TMenuHost() {
  menu_.RemoveChangeListener(this);
  anchor_.reset();
  Retire(bar_);
  for (auto& [item, popup] : popups_) Retire(popup);
}

TMenuPopup* TMenuHost::ExistingPopup(const TMenuItem* Item) const {
  const auto found = popups_.find(Item);
  return found == popups_.end() ? nullptr : found->second.data();
}

bool TMenuHost::ClickShortCut(TShortCut Key) {
  if (!FindShortCut(*menu_.Items(), Key)) return false;
  const QPointer<QObject> alive = LifeGuard();
  // A parent's OnClick may refill what lies below it: the item is looked for
  // again below each parent once its handler returns.
  TMenuItem* parent = menu_.Items();
  while (TMenuItem* target = FindShortCut(*parent, Key)) {
    TMenuItem* step = ChildTowards(*parent, *target);
    if (!step->Enabled()) break;
    RunHandler([step] { step->Click(); });
    if (!alive || step == target || !ItemsBelow(*menu_.Items()).count(step)) break;
    parent = step;
  }
  return true;
}

void TMenuHost::MenuChanged(TMenuItem* Source, bool Rebuild) {
  ++changes_heard_;
  // An item that leaves may be freed next: nothing may point at it from now on.
  if (Rebuild) ForgetGoneItems();
  if (HandlerRunsInsideQt()) return DeferChange();
  if (building_) {
    // The host's own change while building (access keys): the widget being built shows it already.
    changed_while_building_ = true;
    return;
  }
  const QPointer<QObject> alive = LifeGuard();
  if (Rebuild)
    ItemsChanged(Source ? Source : menu_.Items());
  else if (Source)
    ShowChangedItem(*Source);
  else if (bar_)
    bar_->update();
  if (alive) on_changed_();
}

// The menus of items that left go, and actions of items that left forget them.
void TMenuHost::ForgetGoneItems() {
  PruneDeadPopups();
  const std::unordered_set<const TMenuItem*> live = ItemsBelow(*menu_.Items());
  std::vector<QWidget*> widgets{bar_.data()};
  for (auto& [item, popup] : popups_) widgets.push_back(popup);
  for (QWidget* widget : widgets)
    if (widget)
      for (QAction* action : widget->actions())
        if (auto* itemAction = dynamic_cast<TMenuItemAction*>(action); itemAction && !live.count(itemAction->Item()))
          itemAction->Detach();
}

// A change made by a handler that Qt runs from the middle of its work on a
// menu is shown once Qt is back in its event loop.
void TMenuHost::DeferChange() {
  changed_while_building_ = true;
  if (refresh_queued_) return;
  refresh_queued_ = true;
  QMetaObject::invokeMethod(anchor_.get(), [this] { RefreshAfterHandlers(); }, Qt::QueuedConnection);
}

// The bar and the open menus brought up to date after changes that were deferred.
void TMenuHost::RefreshAfterHandlers() {
  refresh_queued_ = false;
  const QPointer<QObject> alive = LifeGuard();
  if (bar_) RefreshBar();
  if (!alive) return;
  std::vector<QPointer<TMenuPopup>> open;
  for (auto& [item, popup] : popups_)
    if (popup && popup->isVisible()) open.push_back(popup);
  for (const QPointer<TMenuPopup>& popup : open)
    if (alive && popup && popup->Item()) Fill(*popup);
  if (alive) AfterBuilding();
}

// The bar keeps its actions (one of them may have its menu open) unless its items came or went.
void TMenuHost::RefreshBar() {
  const bool ownerDrawn = menu_.OwnerDraw();
  if (!ShowsItemsOf(*bar_, *menu_.Items(), ownerDrawn)) return BuildBar();
  const TUndisturbed undisturbed(*this);
  for (QAction* action : bar_->actions()) {
    if (!undisturbed) return;
    auto& itemAction = static_cast<TMenuItemAction&>(*action);
    ShowItem(itemAction, *itemAction.Item(), ownerDrawn);
  }
}

// Parent's subitems came or went, or the whole menu must be built anew.
void TMenuHost::ItemsChanged(TMenuItem* Parent) {
  const bool whole = Parent == menu_.Items();
  const QPointer<QObject> alive = LifeGuard();
  if (bar_ && (whole || Parent->Parent() == menu_.Items())) BuildBar();
  if (!alive) return;
  std::vector<QPointer<TMenuPopup>> open;
  for (auto& [item, popup] : popups_)
    if (popup && popup->isVisible() && (whole || item == Parent)) open.push_back(popup);
  // Filling measures items: a measuring handler may destroy the host or the menus.
  for (const QPointer<TMenuPopup>& popup : open)
    if (alive && popup && popup->Item()) Fill(*popup);
  if (alive) PruneDeadPopups();
}

// An attribute of Item changed: the bar and an open submenu show it at once.
void TMenuHost::ShowChangedItem(TMenuItem& Item) {
  TMenuItem* parent = Item.Parent();
  const QPointer<QObject> alive = LifeGuard();
  if (bar_ && parent == menu_.Items()) BuildBar();
  if (!alive) return;
  TMenuPopup* popup = ExistingPopup(parent);
  if (popup && popup->isVisible() && popup->Item()) Fill(*popup);
}

void TMenuHost::BuildBar() {
  const QPointer<QObject> alive = LifeGuard();
  {
    TBuildingScope building(*this);
    TMenuItem& root = *menu_.Items();
    if (root.IsAutoHotkeys()) ChooseAccessKeys(root);
    // Qt lays a shown bar out at each action it gains or loses, and runs measuring handlers.
    const TUndisturbed undisturbed(*this);
    DiscardActions(*bar_);
    if (!undisturbed) return;
    bar_->SetOwnerDrawn(menu_.OwnerDraw());
    bar_->setLayoutDirection(Direction());
    for (int i = 0; undisturbed && i < root.Count(); ++i) AddAction(*bar_, *root.Items(i), menu_.OwnerDraw());
  }
  if (alive) AfterBuilding();
}

// A submenu opens: the platform clicks its parent item first, so that OnClick can fill it.
// The handler may destroy the host, or free the item.
void TMenuHost::Open(TMenuPopup& Popup) {
  const QPointer<QObject> alive = LifeGuard();
  {
    TBuildingScope building(*this);
    TMenuItem* item = Popup.Item();
    if (item && item != menu_.Items()) RunHandlerInsideQt([item] { item->Click(); });
  }
  if (!alive) return;
  AfterBuilding();
  if (Popup.Item() && ExistingPopup(Popup.Item()) == &Popup) Fill(Popup);
}

// Popup's item must still be in the menu.
void TMenuHost::Fill(TMenuPopup& Popup) {
  const QPointer<QObject> alive = LifeGuard();
  {
    TBuildingScope building(*this);
    TMenuItem& parent = *Popup.Item();
    if (parent.IsAutoHotkeys()) ChooseAccessKeys(parent);
    // A shown menu is laid out again as its direction changes, running measuring handlers.
    const TUndisturbed undisturbed(*this);
    const bool ownerDrawn = menu_.OwnerDraw();
    Popup.SetOwnerDrawn(ownerDrawn);
    // Items, frame and the area beside the items cover an owner-drawn menu: Qt need not clear it first.
    Popup.setAttribute(Qt::WA_OpaquePaintEvent, ownerDrawn);
    Popup.setLayoutDirection(Direction());
    if (!undisturbed) return;
    if (ShowsItemsOf(Popup, parent, ownerDrawn))
      ShowItemsAgain(Popup, ownerDrawn);
    else
      AddActions(Popup, ownerDrawn);
    if (!alive) return;
    GroupRadioItems(Popup, ownerDrawn);
  }
  AfterBuilding();
}

// Widget's actions are those of Parent's subitems, one each, in order.
bool TMenuHost::ShowsItemsOf(const QWidget& Widget, const TMenuItem& Parent, bool OwnerDrawn) {
  const QList<QAction*> actions = Widget.actions();
  if (actions.size() != Parent.Count()) return false;
  for (int i = 0; i < Parent.Count(); ++i) {
    const auto* action = dynamic_cast<const TMenuItemAction*>(actions[i]);
    if (!action || action->Item() != Parent.Items(i) || action->OwnerDrawn() != OwnerDrawn) return false;
  }
  return true;
}

// The actions of a menu that opens again, brought up to date. Every owner-drawn
// item is measured; Qt lays the menu out again when an action changed or a size did.
void TMenuHost::ShowItemsAgain(TMenuPopup& Popup, bool OwnerDrawn) {
  const std::vector<bool> shown = ShownItems(*Popup.Item());
  const QList<QAction*> actions = Popup.actions();
  const TUndisturbed undisturbed(*this);
  for (qsizetype i = 0; i < actions.size(); ++i) {
    if (!undisturbed) return;
    auto& action = static_cast<TMenuItemAction&>(*actions[i]);
    ShowItem(action, *action.Item(), OwnerDrawn);
    action.setVisible(shown[static_cast<size_t>(i)]);
  }
  if (OwnerDrawn && AnySizeChanged(Popup)) Popup.Remeasure();
}

// Measures the shown items until one comes out otherwise than Qt laid it out
// (an action that changed has Qt measure every item anyway). A measuring
// handler may take items away: their actions have forgotten them by then.
bool TMenuHost::AnySizeChanged(const TMenuPopup& Popup) {
  for (QAction* action : Popup.actions()) {
    const auto& itemAction = static_cast<const TMenuItemAction&>(*action);
    if (!itemAction.Item()) return true;
    if (itemAction.isVisible() &&
        HostStyle()->ItemSize(*itemAction.Item(), Popup.font(), &Popup, false) != itemAction.MeasuredSize())
      return true;
  }
  return false;
}

// A shown menu is laid out again at each action it loses or gains.
void TMenuHost::AddActions(TMenuPopup& Popup, bool OwnerDrawn) {
  const TUndisturbed undisturbed(*this);
  DiscardActions(Popup);
  if (!undisturbed) return;
  TMenuItem& parent = *Popup.Item();
  const std::vector<bool> shown = ShownItems(parent);
  for (int i = 0; undisturbed && i < parent.Count(); ++i)
    AddAction(Popup, *parent.Items(i), OwnerDrawn).setVisible(shown[static_cast<size_t>(i)]);
}

// A menu drawn by Qt checks one radio item of a group at a time.
void TMenuHost::GroupRadioItems(TMenuPopup& Popup, bool OwnerDrawn) {
  for (QActionGroup* group : Popup.findChildren<QActionGroup*>(QString(), Qt::FindDirectChildrenOnly)) {
    for (QAction* action : group->actions()) group->removeAction(action);
    group->deleteLater();
  }
  if (OwnerDrawn) return;
  std::map<int, QActionGroup*> radioGroups;
  for (QAction* action : Popup.actions()) {
    TMenuItem* item = static_cast<TMenuItemAction*>(action)->Item();
    if (!item || !item->RadioItem()) continue;
    QActionGroup*& group = radioGroups[item->GroupIndex()];
    if (!group) group = new QActionGroup(&Popup);
    group->addAction(action);
  }
}

// Changes made while building went unheard: the menus they may have removed go now.
void TMenuHost::AfterBuilding() {
  if (!changed_while_building_) return;
  changed_while_building_ = false;
  PruneDeadPopups();
  on_changed_();
}

TMenuItemAction& TMenuHost::AddAction(QWidget& Target, TMenuItem& Item, bool OwnerDrawn) {
  auto* action = new TMenuItemAction(Item, OwnerDrawn, &Target);
  ShowItem(*action, Item, OwnerDrawn);
  QObject::connect(action, &QAction::triggered, anchor_.get(), [action] {
    if (TMenuItem* item = action->Item()) RunHandler([item] { item->Click(); });
  });
  Target.addAction(action);
  return *action;
}

// Qt tells the menu of a change only when a value differs.
// The item is read before the action changes: Qt lays out a shown menu at each
// change of an action, and the measuring handlers it runs may free the item.
void TMenuHost::ShowItem(TMenuItemAction& Action, TMenuItem& Item, bool OwnerDrawn) {
  const bool separator = Item.IsLine();
  const QString text = ActionText(Item, OwnerDrawn);
  const bool enabled = Item.Enabled();
  const bool checkable = Item.Checked() || Item.RadioItem();
  const bool checked = Item.Checked();
  const QIcon icon = OwnerDrawn ? QIcon() : ItemIcon(Item);
  const QPointer<QMenu> submenu = Item.Count() > 0 ? &PopupFor(Item) : nullptr;
  Action.setSeparator(separator);
  Action.setText(text);
  Action.setEnabled(enabled);
  if (!OwnerDrawn) {
    Action.setCheckable(checkable);
    Action.setChecked(checked);
    Action.setIcon(icon);
  }
  if (qtcompat::ActionMenu(Action) != submenu) Action.setMenu(submenu.data());
}

TMenuPopup& TMenuHost::PopupFor(TMenuItem& Item) {
  if (TMenuPopup* existing = ExistingPopup(&Item)) return *existing;
  auto* popup = new TMenuPopup(Item, window_);
  popup->setStyle(HostStyle());
  TMenuShadow::Attach(*popup);  // the platform casts a shadow under every open menu
  QObject::connect(popup, &QMenu::aboutToShow, anchor_.get(), [this, popup] { Open(*popup); });
  popups_[&Item] = popup;
  return *popup;
}

// Drops the QMenus of items that are gone or have no subitems any more.
void TMenuHost::PruneDeadPopups() {
  const std::unordered_set<const TMenuItem*> live = ItemsBelow(*menu_.Items());
  std::erase_if(popups_, [&](auto& entry) {
    if (entry.second && live.count(entry.first) && (entry.first == menu_.Items() || entry.first->Count() > 0))
      return false;
    Retire(entry.second);
    return true;
  });
}

// ---------------------------------------------------------------------------
// TFormMenus

TFormMenus::TFormMenus(QWidget* Window, QLayout* Layout)
    : window_(Window), layout_(Layout), anchor_(std::make_unique<QObject>()) {}

TFormMenus::~TFormMenus() {
  SetMainMenu(nullptr);
  SetPopupMenu(nullptr);
}

void TFormMenus::SetMainMenu(TMainMenu* Menu) {
  if (main_ ? &main_->Menu() == Menu : !Menu) return;
  if (main_) layout_->setMenuBar(nullptr);
  main_.reset();
  if (Menu) {
    main_ = std::make_unique<TMenuHost>(*Menu, window_, [this] { SyncShortCuts(); });
    layout_->setMenuBar(main_->Bar());
    main_->Bar()->setVisible(true);
  }
  SyncShortCuts();
}

void TFormMenus::SetPopupMenu(TPopupMenu* Menu) {
  if (popup_ ? &popup_->Menu() == Menu : !Menu) return;
  popup_.reset();
  if (Menu) popup_ = std::make_unique<TMenuHost>(*Menu, window_, [this] { SyncShortCuts(); });
  SyncShortCuts();
}

void TFormMenus::Popup(const QPoint& ScreenPos) {
  if (popup_) popup_->RootPopup().popup(ScreenPos);
}

void TFormMenus::RedrawMenuBar() {
  if (main_) main_->Bar()->Remeasure();
}

QMenuBar* TFormMenus::MenuBar() const { return main_ ? main_->Bar() : nullptr; }

QMenu* TFormMenus::PopupMenuWidget() const { return popup_ ? &popup_->RootPopup() : nullptr; }

QMenu* TFormMenus::SubMenuOf(const TMenuItem* Item) const {
  for (const TMenuHost* host : {main_.get(), popup_.get()})
    if (host)
      if (QMenu* menu = host->ExistingPopup(Item)) return menu;
  return nullptr;
}

// One watched key per shortcut of either menu, kept in step with the menus.
void TFormMenus::SyncShortCuts() {
  std::set<TShortCut> keys;
  for (const TMenuHost* host : {popup_.get(), main_.get()})
    if (host) CollectShortCuts(*host->Menu().Items(), keys);
  std::erase_if(shortcuts_, [&](const auto& entry) {
    if (keys.count(entry.first)) return false;
    entry.second->setEnabled(false);
    entry.second->deleteLater();
    return true;
  });
  for (TShortCut key : keys) {
    const QKeySequence sequence = KeySequenceOf(key);
    if (shortcuts_.count(key) || sequence.isEmpty()) continue;
    auto* shortcut = new QShortcut(sequence, window_);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, anchor_.get(), [this, key] { DispatchShortCut(key); });
    shortcuts_[key] = shortcut;
  }
}

void TFormMenus::DispatchShortCut(TShortCut Key) {
  for (TMenuHost* host : {popup_.get(), main_.get()})
    if (host && host->ClickShortCut(Key)) return;
}

bool RedrawMenuBar(QWidget* Window) {
  QLayout* layout = Window ? Window->layout() : nullptr;
  auto* bar = layout ? dynamic_cast<TMenuBarWidget*>(layout->menuBar()) : nullptr;
  if (!bar) return false;
  bar->Remeasure();
  return true;
}
