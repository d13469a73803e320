#include "settings/SettingsControls.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QEvent>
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
#include <cmath>

#include "component/KelvMenu3.h"
#include "qtstyle/StyleSettings.h"
#include "qtstyle/PaletteScheme.h"
#include "qtstyle/ShownFontSize.h"
#include "vcl/Graphics.h"
#include "vcl/QtBridge.h"

namespace {

// Below this contrast with what lies behind it, text is hard to read for many people.
constexpr double kLowContrast = 3.0;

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

// Font sizes are stored in pixels; a person chooses them in points, as the font
// dialog shows them, converted as the font's own setter converts them.
double PointsOfPixels(int Pixels) { return static_cast<double>(Pixels) * kPointsPerInch / kScreenPixelsPerInch; }

QString FontText(const TKelvMenu& Painter) {
  const QFont font = Painter.Font()->QtFont();
  if (font.pixelSize() <= 0) return font.family() + QStringLiteral(", %1 pt").arg(font.pointSize());
  return font.family() + QStringLiteral(", %1 pt (%2 px)")
                             .arg(std::lround(PointsOfPixels(font.pixelSize())))
                             .arg(font.pixelSize());
}

// What each drawing style does to the selected item's image, in the order of the enumeration.
const std::vector<const char*> kDrawingStyleLabels = {"Lightly tinted", "Tinted", "Unchanged", "Transparent"};
const char* const kDrawingStyleWords[] = {
    "a quarter of the selection colour mixed into the image",
    "half the selection colour mixed into the image",
    "the image as it is, on its list's background colour where it has one",
    "the image as it is, the selection showing through its transparent parts",
};

// The text colours people must be able to read, each against what lies behind it
// (disabled text is meant to stand back, and is not among them).
struct TContrastPair {
  const char* Text;
  const char* Background;
  const char* BackgroundLabel;
};
const TContrastPair kContrastPairs[] = {
    {"TextColor", "BackColor", "the menu"},
    {"TextColor", "MenuBarColor", "the menu bar"},
    {"SelectedTextColor", "SelectedBackColor", "the selection"},
};

// Which way a position or an offset goes, so that a person knows the sign.
const char* const kRightwards = " (+ right, − left)";
const char* const kDownwards = " (+ down, − up)";
constexpr int kPercent = 100;

QGroupBox* Group(const char* Title, QLayout* Layout) {
  auto* group = new QGroupBox(QString::fromUtf8(Title));
  group->setLayout(Layout);
  return group;
}

}  // namespace

TSettingsControls::TSettingsControls(TKelvMenu& Painter, TChanged Changed, QWidget* Parent)
    : QWidget(Parent), painter_(&Painter), changed_(std::move(Changed)) {
  // Two columns, so that the whole panel fits a small laptop's screen.
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  for (QWidget* group : {ColorGroup(), SelectionGroup()}) left->addWidget(group);
  for (QWidget* group : {ImageGroup(), ShadowGroup(), TextGroup()}) right->addWidget(group);
  for (QVBoxLayout* column : {left, right}) {
    column->addStretch();
    layout->addLayout(column);
  }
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

void TSettingsControls::SetDialogPlacement(TPlacement Placement) { placement_ = std::move(Placement); }

QWidget* TSettingsControls::ColorGroup() {
  auto* layout = new QFormLayout;
  layout->addRow("Scheme", EnumBox("ColorScheme", kSchemeLabels));
  auto* colors = new QGridLayout;
  int row = 0;
  for (const TColorLabel& color : kSchemeColors) {
    colors->addWidget(new QLabel(color.Label), row / 2, (row % 2) * 2);
    colors->addWidget(ColorButton(color.Property, color.Label), row / 2, (row % 2) * 2 + 1);
    ++row;
  }
  layout->addRow(colors);
  layout->addRow(ContrastWarnings());
  return Group("Colours", layout);
}

QWidget* TSettingsControls::SelectionGroup() {
  auto* layout = new QFormLayout;
  layout->addRow("Shape", EnumBox("SelectionShape", {"Rectangle", "Rounded rectangle"}));
  const auto rounded = [this] { return painter_->SelectionShape() == ssRoundRect; };
  layout->addRow("Corner width", NumberBox("CurvatureX", " px", rounded));
  layout->addRow("Corner height", NumberBox("CurvatureY", " px", rounded));
  layout->addRow("Selected image", EnumBox("SelectedDrawingStyle", kDrawingStyleLabels));
  layout->addRow(DrawingStyleWords());
  return Group("Selection", layout);
}

QWidget* TSettingsControls::ImageGroup() {
  auto* layout = new QFormLayout;
  layout->addRow(CheckBox("CenterImageX", "Centred across the image column"));
  layout->addRow("From the left", NumberBox("ImagePosX", " px", [this] { return !painter_->CenterImageX(); }));
  layout->addRow(CheckBox("CenterImageY", "Centred down the item"));
  layout->addRow("From the top", NumberBox("ImagePosY", " px", [this] { return !painter_->CenterImageY(); }));
  return Group("Image placement", layout);
}

QWidget* TSettingsControls::ShadowGroup() {
  auto* layout = new QFormLayout;
  const auto shown = [this] { return painter_->ShowImageShadow(); };
  layout->addRow(CheckBox("ShowImageShadow", "Images cast a shadow"));
  layout->addRow(QString::fromUtf8("Offset across") + QString::fromUtf8(kRightwards), NumberBox("ShadowPosX", " px", shown));
  layout->addRow(QString::fromUtf8("Offset down") + QString::fromUtf8(kDownwards), NumberBox("ShadowPosY", " px", shown));
  layout->addRow("Opacity", PercentBox("ShadowAlpha", shown));
  layout->addRow("Colour", ColorButton("ShadowColor", "Image shadow", shown));
  return Group("Image shadow", layout);
}

QWidget* TSettingsControls::TextGroup() {
  auto* layout = new QFormLayout;
  layout->addRow(CheckBox("RTLReading", "Right-to-left reading"));
  layout->addRow(FontChoice());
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

QSpinBox* TSettingsControls::SpinBox(const char* Property, const char* Unit) {
  auto* box = new QSpinBox;
  box->setObjectName(Property);
  box->setSuffix(QString::fromUtf8(Unit));
  return box;
}

QWidget* TSettingsControls::NumberBox(const char* Property, const char* Unit, std::function<bool()> Meaningful) {
  QSpinBox* box = SpinBox(Property, Unit);
  // The whole range the file may hold, so that showing a value never changes it.
  const TPropInfo& info = PropInfo(Property);
  box->setRange(static_cast<int>(std::max<int64_t>(info.MinValue, INT_MIN)),
                static_cast<int>(std::min<int64_t>(info.MaxValue, INT_MAX)));
  QObject::connect(box, qOverload<int>(&QSpinBox::valueChanged), this,
                   [this, Property](int Value) { SetOrdinal(Property, Value); });
  Bind(box, [this, box, Property] { box->setValue(static_cast<int>(Ordinal(Property))); }, std::move(Meaningful));
  return box;
}

// A value stored from 0 to the property's maximum, shown from 0 to 100 %.
QWidget* TSettingsControls::PercentBox(const char* Property, std::function<bool()> Meaningful) {
  QSpinBox* box = SpinBox(Property, " %");
  box->setRange(0, kPercent);
  const int64_t full = PropInfo(Property).MaxValue;
  QObject::connect(box, qOverload<int>(&QSpinBox::valueChanged), this, [this, Property, full](int Percent) {
    // Only a step to another percentage writes: the stored value need not be a whole percentage.
    if (std::lround(static_cast<double>(Ordinal(Property)) * kPercent / full) != Percent)
      SetOrdinal(Property, std::lround(static_cast<double>(Percent) * full / kPercent));
  });
  Bind(
      box,
      [this, box, Property, full] {
        box->setValue(static_cast<int>(std::lround(static_cast<double>(Ordinal(Property)) * kPercent / full)));
      },
      std::move(Meaningful));
  return box;
}

QWidget* TSettingsControls::CheckBox(const char* Property, const char* Label, std::function<bool()> Meaningful) {
  auto* box = new QCheckBox(QString::fromUtf8(Label));
  box->setObjectName(Property);
  QObject::connect(box, &QCheckBox::toggled, this, [this, Property](bool On) { SetOrdinal(Property, On); });
  Bind(box, [this, box, Property] { box->setChecked(Ordinal(Property) != 0); }, std::move(Meaningful));
  return box;
}

QWidget* TSettingsControls::ColorButton(const char* Property, const char* Label, std::function<bool()> Meaningful) {
  auto* button = new QPushButton;
  button->setObjectName(Property);
  button->setIconSize(kColorChipSize);
  QObject::connect(button, &QPushButton::clicked, this, [this, Property, Label] { ChooseColor(Property, Label); });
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

// The colour shows in the preview while it is being picked; Cancel puts back
// the colour and the scheme it made custom.
void TSettingsControls::ChooseColor(const char* Property, const char* Label) {
  const int64_t before = Ordinal(Property);
  const int64_t schemeBefore = Ordinal("ColorScheme");
  auto* dialog = new QColorDialog(ToQColor(static_cast<TColor>(before)), this);
  dialog->setObjectName("ColorDialog");
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle(QStringLiteral("Colour of %1").arg(QString::fromUtf8(Label).toLower()));
  QObject::connect(dialog, &QColorDialog::currentColorChanged, this,
                   [this, Property](const QColor& Color) { PickColor(Property, Color); });
  QObject::connect(dialog, &QColorDialog::colorSelected, this,
                   [this, Property](const QColor& Color) { PickColor(Property, Color); });
  QObject::connect(dialog, &QDialog::rejected, this, [this, Property, before, schemeBefore] {
    PropInfo(Property).SetOrd(*painter_, before);
    PropInfo("ColorScheme").SetOrd(*painter_, schemeBefore);
    Edited();
  });
  dialog->open();
  // Placed once shown, when its size and frame are known.
  if (placement_) dialog->move(placement_(dialog->frameGeometry().size()));
}

QWidget* TSettingsControls::FontChoice() {
  auto* choice = new QWidget;
  auto* layout = new QHBoxLayout(choice);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* ownFont = new QCheckBox("Each menu's own font");
  ownFont->setObjectName("MenuFont");
  auto* choose = new QPushButton;
  choose->setObjectName("Font");
  layout->addWidget(ownFont);
  layout->addWidget(choose, 1);
  QObject::connect(choose, &QPushButton::clicked, this, [this] {
    bool chosen = false;
    const QFont font = QFontDialog::getFont(&chosen, painter_->Font()->QtFont(), this);
    if (chosen) PickFont(font);
  });
  // Unticked, the menus take the program's font, at the size they showed it, until another is chosen.
  QObject::connect(ownFont, &QCheckBox::toggled, this, [this](bool Own) {
    if (Own) painter_->SetFont(DefaultStyleSettings().Painter->Font());
    else AssignShownFont(*painter_->Font(), font(), FontDotsPerInch(this));
    Edited();
  });
  Bind(ownFont, [this, ownFont] { ownFont->setChecked(!HasOwnFont(*painter_)); }, {});
  Bind(choose, [this, choose] { choose->setText(FontText(*painter_)); }, [this] { return HasOwnFont(*painter_); });
  return choice;
}

QWidget* TSettingsControls::DrawingStyleWords() {
  auto* words = new QLabel;
  words->setObjectName("SelectedDrawingStyleWords");
  words->setWordWrap(true);
  Bind(words, [this, words] {
    const auto style = static_cast<size_t>(Ordinal("SelectedDrawingStyle"));
    words->setText(style < std::size(kDrawingStyleWords) ? QString::fromUtf8(kDrawingStyleWords[style]) : QString());
  }, {});
  return words;
}

// A warning under the colours for each text colour too close to its background;
// the colours stay as chosen.
QWidget* TSettingsControls::ContrastWarnings() {
  auto* warnings = new QLabel;
  warnings->setObjectName("ContrastWarnings");
  warnings->setWordWrap(true);
  Bind(warnings, [this, warnings] {
    QStringList lines;
    for (const TContrastPair& pair : kContrastPairs) {
      const double ratio = ContrastRatio(ToQColor(static_cast<TColor>(Ordinal(pair.Text))),
                                         ToQColor(static_cast<TColor>(Ordinal(pair.Background))));
      if (ratio >= kLowContrast) continue;
      const char* label = std::find_if(std::begin(kSchemeColors), std::end(kSchemeColors), [&](const TColorLabel& C) {
                            return std::string_view(C.Property) == pair.Text;
                          })->Label;
      lines << QStringLiteral("⚠ %1 on %2: contrast %3:1, hard to read below %4:1")
                   .arg(QString::fromUtf8(label), QString::fromUtf8(pair.BackgroundLabel))
                   .arg(ratio, 0, 'f', 2)
                   .arg(kLowContrast, 0, 'f', 0);
    }
    warnings->setText(lines.join('\n'));
    warnings->setVisible(!lines.isEmpty());
  }, {});
  return warnings;
}

void TSettingsControls::Bind(QWidget* Control, std::function<void()> Refresh, std::function<bool()> Meaningful) {
  bindings_.push_back({Control, std::move(Refresh), std::move(Meaningful)});
  // A control changes by the wheel only while it has the keyboard focus; otherwise the wheel scrolls the panel.
  if (Control->focusPolicy() == Qt::WheelFocus) Control->setFocusPolicy(Qt::StrongFocus);
  Control->installEventFilter(this);
}

bool TSettingsControls::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::Wheel && !static_cast<QWidget*>(Watched)->hasFocus()) {
    Event->ignore();  // passed on to the panel, which scrolls
    return true;
  }
  return QWidget::eventFilter(Watched, Event);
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
