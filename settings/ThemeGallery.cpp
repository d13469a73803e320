/*
 * Shows a store's themes as a list of small pictures and lets a person pick, save, rename, delete,
 * export and import them. The Ask methods put the question and pass the answer to the method that
 * does the work; that one returns false with a reason in Error, which Tell shows. After a change
 * to the store, Refresh reads it again and rebuilds the list, so that row and index in themes_
 * agree, which Selected relies on. The settings being edited stay outside: current_ gives their
 * text, and picked_ receives a loaded theme.
 */
#include "settings/ThemeGallery.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "vcl/QtBridge.h"

namespace {

const QSize kPictureSize(72, 48);
const QString kThemeFiles = QStringLiteral("Themes (*.txt);;All files (*)");

// A theme's picture: its menu bar on top, its image column and menu below, a
// selected row across them, and a line of text on the menu and on the selection.
QIcon ThemePicture(const TKelvMenu& Painter) {
  // A new pixmap holds no defined pixels, so the first three fills have to cover it completely
  // between them: the bar, the column below it and the rest.
  QPixmap picture(kPictureSize);
  QPainter painter(&picture);
  const int w = kPictureSize.width(), h = kPictureSize.height();
  // Whole-number division: 72 by 48 gives a bar of 9, a column of 18 and a row of 9.
  const int bar = h / 5, column = w / 4, row = h / 5;
  painter.fillRect(0, 0, w, bar, ToQColor(Painter.MenuBarColor()));
  painter.fillRect(0, bar, column, h - bar, ToQColor(Painter.ImageBackColor()));
  painter.fillRect(column, bar, w - column, h - bar, ToQColor(Painter.BackColor()));
  // Comes to x 1, y 20, 69 wide and 9 high. drawRect with this pen reaches one pixel further right
  // and down, so the border ends at x 70 and leaves the outermost column to the frame.
  const QRect selected(1, bar + row + 2, w - 3, row);
  painter.fillRect(selected, ToQColor(Painter.SelectedBackColor()));
  painter.setPen(ToQColor(Painter.SelectedBorderColor()));
  painter.drawRect(selected);
  painter.fillRect(column + 4, selected.center().y(), w / 3, 2, ToQColor(Painter.SelectedTextColor()));
  // The two lines on the menu lie at y 38 and 43, below the selected row, whose border ends at y
  // 29.
  painter.fillRect(column + 4, bar + 3 * row + 2, w / 2, 2, ToQColor(Painter.TextColor()));
  painter.fillRect(column + 4, bar + 4 * row - 2, w / 3, 2, ToQColor(Painter.DisableTextColor()));
  painter.setPen(Qt::darkGray);
  // Drawn last, as the fills would cover it. One less in width and height puts the line on the
  // last pixels, 71 and 47.
  painter.drawRect(0, 0, w - 1, h - 1);
  return QIcon(picture);
}

}  // namespace

TThemeGallery::TThemeGallery(TThemeStore Store, TCurrent Current, TPicked Picked, QWidget* Parent)
    : QWidget(Parent), store_(std::move(Store)), current_(std::move(Current)), picked_(std::move(Picked)) {
  list_ = new QListWidget;
  list_->setObjectName("Themes");
  list_->setViewMode(QListView::IconMode);
  list_->setIconSize(kPictureSize);
  list_->setResizeMode(QListView::Adjust);
  list_->setMovement(QListView::Static);
  list_->setSpacing(6);
  list_->setWordWrap(true);
  // A click applies the theme, even one already selected, while moving through the list by
  // keyboard only selects, which the next connection handles.
  QObject::connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* Item) {
    std::string error;
    if (!Pick(Item->text().toStdString(), error)) Tell(error);
  });
  QObject::connect(list_, &QListWidget::currentRowChanged, this, [this] { SelectionChanged(); });

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Button(QStringLiteral("Save as the&me…"), "SaveTheme", [this] { AskSave(); }));
  // These three are kept in members because SelectionChanged turns them on and off; saving and
  // importing need no selected theme.
  rename_ = Button(QStringLiteral("Re&name…"), "RenameTheme", [this] { AskRename(); });
  remove_ = Button(QStringLiteral("De&lete"), "DeleteTheme", [this] { AskRemove(); });
  export_ = Button(QStringLiteral("E&xport…"), "ExportTheme", [this] { AskExport(); });
  for (QPushButton* button : {rename_, remove_, export_}) buttons->addWidget(button);
  buttons->addWidget(Button(QStringLiteral("&Import…"), "ImportTheme", [this] { AskImport(); }));
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);
  // Must come after the buttons are made, since it ends in SelectionChanged, which uses them.
  Refresh();
}

// The button is made without a parent; the layout it is added to gives it one.
QPushButton* TThemeGallery::Button(const QString& Text, const char* Name, std::function<void()> Clicked) {
  auto* button = new QPushButton(Text);
  button->setObjectName(Name);
  QObject::connect(button, &QPushButton::clicked, this, std::move(Clicked));
  return button;
}

void TThemeGallery::Refresh() {
  themes_ = store_.Themes();
  list_->clear();
  for (const TTheme& theme : themes_) {
    TStyleSettings settings;
    std::string error;
    // Passing list_ appends the item and makes the list its owner. One item for each theme, in
    // order, even for one that does not load, keeps the rows in step with themes_.
    auto* item = new QListWidgetItem(QString::fromStdString(theme.Name), list_);
    if (TThemeStore::Load(theme, settings, error)) item->setIcon(ThemePicture(*settings.Painter));
    else item->setToolTip(QString::fromStdString(error));  // listed, and told when picked
    if (theme.Own) item->setToolTip(QStringLiteral("Your own theme"));
  }
  // Called directly, so that the buttons fit the rebuilt list without relying on the signals that
  // clearing and filling it may send.
  SelectionChanged();
}

TTheme TThemeGallery::Selected() const {
  const int row = list_->currentRow();
  // currentRow is -1 when nothing is current; that gives an empty theme. The result is a copy, so
  // it outlasts a Refresh that replaces themes_.
  return row >= 0 && row < static_cast<int>(themes_.size()) ? themes_[static_cast<size_t>(row)] : TTheme{};
}

void TThemeGallery::SelectionChanged() {
  const TTheme theme = Selected();
  // Only a person's own themes can be renamed or deleted, but any selected theme can be exported.
  rename_->setEnabled(theme.Own);
  remove_->setEnabled(theme.Own);
  export_->setEnabled(!theme.Name.empty());
}

bool TThemeGallery::Pick(const std::string& Name, std::string& Error) {
  TTheme theme;
  TStyleSettings settings;
  if (!store_.Find(Name, theme)) {
    Error = "there is no theme named " + Name;
    return false;
  }
  // The theme is loaded completely before picked_ is called, so one that cannot be read leaves the
  // settings being edited untouched.
  if (!TThemeStore::Load(theme, settings, Error)) return false;
  picked_(std::move(settings));
  return true;
}

bool TThemeGallery::SaveCurrent(const std::string& Name, std::string& Error) {
  // current_ is called at this moment, so the theme gets the settings as they are now, unsaved
  // edits included.
  if (!store_.Save(Name, current_(), Error)) return false;
  Refresh();
  return true;
}

bool TThemeGallery::Rename(const std::string& Name, const std::string& NewName, std::string& Error) {
  if (!store_.Rename(Name, NewName, Error)) return false;
  Refresh();
  return true;
}

bool TThemeGallery::Remove(const std::string& Name, std::string& Error) {
  if (!store_.Remove(Name, Error)) return false;
  Refresh();
  return true;
}

bool TThemeGallery::Export(const std::string& Name, const std::string& Path, std::string& Error) {
  TTheme theme;
  if (!store_.Find(Name, theme)) {
    Error = "there is no theme named " + Name;
    return false;
  }
  // No Refresh here, unlike in the methods around it: exporting leaves the list as it is.
  return TThemeStore::Export(theme, Path, Error);
}

bool TThemeGallery::Import(const std::string& Path, std::string& Error) {
  std::string name;
  if (!store_.Import(Path, name, Error)) return false;
  Refresh();
  return true;
}

void TThemeGallery::Tell(const std::string& Error) {
  QMessageBox::warning(this, QStringLiteral("Themes"), QString::fromStdString(Error));
}

void TThemeGallery::AskSave() {
  bool given = false;
  const QString name = QInputDialog::getText(this, QStringLiteral("Save as theme"), QStringLiteral("Name of the theme:"),
                                             QLineEdit::Normal, QString(), &given);
  std::string error;
  // given is false when the dialog is cancelled. An empty name confirmed with OK still goes to the
  // store, whose refusal, if any, is told.
  if (given && !SaveCurrent(name.toStdString(), error)) Tell(error);
}

void TThemeGallery::AskRename() {
  const TTheme theme = Selected();
  bool given = false;
  const QString name = QInputDialog::getText(this, QStringLiteral("Rename theme"), QStringLiteral("New name:"),
                                             QLineEdit::Normal, QString::fromStdString(theme.Name), &given);
  std::string error;
  if (given && !Rename(theme.Name, name.toStdString(), error)) Tell(error);
}

void TThemeGallery::AskRemove() {
  const TTheme theme = Selected();
  const QString question = QStringLiteral("Delete your theme “%1”?").arg(QString::fromStdString(theme.Name));
  std::string error;
  // The order counts: Remove runs only after a Yes, and Tell only when Remove has failed.
  if (QMessageBox::question(this, QStringLiteral("Delete theme"), question) == QMessageBox::Yes &&
      !Remove(theme.Name, error))
    Tell(error);
}

void TThemeGallery::AskExport() {
  const TTheme theme = Selected();
  // Suggests the theme's name as file name, "Dark" giving "Dark.txt". An empty path means the
  // dialog was cancelled, and nothing is written or told.
  const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Export theme"),
                                                    QString::fromStdString(theme.Name) + QStringLiteral(".txt"),
                                                    kThemeFiles);
  std::string error;
  if (!path.isEmpty() && !Export(theme.Name, path.toStdString(), error)) Tell(error);
}

void TThemeGallery::AskImport() {
  const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Import theme"), QString(), kThemeFiles);
  std::string error;
  if (!path.isEmpty() && !Import(path.toStdString(), error)) Tell(error);
}
