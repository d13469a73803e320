/*
 * Builds a form that edits a TKelvMenu through its published properties, looked up by name. Each
 * builder makes a control, connects its signal to an edit of the painter and registers a binding
 * that can show the painter's value again. An edit goes from the control through SetOrdinal or
 * PickFont to the painter, then Edited refreshes all bindings and tells the owner. The lambdas
 * reach the painter through painter_, the one pointer they share, so replacing it redirects the
 * whole form.
 */
#include "settings/SettingsControls.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

#include "component/KelvMenu3.h"
#include "qtstyle/StyleSettings.h"
#include "vcl/Graphics.h"
#include "vcl/QtBridge.h"

namespace {

const QSize kSwatchSize(42, 14);
const QSize kColorChipSize(28, 14);

// The ten schemes and the colours of one's own, in the order of the enumeration.
const std::vector<const char*> kSchemeLabels = {"System", "Blue",   "Olive", "Silver", "Sky",   "Black",
                                                "Orange", "Purple", "Green", "Red",    "Custom"};

// The twelve colours with the words a person knows them by; the shadow's is with the shadow.
struct TColorLabel {
  // Looked up in the class's published properties and also used as the objectName. The controls'
  // lambdas keep the pointer, not a copy of the text, so it must outlive them, as a string literal
  // does.
  const char* Property;
  const char* Label;
};
// The order here is the order on the form, filled left to right, two colours to a row.
const TColorLabel kSchemeColors[] = {
    {"BackColor", "Menu"},
    {"ImageBackColor", "Image column"},
    {"MenuBarColor", "Menu bar"},
    {"LineColor", "Separator"},
    {"TextColor", "Text"},
    {"DisableTextColor", "Disabled text"},
    {"CheckColor", "Check mark"},
    {"SelectedBackColor", "Selection"},
    {"SelectedBorderColor", "Selection frame"},
    {"SelectedTextColor", "Selected text"},
    {"SelectedCheckColor", "Selected check mark"},
};

// The lookup's result is dereferenced at once, so Name must be a published property of TKelvMenu,
// spelled exactly.
const TPropInfo& PropInfo(const char* Name) { return *TKelvMenu::StaticClass().FindProp(Name); }

// Paints the colours as vertical stripes inside a grey frame. Colors must not be empty, since the
// width is divided by its size.
QPixmap Chip(QSize Size, const std::vector<QColor>& Colors) {
  QPixmap chip(Size);
  QPainter painter(&chip);
  const int stripe = Size.width() / static_cast<int>(Colors.size());
  for (size_t i = 0; i < Colors.size(); ++i) {
    const int left = static_cast<int>(i) * stripe;
    // The last stripe takes what the integer division leaves over: 42 pixels give three stripes of
    // 14, but four colours would give 10, 10, 10 and 12.
    const int width = i + 1 == Colors.size() ? Size.width() - left : stripe;
    painter.fillRect(left, 0, width, Size.height(), Colors[i]);
  }
  painter.setPen(Qt::darkGray);
  // A one-pixel pen draws the right and bottom edges at left + width and top + height, so the size
  // is reduced by one to keep them inside the pixmap.
  painter.drawRect(0, 0, Size.width() - 1, Size.height() - 1);
  return chip;
}

// A scheme's swatch: its image column, menu and selection side by side.
QIcon SchemeSwatch(TKelvMenuColorScheme Scheme) {
  // A throwaway painter is given the scheme and asked for its colours, so the swatch follows
  // whatever the painter itself makes of that scheme.
  TKelvMenu painter(nullptr);
  painter.SetColorScheme(Scheme);
  return QIcon(Chip(kSwatchSize, {ToQColor(painter.ImageBackColor()), ToQColor(painter.BackColor()),
                                  ToQColor(painter.SelectedBackColor())}));
}

// TColor keeps red in the lowest byte, the reverse of the usual RRGGBB: red 255, green 128, blue 0
// becomes 0x0080FF. Alpha is dropped.
TColor FromQColor(const QColor& Color) {
  return static_cast<TColor>(Color.red() | (Color.green() << 8) | (Color.blue() << 16));
}

QString FontText(const TKelvMenu& Painter) {
  if (!HasOwnFont(Painter)) return QStringLiteral("Each menu's own font");
  const QFont font = Painter.Font()->QtFont();
  // A QFont sized in points reports a pixelSize of -1, so a positive value tells which unit the
  // font was given in.
  const QString size = font.pixelSize() > 0 ? QStringLiteral("%1 px").arg(font.pixelSize())
                                            : QStringLiteral("%1 pt").arg(font.pointSize());
  return font.family() + QStringLiteral(", ") + size;
}

QGroupBox* Group(const char* Title, QLayout* Layout) {
  auto* group = new QGroupBox(QString::fromUtf8(Title));
  group->setLayout(Layout);
  return group;
}

}  // namespace

// The groups only register their bindings; the single RefreshAll at the end fills in the values,
// without calling Changed. The braced list is evaluated left to right, which fixes the order on
// the form.
TSettingsControls::TSettingsControls(TKelvMenu& Painter, TChanged Changed, QWidget* Parent)
    : QWidget(Parent), painter_(&Painter), changed_(std::move(Changed)) {
  auto* layout = new QVBoxLayout(this);
  for (QWidget* group : {ColorGroup(), SelectionGroup(), ImageGroup(), ShadowGroup(), TextGroup()})
    layout->addWidget(group);
  layout->addStretch();
  RefreshAll();
}

// The controls need no rebuilding, because their lambdas read painter_ anew at each call.
void TSettingsControls::Show(TKelvMenu& Painter) {
  painter_ = &Painter;
  RefreshAll();
}

void TSettingsControls::PickColor(const char* Property, const QColor& Color) {
  // A cancelled colour dialog returns an invalid colour, which must leave the painter untouched.
  if (!Color.isValid()) return;
  SetOrdinal(Property, FromQColor(Color));
}

void TSettingsControls::PickFont(const QFont& Font) {
  // The painter's font object is changed in place, and the edit is reported even when the same
  // font was picked again.
  AssignQFont(*painter_->Font(), Font);
  Edited();
}

QWidget* TSettingsControls::ColorGroup() {
  auto* layout = new QFormLayout;
  layout->addRow("Scheme", EnumBox("ColorScheme", kSchemeLabels));
  auto* colors = new QGridLayout;
  int row = 0;
  for (const TColorLabel& color : kSchemeColors) {
    // Two label and button pairs share a grid row: the fourth colour (row 3) lands in grid row 1,
    // columns 2 and 3, the fifth in row 2, columns 0 and 1.
    colors->addWidget(new QLabel(color.Label), row / 2, (row % 2) * 2);
    colors->addWidget(ColorButton(color.Property), row / 2, (row % 2) * 2 + 1);
    ++row;
  }
  layout->addRow(colors);
  return Group("Colours", layout);
}

QWidget* TSettingsControls::SelectionGroup() {
  auto* layout = new QFormLayout;
  layout->addRow("Shape", EnumBox("SelectionShape", {"Rectangle", "Rounded rectangle"}));
  // Evaluated at each refresh, not once here, so the curvature boxes follow the shape as it
  // changes.
  const auto rounded = [this] { return painter_->SelectionShape() == ssRoundRect; };
  layout->addRow("Curvature across", NumberBox("CurvatureX", rounded));
  layout->addRow("Curvature down", NumberBox("CurvatureY", rounded));
  layout->addRow("Selected image",
                 EnumBox("SelectedDrawingStyle", {"Lightly tinted", "Tinted", "Unchanged", "Transparent"}));
  return Group("Selection", layout);
}

QWidget* TSettingsControls::ImageGroup() {
  auto* layout = new QFormLayout;
  layout->addRow(CheckBox("CenterImageX", "Centred across the image column"));
  layout->addRow("Left", NumberBox("ImagePosX", [this] { return !painter_->CenterImageX(); }));
  layout->addRow(CheckBox("CenterImageY", "Centred down the item"));
  layout->addRow("Top", NumberBox("ImagePosY", [this] { return !painter_->CenterImageY(); }));
  return Group("Image placement", layout);
}

QWidget* TSettingsControls::ShadowGroup() {
  auto* layout = new QFormLayout;
  const auto shown = [this] { return painter_->ShowImageShadow(); };
  layout->addRow(CheckBox("ShowImageShadow", "Images cast a shadow"));
  layout->addRow("Offset across", NumberBox("ShadowPosX", shown));
  layout->addRow("Offset down", NumberBox("ShadowPosY", shown));
  layout->addRow("Opacity (0 to 255)", NumberBox("ShadowAlpha", shown));
  layout->addRow("Colour", ColorButton("ShadowColor", shown));
  return Group("Image shadow", layout);
}

QWidget* TSettingsControls::TextGroup() {
  auto* layout = new QFormLayout;
  layout->addRow(CheckBox("RTLReading", "Right-to-left reading"));
  layout->addRow("Font", FontChoice());
  return Group("Text", layout);
}

// A label's position is the ordinal written to the property, so Labels must follow the
// enumeration's order without gaps.
QWidget* TSettingsControls::EnumBox(const char* Property, const std::vector<const char*>& Labels) {
  auto* box = new QComboBox;
  box->setObjectName(Property);
  // string_view compares the text; comparing the two pointers would not be reliable.
  const bool schemes = std::string_view(Property) == "ColorScheme";
  for (size_t i = 0; i < Labels.size(); ++i) {
    const QString label = QString::fromUtf8(Labels[i]);
    if (schemes && i != csCustom) box->addItem(SchemeSwatch(static_cast<TKelvMenuColorScheme>(i)), label);
    else box->addItem(label);
  }
  if (schemes) box->setIconSize(kSwatchSize);
  // Connected only after the items are in: adding the first item to an empty box moves its index
  // from -1 to 0, which would otherwise be written to the painter. An index of -1 means no choice
  // and is ignored.
  QObject::connect(box, qOverload<int>(&QComboBox::currentIndexChanged), this, [this, Property](int Index) {
    if (Index >= 0) SetOrdinal(Property, Index);
  });
  Bind(box, [this, box, Property] { box->setCurrentIndex(static_cast<int>(Ordinal(Property))); }, {});
  return box;
}

QWidget* TSettingsControls::NumberBox(const char* Property, std::function<bool()> Meaningful) {
  auto* box = new QSpinBox;
  box->setObjectName(Property);
  // The whole range the file may hold, so that showing a value never changes it.
  const TPropInfo& info = PropInfo(Property);
  // The property's bounds are 64-bit while a spin box holds int, so they are narrowed to int's
  // range before the cast. The signal is connected afterwards, so a value adjusted by setRange is
  // not taken for an edit.
  box->setRange(static_cast<int>(std::max<int64_t>(info.MinValue, INT_MIN)),
                static_cast<int>(std::min<int64_t>(info.MaxValue, INT_MAX)));
  QObject::connect(box, qOverload<int>(&QSpinBox::valueChanged), this,
                   [this, Property](int Value) { SetOrdinal(Property, Value); });
  Bind(box, [this, box, Property] { box->setValue(static_cast<int>(Ordinal(Property))); }, std::move(Meaningful));
  return box;
}

QWidget* TSettingsControls::CheckBox(const char* Property, const char* Label, std::function<bool()> Meaningful) {
  auto* box = new QCheckBox(QString::fromUtf8(Label));
  box->setObjectName(Property);
  QObject::connect(box, &QCheckBox::toggled, this, [this, Property](bool On) { SetOrdinal(Property, On); });
  Bind(box, [this, box, Property] { box->setChecked(Ordinal(Property) != 0); }, std::move(Meaningful));
  return box;
}

QWidget* TSettingsControls::ColorButton(const char* Property, std::function<bool()> Meaningful) {
  auto* button = new QPushButton;
  button->setObjectName(Property);
  button->setIconSize(kColorChipSize);
  // The dialog opens on the painter's present colour; PickColor sorts out a cancelled one.
  QObject::connect(button, &QPushButton::clicked, this, [this, Property] {
    PickColor(Property, QColorDialog::getColor(ToQColor(static_cast<TColor>(Ordinal(Property))), this));
  });
  Bind(
      button,
      [this, button, Property] {
        const QColor color = ToQColor(static_cast<TColor>(Ordinal(Property)));
        button->setIcon(QIcon(Chip(kColorChipSize, {color})));
        button->setText(color.name());
      },
      std::move(Meaningful));
  return button;
}

QWidget* TSettingsControls::FontChoice() {
  auto* choice = new QWidget;
  auto* layout = new QHBoxLayout(choice);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* choose = new QPushButton;
  choose->setObjectName("Font");
  auto* ownFont = new QPushButton("Use each menu's own");
  ownFont->setObjectName("MenuFont");
  layout->addWidget(choose);
  layout->addWidget(ownFont);
  QObject::connect(choose, &QPushButton::clicked, this, [this] {
    bool chosen = false;
    // Here font() is still the widget's own font, offered when the painter has none; the local
    // variable of that name begins on the next line.
    const QFont initial = HasOwnFont(*painter_) ? painter_->Font()->QtFont() : font();
    const QFont font = QFontDialog::getFont(&chosen, initial, this);
    if (chosen) PickFont(font);
  });
  QObject::connect(ownFont, &QPushButton::clicked, this, [this] {
    // Taking over the default painter's font is what makes HasOwnFont false again; there is no
    // separate flag to clear.
    painter_->SetFont(DefaultStyleSettings().Painter->Font());
    Edited();
  });
  Bind(choose, [this, choose] { choose->setText(FontText(*painter_)); }, {});
  // This button has nothing to show, so its binding serves only to disable it when there is no own
  // font to give up.
  Bind(ownFont, [] {}, [this] { return HasOwnFont(*painter_); });
  return choice;
}

void TSettingsControls::Bind(QWidget* Control, std::function<void()> Refresh, std::function<bool()> Meaningful) {
  bindings_.push_back({Control, std::move(Refresh), std::move(Meaningful)});
}

void TSettingsControls::SetOrdinal(const char* Property, int64_t Value) {
  // Setting the present value again is no edit, so choosing the same colour in the dialog reports
  // nothing.
  if (Ordinal(Property) == Value) return;
  PropInfo(Property).SetOrd(*painter_, Value);
  Edited();
}

int64_t TSettingsControls::Ordinal(const char* Property) const { return PropInfo(Property).GetOrd(*painter_); }

// A setting may change others (a colour makes the scheme custom, a scheme its
// colours) and what is meaningful: every control shows the painter anew.
void TSettingsControls::Edited() {
  // The controls are refreshed first, so the callback finds the form already in step with the
  // painter.
  RefreshAll();
  if (changed_) changed_();
}

void TSettingsControls::RefreshAll() {
  for (const TBinding& binding : bindings_) {
    // Blocks the control's signals for this one pass of the loop. Otherwise setValue or setChecked
    // would call back into SetOrdinal, and a value the control had to clamp would be written to
    // the painter as an edit.
    const QSignalBlocker quiet(binding.Control);
    binding.Refresh();
    // A binding without a predicate stays enabled. The rest are judged on each refresh, as an edit
    // elsewhere may have changed the answer.
    binding.Control->setEnabled(!binding.Meaningful || binding.Meaningful());
  }
}
