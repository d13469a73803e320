#pragma once
// The controls of every setting the style uses, grouped as a person thinks of
// the look: colours, selection, images, image shadow, text. Each control is
// named after the published property it sets (its objectName), writes it
// into the painter as soon as it changes, and is disabled while another
// setting makes it meaningless (curvature of a square selection, a position
// of a centred image, the shadow's details with no shadow, the font while the
// menus' own font is used). Numbers carry their units, text colours hard to
// read on their background are warned of, and the wheel changes a control
// only while it has the keyboard focus, so that scrolling the panel changes
// nothing.
//
// Left out: the check mark handler and its switch (a style has no handler to
// call), the disabled-image pairs (Qt gives each icon its disabled picture),
// and the maker's home page.

#include <QWidget>

#include <functional>
#include <vector>

class QColor;
class QFont;
class QSpinBox;
class TKelvMenu;

class TSettingsControls : public QWidget {
 public:
  using TChanged = std::function<void()>;

  // Edits Painter, which must outlive the controls; Changed follows each edit.
  TSettingsControls(TKelvMenu& Painter, TChanged Changed, QWidget* Parent = nullptr);

  // Shows Painter's settings (after it was replaced, read or reset) without reporting a change.
  void Show(TKelvMenu& Painter);

  // What the colour and font dialogs hand back, as a person's choice in them does.
  void PickColor(const char* Property, const QColor& Color);
  void PickFont(const QFont& Font);

  // Where the colour dialog goes, given its size (in screen coordinates): beside
  // the preview, which shows the colour while it is picked. None: where Qt puts it.
  using TPlacement = std::function<QPoint(QSize)>;
  void SetDialogPlacement(TPlacement Placement);

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  struct TBinding {
    QWidget* Control;
    std::function<void()> Refresh;   // shows the painter's value
    std::function<bool()> Meaningful;  // none: always
  };

  QWidget* ColorGroup();
  QWidget* SelectionGroup();
  QWidget* ImageGroup();
  QWidget* ShadowGroup();
  QWidget* TextGroup();

  QWidget* EnumBox(const char* Property, const std::vector<const char*>& Labels);
  QSpinBox* SpinBox(const char* Property, const char* Unit);
  QWidget* NumberBox(const char* Property, const char* Unit, std::function<bool()> Meaningful = {});
  QWidget* PercentBox(const char* Property, std::function<bool()> Meaningful = {});
  QWidget* CheckBox(const char* Property, const char* Label, std::function<bool()> Meaningful = {});
  QWidget* ColorButton(const char* Property, const char* Label, std::function<bool()> Meaningful = {});
  QWidget* FontChoice();
  QWidget* DrawingStyleWords();
  QWidget* ContrastWarnings();
  void ChooseColor(const char* Property, const char* Label);

  void Bind(QWidget* Control, std::function<void()> Refresh, std::function<bool()> Meaningful);
  void SetOrdinal(const char* Property, int64_t Value);
  int64_t Ordinal(const char* Property) const;
  void Edited();
  void RefreshAll();

  TKelvMenu* painter_;
  TChanged changed_;
  TPlacement placement_;
  std::vector<TBinding> bindings_;
};
