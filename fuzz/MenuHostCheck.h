#pragma once
// A form's menus driven from bytes through the menu host, whose handlers
// change the menus while Qt opens, lays out and paints them: for the fuzz
// target and for the tests that replay its inputs. Every handler (a click, a
// measuring, a painting) takes its next step from the bytes: it adds, frees or
// re-parents items, refills its own submenu, changes an item, lets go of the
// form's menu or frees it. Between handlers the bytes open the bar's menus and
// the popup menu, move and choose with the keyboard and press shortcuts. Use
// after free, leaks and undefined behaviour are the sanitizers' to find.

#include <QApplication>
#include <QMenu>
#include <QTest>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/PaintCheck.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/qtcompat/KeyCombination.h"

namespace fuzzcheck {

// The keys that items take as shortcuts and that the driver presses.
inline constexpr std::array<TShortCut, 6> kFuzzShortCuts{scNone,      scCtrl | 'A', scCtrl | 'B',
                                                         scAlt | 'C', 0x70 /* F1 */, 0x71 /* F2 */};
inline constexpr std::array<qtcompat::TKeyCode, 5> kFuzzKeys{
    qtcompat::KeyCodeOf(Qt::ControlModifier, Qt::Key_A), qtcompat::KeyCodeOf(Qt::ControlModifier, Qt::Key_B),
    qtcompat::KeyCodeOf(Qt::AltModifier, Qt::Key_C), qtcompat::KeyCodeOf(Qt::NoModifier, Qt::Key_F1),
    qtcompat::KeyCodeOf(Qt::NoModifier, Qt::Key_F2)};

class THostScript {
 public:
  THostScript(TByteReader& In, TForm& Form) : in_(In), form_(Form) {}

  // A main menu (shown by the form) and a popup menu, a few items each.
  void BuildMenus() {
    auto* mainMenu = new TMainMenu(&form_);
    auto* popupMenu = new TPopupMenu(&form_);
    for (TMenu* menu : {static_cast<TMenu*>(mainMenu), static_cast<TMenu*>(popupMenu)}) {
      menu->SetOwnerDraw(in_.Bool());
      for (int count = 1 + in_.Byte() % 4; count > 0; --count) AddItem(*menu->Items(), 2);
    }
    form_.SetMenu(mainMenu);
    form_.SetPopupMenu(popupMenu);
  }

  // One step of a handler. Sender may be freed by it: nothing of the handler is used after.
  void Step(TObject* Sender) {
    if (steps_left_-- <= 0) return;
    const std::vector<TMenuItem*> items = LiveItems();
    TMenuItem* item = items.empty() ? nullptr : items[in_.Byte() % items.size()];
    switch (in_.Byte() % 10) {
      case 0: if (item) AddItem(*item, 1); break;
      case 1: if (item) item->Free(); break;
      case 2: Refill(Sender); break;
      case 3: if (item) Reparent(*item, items); break;
      case 4: if (item) ChangeItem(*item); break;
      case 5: form_.SetMenu(nullptr); break;
      case 6: if (TMainMenu* menu = form_.Menu()) menu->Free(); break;
      case 7: form_.SetMenu(FirstOf<TMainMenu>()); break;
      case 8: if (TMenu* menu = AnyMenu()) menu->SetOwnerDraw(!menu->OwnerDraw()); break;
      default: form_.SetBiDiMode(form_.BiDiMode() == bdLeftToRight ? bdRightToLeft : bdLeftToRight); break;
    }
  }

  // What a person does with the menus: opens them, moves, chooses, presses shortcuts.
  void Drive() {
    for (int count = in_.Byte() % 16; count > 0; --count) {
      QWidget* popup = QApplication::activePopupWidget();
      QWidget* target = popup ? popup : form_.Widget();
      switch (in_.Byte() % 7) {
        case 0: QTest::keyClick(form_.Widget(), Qt::Key(Qt::Key_A + in_.Byte() % 26), Qt::AltModifier); break;
        case 1: {
          const qtcompat::TKeyCode key = kFuzzKeys[in_.Byte() % kFuzzKeys.size()];
          QTest::keyClick(form_.Widget(), qtcompat::KeyOf(key), qtcompat::ModifiersOf(key));
          break;
        }
        case 2: {
          static constexpr std::array<Qt::Key, 6> kMoves{Qt::Key_Down, Qt::Key_Up, Qt::Key_Right,
                                                         Qt::Key_Left, Qt::Key_Return, Qt::Key_Escape};
          QTest::keyClick(target, kMoves[in_.Byte() % kMoves.size()]);
          break;
        }
        case 3: form_.PopupAt(Point(in_.Range(0, 300), in_.Range(0, 300))); break;
        case 4: LayOutMenusAgain(); break;
        case 5: QTest::qWait(0); break;
        default: CloseMenus(); break;
      }
    }
  }

  static void CloseMenus() {
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  }

 private:
  static constexpr int kMaxSteps = 64;

  // Every item of the form's menus, in no particular order.
  std::vector<TMenuItem*> LiveItems() const {
    std::vector<TMenuItem*> items;
    for (int i = 0; i < form_.ComponentCount(); ++i)
      if (auto* menu = dynamic_cast<TMenu*>(form_.Components(i))) CollectItems(*menu->Items(), items);
    return items;
  }
  static void CollectItems(TMenuItem& Parent, std::vector<TMenuItem*>& Items) {
    for (int i = 0; i < Parent.Count(); ++i) {
      Items.push_back(Parent.Items(i));
      CollectItems(*Parent.Items(i), Items);
    }
  }

  template <class T>
  T* FirstOf() const {
    for (int i = 0; i < form_.ComponentCount(); ++i)
      if (auto* found = dynamic_cast<T*>(form_.Components(i))) return found;
    return nullptr;
  }
  TMenu* AnyMenu() const { return in_.Bool() ? static_cast<TMenu*>(FirstOf<TPopupMenu>()) : FirstOf<TMainMenu>(); }

  void AddItem(TMenuItem& Parent, int Depth) {
    auto* item = new TMenuItem(&form_);
    DescribeItem(*item);
    THostScript* script = this;
    item->SetOnClick(TNotifyEvent(nullptr, [script](TObject* Sender) { script->Step(Sender); }, "Step"));
    if (in_.Bool())
      item->SetOnMeasureItem(TMenuMeasureItemEvent(
          nullptr, [script](TObject* Sender, TCanvas*, int&, int&) { script->Step(Sender); }, "Step"));
    if (in_.Bool())
      item->SetOnDrawItem(TMenuDrawItemEvent(
          nullptr, [script](TObject* Sender, TCanvas*, TRect, bool) { script->Step(Sender); }, "Step"));
    Parent.Add(item);
    // Adding may run handlers at once (Qt lays out a shown menu), and they may free the item.
    for (int count = Depth > 0 ? in_.Byte() % 3 : 0; count > 0 && IsLive(item); --count) AddItem(*item, Depth - 1);
  }
  bool IsLive(const TMenuItem* Item) const {
    const std::vector<TMenuItem*> live = LiveItems();
    return std::find(live.begin(), live.end(), Item) != live.end();
  }

  // A "recent files" list: the handler's item loses its subitems and gets new ones.
  void Refill(TObject* Sender) {
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    if (!item) return;
    while (IsLive(item) && item->Count() > 0) item->Items(0)->Free();
    for (int count = in_.Byte() % 3; count > 0 && IsLive(item); --count) AddItem(*item, 0);
  }

  void Reparent(TMenuItem& Item, const std::vector<TMenuItem*>& Items) {
    TMenuItem* parent = Items[in_.Byte() % Items.size()];
    for (const TMenuItem* above = parent; above; above = above->Parent())
      if (above == &Item) return;  // an item cannot go below itself
    Item.Parent()->Remove(&Item);
    // Handlers run as the menu hears of it may have freed the new parent.
    if (IsLive(parent)) parent->Add(&Item);
  }

  // One change of an item in a menu: the menu hears of it at once, and the
  // handlers that Qt runs then may free the item.
  void ChangeItem(TMenuItem& Item) {
    static constexpr std::array<const char*, 6> kCaptions{"&Alpha", "-", "B&eta", "Gamma\tx", "", "&&C"};
    switch (in_.Byte() % 5) {
      case 0: Item.SetCaption(kCaptions[in_.Byte() % kCaptions.size()]); break;
      case 1: Item.SetShortCut(kFuzzShortCuts[in_.Byte() % kFuzzShortCuts.size()]); break;
      case 2: Item.SetEnabled(in_.Byte() % 4 != 0); break;
      case 3: Item.SetChecked(in_.Bool()); break;
      default: Item.SetRadioItem(in_.Bool()); break;
    }
  }

  // Every attribute of a new item, before it joins a menu.
  void DescribeItem(TMenuItem& Item) {
    for (int change = 0; change < 5; ++change) ChangeItem(Item);
  }

  // Qt measures every menu again, as after a change of font or for accessibility.
  void LayOutMenusAgain() {
    for (QMenu* menu : form_.Widget()->findChildren<QMenu*>()) {
      QEvent fontChange(QEvent::FontChange);
      QApplication::sendEvent(menu, &fontChange);
      (void)menu->sizeHint();
    }
  }

  TByteReader& in_;
  TForm& form_;
  int steps_left_ = kMaxSteps;
};

// Returns the fault found, or empty.
inline std::string CheckMenuHost(std::string_view Bytes) {
  TByteReader in(Bytes);
  TOwned<TForm> form(NewForm<TForm>(nullptr));
  THostScript script(in, *form);
  script.BuildMenus();
  form->Show();
  form->Widget()->activateWindow();
  script.Drive();
  THostScript::CloseMenus();
  form.reset();  // before the script its handlers call
  // What the host let go of is deleted later.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return {};
}

}  // namespace fuzzcheck
