#pragma once
// TMenuShadows: the shadows of the menus one style paints, switched on and off
// together. The style hands over each widget it polishes and unpolishes; the
// menus among them (TMenuShadow::IsFor) have a shadow while the switch is on.
// Switching off, unpolishing a menu and destroying this object release the
// shadows, so that a style that is replaced leaves nothing on the program's
// menus.

#include <QPointer>

#include <vector>

class QWidget;

class TMenuShadows {
 public:
  explicit TMenuShadows(bool On);
  ~TMenuShadows();
  TMenuShadows(const TMenuShadows&) = delete;
  TMenuShadows& operator=(const TMenuShadows&) = delete;

  // A widget the style polished; a menu gets its shadow while the switch is on.
  void Add(QWidget& Widget);
  // A widget the style unpolished; a menu's shadow is released.
  void Remove(QWidget& Widget);

  bool On() const { return on_; }
  // Attaches or releases the shadows of every menu added and not removed.
  void SetOn(bool On);

 private:
  // Attaches or releases Menu's shadow as the switch says.
  void ApplySwitchTo(QWidget& Menu) const;

  std::vector<QPointer<QWidget>> menus_;
  bool on_;
};
