#include "settings/SettingsPreview.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyleOptionMenuItem>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

#include "qtstyle/KelvMenuStyle.h"
#include "qtstyle/StyleSettings.h"
#include "vcl/FormText.h"
#include "vcl/qtcompat/MenuOptionTagging.h"

namespace {

// A sample menu on the sheet: shows some of its actions selected, as when the
// pointer rests on them, and is only ever drawn.
class TShownMenu : public qtcompat::TTaggingMenuWidget<QMenu> {
 public:
  using qtcompat::TTaggingMenuWidget<QMenu>::TTaggingMenuWidget;
  void ShowSelected(const QAction* Action) { selected_.insert(Action); }

  void TagMenuOption(QStyleOptionMenuItem& Option, const QAction& Action) const override {
    if (selected_.contains(&Action)) Option.state |= QStyle::State_Selected | QStyle::State_Sunken;
  }

 private:
  std::set<const QAction*> selected_;
};

// A second bar in the same window: Alt alone selects the first bar's first
// menu, as in every program, so this one leaves the window's Alt key alone
// and is opened by the mouse.
class TMouseOnlyMenuBar : public QMenuBar {
 public:
  using QMenuBar::QMenuBar;

 protected:
  bool eventFilter(QObject* /*Watched*/, QEvent* /*Event*/) override { return false; }
};

constexpr int kSpacing = 12;
constexpr int kIconSize = 16;
const QSize kSmallest(160, 160);
// The sheet in one row of four samples, or in two rows of two.
constexpr int kWideColumns = 4, kNarrowColumns = 2;

QIcon StandardIcon(QStyle::StandardPixmap Which) { return QApplication::style()->standardIcon(Which); }

// A glyph in one colour on a transparent ground, as monochrome icon themes draw them.
QIcon MonochromeIcon() {
  QPixmap pixmap(kIconSize, kIconSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 2));
  painter.drawEllipse(QRectF(2, 2, 9, 9));
  painter.drawLine(QPointF(10, 10), QPointF(14, 14));
  painter.end();
  QIcon icon(pixmap);
  icon.setIsMask(true);
  return icon;
}

// A picture whose pixels are partly transparent: what lies under it shows through.
QIcon TranslucentIcon() {
  QPixmap pixmap(kIconSize, kIconSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  QLinearGradient fade(0, 0, kIconSize, 0);
  fade.setColorAt(0, QColor(0, 120, 215, 255));
  fade.setColorAt(1, QColor(0, 120, 215, 40));
  painter.fillRect(QRect(1, 3, kIconSize - 2, kIconSize - 6), fade);
  painter.end();
  return QIcon(pixmap);
}

// The captions of one copy of the menus: left to right in English, right to left in Hebrew.
struct TCaptions {
  const char *File, *Edit, *View, *New, *Open, *Save, *Reopen, *Recent, *Print, *Exit;
  const char *WordWrap, *Toolbar, *StatusBar, *LineNumbers, *Show, *Zoom, *Small, *Normal, *Large, *Find, *Colours;
  const char *Back, *Reload, *Paste, *Left, *Centre, *Right;
};
const TCaptions kEnglish = {"&File",        "&Edit",         "&View",      "&New",         "&Open…",
                            "&Save",        "&Reopen",       "settings.txt", "&Print a copy\rof every page",
                            "E&xit",        "&Word wrap",    "Show &toolbar", "Status &bar", "Line &numbers", "Show",
                            "Zoom",         "&Small",        "&Normal",    "&Large",       "&Find…",
                            "&Colours…",    "&Back",         "&Reload",    "&Paste",       "Align &left",
                            "Align &centre", "Align &right"};
const TCaptions kHebrew = {"קובץ",   "עריכה",  "תצוגה",     "חדש",      "פתיחה…", "שמירה",   "פתיחה מחדש",
                           "הגדרות.txt", "הדפסת עותק\rשל כל עמוד", "יציאה", "גלישת שורות", "סרגל כלים",
                           "שורת מצב", "מספרי שורות", "הצגה",  "מרחק",     "קטן",      "רגיל",   "גדול",    "חיפוש…",
                           "צבעים…", "אחורה",  "רענון",     "הדבקה",    "יישור לשמאל", "מרכוז", "יישור לימין"};

QString Text(const char* Caption) { return QString::fromUtf8(Caption); }

// An item with an image and a shortcut that is shown, not taken: the keys stay the window's.
QAction* AddAction(QMenu& Menu, const QIcon& Icon, const char* Caption, const QKeySequence& ShortCut = {}) {
  QAction* action = Menu.addAction(Icon, Text(Caption));
  action->setShortcut(ShortCut);
  action->setShortcutContext(Qt::WidgetShortcut);
  return action;
}

QAction* AddToggle(QMenu& Menu, const QIcon& Icon, const char* Caption, bool Checked) {
  QAction* action = AddAction(Menu, Icon, Caption);
  action->setCheckable(true);
  action->setChecked(Checked);
  return action;
}

// Choices of which one holds: each shows a bullet when it is the one.
std::vector<QAction*> AddChoices(QMenu& Menu, std::initializer_list<const char*> Captions, size_t Chosen) {
  auto* group = new QActionGroup(&Menu);
  std::vector<QAction*> choices;
  for (const char* caption : Captions) {
    QAction* choice = AddToggle(Menu, QIcon(), caption, choices.size() == Chosen);
    group->addAction(choice);
    choices.push_back(choice);
  }
  return choices;
}

// Images with shadows, a disabled image, a submenu, a caption of two lines (a
// carriage return breaks a caption), a default item and shortcuts. Returns the item to show selected.
QAction* FillFileMenu(QMenu& Menu, const TCaptions& Words) {
  AddAction(Menu, StandardIcon(QStyle::SP_FileIcon), Words.New, QKeySequence(Qt::CTRL | Qt::Key_N));
  QAction* open = AddAction(Menu, StandardIcon(QStyle::SP_DialogOpenButton), Words.Open, QKeySequence::Open);
  AddAction(Menu, StandardIcon(QStyle::SP_DialogSaveButton), Words.Save, QKeySequence(Qt::CTRL | Qt::Key_S))
      ->setEnabled(false);
  QMenu* reopen = Menu.addMenu(Text(Words.Reopen));
  reopen->addAction(Text(Words.Recent));
  Menu.addSeparator();
  AddAction(Menu, StandardIcon(QStyle::SP_FileDialogInfoView), Words.Print, QKeySequence(Qt::CTRL | Qt::Key_P));
  Menu.addSeparator();
  QAction* exit =
      AddAction(Menu, StandardIcon(QStyle::SP_DialogCloseButton), Words.Exit, QKeySequence(Qt::ALT | Qt::Key_F4));
  Menu.setDefaultAction(exit);
  return open;
}

// The view menu's checked items: one with an image (its check mark framed), one without (a glyph).
struct TViewToggles {
  QAction* WithImage;
  QAction* WithoutImage;
};

// Section titles, toggles on and off, with and without an image, a disabled
// toggle, choices, a monochrome and a translucent image.
TViewToggles FillViewMenu(QMenu& Menu, const TCaptions& Words) {
  Menu.addSection(Text(Words.Show));
  QAction* wrap = AddToggle(Menu, QIcon(), Words.WordWrap, true);
  QAction* toolbar = AddToggle(Menu, StandardIcon(QStyle::SP_FileDialogDetailedView), Words.Toolbar, true);
  AddToggle(Menu, QIcon(), Words.StatusBar, false);
  AddToggle(Menu, QIcon(), Words.LineNumbers, true)->setEnabled(false);
  Menu.addSection(Text(Words.Zoom));
  AddChoices(Menu, {Words.Small, Words.Normal, Words.Large}, 1);
  Menu.addSeparator();
  AddAction(Menu, MonochromeIcon(), Words.Find, QKeySequence::Find);
  AddAction(Menu, TranslucentIcon(), Words.Colours);
  return {toolbar, wrap};
}

// A context menu: images and shortcuts, a default item, a disabled item, choices. Returns the disabled item.
QAction* FillContextMenu(QMenu& Menu, const TCaptions& Words) {
  AddAction(Menu, StandardIcon(QStyle::SP_ArrowBack), Words.Back, QKeySequence::Back);
  QAction* reload = AddAction(Menu, StandardIcon(QStyle::SP_BrowserReload), Words.Reload, QKeySequence(Qt::Key_F5));
  Menu.setDefaultAction(reload);
  QAction* paste = AddAction(Menu, QIcon(), Words.Paste, QKeySequence::Paste);
  paste->setEnabled(false);
  Menu.addSeparator();
  AddChoices(Menu, {Words.Left, Words.Centre, Words.Right}, 0);
  return paste;
}

// A menu bar of three menus, each filled as the sheet's samples are.
void FillBar(QMenuBar& Bar, const TCaptions& Words) {
  FillFileMenu(*Bar.addMenu(Text(Words.File)), Words);
  QMenu* edit = Bar.addMenu(Text(Words.Edit));
  FillContextMenu(*edit, Words);
  FillViewMenu(*Bar.addMenu(Text(Words.View)), Words);
}

// Menu and every menu it opens, painted by Style.
void UseStyle(QMenu& Menu, QStyle* Style) {
  Menu.setStyle(Style);
  for (QAction* action : Menu.actions())
    if (action->menu()) UseStyle(*action->menu(), Style);
}

void UseStyle(QMenuBar& Bar, QStyle* Style) {
  Bar.setStyle(Style);
  for (QAction* action : Bar.actions())
    if (action->menu()) UseStyle(*action->menu(), Style);
}

// A sample menu that lives on the sheet as a plain widget.
TShownMenu* NewSample(QWidget& Sheet, Qt::LayoutDirection Direction) {
  auto* menu = new TShownMenu(&Sheet);
  menu->setWindowFlags(Qt::Widget);
  menu->setLayoutDirection(Direction);
  return menu;
}

// The scale, never above 1, at which Natural fits Area whole.
double ScaleToFit(QSize Natural, QSize Area) {
  if (Natural.isEmpty()) return 1;
  return std::min({1.0, static_cast<double>(Area.width()) / Natural.width(),
                   static_cast<double>(Area.height()) / Natural.height()});
}

// Menu lays its items out again, as after a change of its style.
void Relayout(QWidget& Menu) {
  QEvent change(QEvent::StyleChange);
  QApplication::sendEvent(&Menu, &change);
  Menu.updateGeometry();
  Menu.update();
}

}  // namespace

TSettingsPreview::TSettingsPreview(QWidget* Parent) : QWidget(Parent) {
  style_ = std::make_unique<KelvMenuStyle>(DefaultStyleSettings(), nullptr);
  BuildBars();
  BuildSheet();
  // Whatever room it gets, the sheet is shown whole.
  setMinimumSize(kSmallest);
}

void TSettingsPreview::BuildBars() {
  menu_bar_ = new QMenuBar(this);
  mirrored_bar_ = new TMouseOnlyMenuBar(this);
  mirrored_bar_->setLayoutDirection(Qt::RightToLeft);
  for (QMenuBar* bar : {menu_bar_, mirrored_bar_}) bar->setNativeMenuBar(false);
  FillBar(*menu_bar_, kEnglish);
  FillBar(*mirrored_bar_, kHebrew);
  context_ = new QMenu(this);
  FillContextMenu(*context_, kEnglish);
  mirrored_context_ = new QMenu(this);
  mirrored_context_->setLayoutDirection(Qt::RightToLeft);
  FillContextMenu(*mirrored_context_, kHebrew);
  UseStyle(*menu_bar_, style_.get());
  UseStyle(*mirrored_bar_, style_.get());
  UseStyle(*context_, style_.get());
  UseStyle(*mirrored_context_, style_.get());
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(kSpacing);
  layout->addWidget(menu_bar_);
  layout->addWidget(mirrored_bar_);
  layout->addStretch(1);
}

void TSettingsPreview::BuildSheet() {
  sheet_ = std::make_unique<QWidget>();
  sheet_->setAttribute(Qt::WA_DontShowOnScreen);
  auto* file = NewSample(*sheet_, Qt::LeftToRight);
  file->ShowSelected(FillFileMenu(*file, kEnglish));
  auto* view = NewSample(*sheet_, Qt::LeftToRight);
  view->ShowSelected(FillViewMenu(*view, kEnglish).WithImage);
  auto* context = NewSample(*sheet_, Qt::LeftToRight);
  context->ShowSelected(FillContextMenu(*context, kEnglish));
  auto* mirrored = NewSample(*sheet_, Qt::RightToLeft);
  mirrored->ShowSelected(FillViewMenu(*mirrored, kHebrew).WithoutImage);
  samples_ = {file, view, context, mirrored};
  for (QWidget* sample : samples_) sample->setStyle(style_.get());
  for (QAction* action : file->actions())
    if (action->menu()) action->menu()->setStyle(style_.get());
  auto* grid = new QGridLayout(sheet_.get());
  grid->setSpacing(kSpacing);
  grid->setContentsMargins(0, 0, 0, 0);
  drop_down_ = file;
  Arrange(kWideColumns);
}

// The menus go before the style they are painted with.
TSettingsPreview::~TSettingsPreview() {
  sheet_.reset();
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

void TSettingsPreview::Arrange(int Columns) {
  auto* grid = static_cast<QGridLayout*>(sheet_->layout());
  for (QWidget* sample : samples_) grid->removeWidget(sample);
  for (size_t i = 0; i < samples_.size(); ++i) {
    const int at = static_cast<int>(i);
    grid->addWidget(samples_[i], at / Columns, at % Columns, Qt::AlignTop | Qt::AlignLeft);
    samples_[i]->show();
  }
  grid->activate();
  sheet_->resize(sheet_->sizeHint());  // whole: adjustSize would keep a window within the screen
  columns_ = Columns;
  sheet_picture_.reset();
}

// Below the bars, the whole rest of the preview.
QRect TSettingsPreview::SheetArea() const {
  const int top = mirrored_bar_->geometry().bottom() + 1 + kSpacing;
  return QRect(0, top, width(), std::max(0, height() - top));
}

// One row or two, whichever shows the sheet larger in the area it has.
void TSettingsPreview::ArrangeToFit() {
  const QSize area = SheetArea().size();
  const int current = columns_;
  const double here = ScaleToFit(sheet_->size(), area);
  Arrange(current == kWideColumns ? kNarrowColumns : kWideColumns);
  if (ScaleToFit(sheet_->size(), area) <= here) Arrange(current);
}

QRect TSettingsPreview::SheetPlace() const {
  const QRect area = SheetArea();
  const double scale = ScaleToFit(sheet_->size(), area.size());
  const QSize shown(static_cast<int>(sheet_->width() * scale), static_cast<int>(sheet_->height() * scale));
  return QRect(area.topLeft(), shown);
}

// The bars above the sheet in two rows, at full size.
QSize TSettingsPreview::sizeHint() const {
  const QSize bars(std::max(menu_bar_->sizeHint().width(), mirrored_bar_->sizeHint().width()),
                   menu_bar_->sizeHint().height() + mirrored_bar_->sizeHint().height() + 2 * kSpacing);
  const int columns = columns_;
  auto* self = const_cast<TSettingsPreview*>(this);
  self->Arrange(kNarrowColumns);
  const QSize sheet = sheet_->size();
  self->Arrange(columns);
  const QMargins margins = contentsMargins() + layout()->contentsMargins();
  return QSize(std::max(bars.width(), sheet.width()) + margins.left() + margins.right(),
               bars.height() + sheet.height() + margins.top() + margins.bottom());
}

void TSettingsPreview::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  ArrangeToFit();
}

void TSettingsPreview::paintEvent(QPaintEvent* /*Event*/) {
  if (!sheet_picture_) {
    const qreal ratio = devicePixelRatioF();
    sheet_picture_ = std::make_unique<QImage>(sheet_->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    sheet_picture_->setDevicePixelRatio(ratio);
    sheet_picture_->fill(Qt::transparent);
    sheet_->render(sheet_picture_.get(), QPoint(), QRegion(), QWidget::DrawChildren);
  }
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(SheetPlace(), *sheet_picture_);
}

// A right click opens the context menu, right to left over the right-to-left bar.
void TSettingsPreview::contextMenuEvent(QContextMenuEvent* Event) {
  QMenu* menu = mirrored_bar_->geometry().contains(Event->pos()) ? mirrored_context_ : context_;
  menu->popup(Event->globalPos());
}

// The painter goes to the style as its saved text, read back as the style
// reads the file, so that the preview shows what a program will show.
void TSettingsPreview::Show(const TKelvMenu& Painter) {
  TOwned<TComponent> copy(CreateComponentFromText(WriteComponentText(const_cast<TKelvMenu*>(&Painter)), nullptr));
  style_->UseSettings(StyleSettingsOf(TOwned<TKelvMenu>(static_cast<TKelvMenu*>(copy.release()))));
  // A font may change the menus' sizes.
  for (QWidget* menu : findChildren<QWidget*>()) Relayout(*menu);
  for (QWidget* sample : samples_) {
    Relayout(*sample);
    sample->adjustSize();
  }
  Arrange(columns_);
  ArrangeToFit();
  update();
}
