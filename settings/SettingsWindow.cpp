/*
 * Ties one settings document to the panel that edits it, the preview that paints it and the
 * buttons that load and store it. An edit in the controls or the shadow box ends in Changed, which
 * repaints the preview and sets title, file name and buttons from what the document reports. When
 * the painter itself is exchanged, by reading a file, the defaults or a picked theme, Replaced
 * runs instead: it gives the controls the new painter and then calls Changed. ConfirmDiscard
 * guards choosing a file, switching program and closing; Open, Revert and Defaults do not ask, so
 * a caller that must not lose edits asks first.
 */
#include "settings/SettingsWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <iostream>

#include "qtstyle/ProgramSettings.h"
#include "qtstyle/StyleOptions.h"
#include "settings/ProgramChoice.h"
#include "settings/SettingsControls.h"
#include "settings/SettingsPreview.h"
#include "settings/ThemeGallery.h"

namespace {

// The file as a person reads its name: below the home folder with a "~".
QString ReadablePath(const std::string& Path) {
  // Made absolute and cleaned of ".." first, because the test for the home folder below compares
  // plain text.
  const QString path = QDir::cleanPath(QFileInfo(QString::fromStdString(Path)).absoluteFilePath());
  const QString home = QDir::homePath();
  // The added '/' keeps a neighbour apart: with home "/home/me", "/home/me/menu.txt" becomes
  // "~/menu.txt", but "/home/me2/menu.txt" stays whole. A home of "/" is left out, as every
  // absolute path lies below it.
  if (home != QStringLiteral("/") && path.startsWith(home + '/')) return QStringLiteral("~") + path.mid(home.size());
  return path;
}

// Beside the panel, for its scroll bar when the window is low.
constexpr int kScrollBarRoom = 24;

const QString kFileKinds = QStringLiteral("Settings (*.txt);;All files (*)");

// The first of Places where a window of Size lies whole on Screen, else the last.
QPoint FirstThatFits(const std::vector<QPoint>& Places, QSize Size, const QRect& Screen) {
  // The order of Places is the order of preference. The list must not be empty, since the last
  // place is returned unchecked when none fits.
  for (const QPoint& place : Places)
    if (Screen.contains(QRect(place, Size))) return place;
  return Places.back();
}

}  // namespace

// The widget pointers have no initial value, so nothing may read one before it is set here. That
// is why Replaced, which uses the controls, the preview, the shadow box, the label and two
// buttons, is called only near the end.
TSettingsWindow::TSettingsWindow(const std::string& Path, QWidget* Parent)
    : QWidget(Parent), main_path_(Path), document_(Path) {
  // Qt shows the "[*]" as a mark while setWindowModified is on, which Changed sees to, and hides
  // it otherwise.
  setWindowTitle(QStringLiteral("Menu settings[*]"));
  std::string error;
  // Read before the controls are made, as they start from the document's painter. A failure is
  // only remembered here and told at the end.
  const bool read = document_.Revert(error);
  controls_ = new TSettingsControls(document_.Painter(), [this] { Changed(); });
  preview_ = new TSettingsPreview;

  auto* scroll = new QScrollArea;
  scroll->setWidget(controls_);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);

  // The style's own setting, beside the painter's controls: the compositor draws it, not the preview.
  menu_shadow_ = new QCheckBox(QStringLiteral("Menus cast a s&hadow"));
  menu_shadow_->setObjectName("MenuShadow");
  // toggled also fires when code sets the box, not just a person, so Replaced blocks the box's
  // signals while it loads a value.
  connect(menu_shadow_, &QCheckBox::toggled, this, [this](bool On) {
    document_.SetMenuShadow(On);
    Changed();
  });

  state_ = new QLabel;
  state_->setObjectName("State");
  state_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* open = new QPushButton(QStringLiteral("&Open…"));
  auto* saveAs = new QPushButton(QStringLiteral("Save &As…"));
  auto* defaults = new QPushButton(QStringLiteral("&Defaults"));
  revert_ = new QPushButton(QStringLiteral("&Revert"));
  save_ = new QPushButton(QStringLiteral("&Save"));
  open->setObjectName("Open");
  saveAs->setObjectName("SaveAs");
  defaults->setObjectName("Defaults");
  revert_->setObjectName("Revert");
  save_->setObjectName("Save");
  save_->setToolTip(QKeySequence(QKeySequence::Save).toString(QKeySequence::NativeText));
  connect(open, &QPushButton::clicked, this, [this] { OpenChosen(); });
  connect(saveAs, &QPushButton::clicked, this, [this] { SaveAsChosen(); });
  connect(defaults, &QPushButton::clicked, this, [this] { Defaults(); });
  connect(revert_, &QPushButton::clicked, this, [this] { Revert(); });
  connect(save_, &QPushButton::clicked, this, [this] { Save(); });
  // The shortcut does not go through the Save button and so is not stopped when that is disabled;
  // it has to test for changes itself.
  AddShortcut(QKeySequence::Save, [this] {
    if (document_.Modified()) Save();
  });
  AddShortcut(QKeySequence::Open, [this] { OpenChosen(); });
  AddShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [this] { SaveAsChosen(); });
  // Both go through close() and so through closeEvent, which asks about unsaved changes.
  for (const QKeySequence& quit : {QKeySequence(Qt::CTRL | Qt::Key_Q), QKeySequence(Qt::CTRL | Qt::Key_W)})
    AddShortcut(quit, [this] { close(); });
  controls_->SetDialogPlacement([this](QSize Size) { return BesidePreview(Size); });

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(state_, 1);
  for (QPushButton* button : {open, saveAs, defaults, revert_, save_}) buttons->addWidget(button);
  // The panel keeps its width as the window grows; a person may move the boundary.
  gallery_ = new TThemeGallery(
      TThemeStore(), [this] { return document_.Text(); },
      [this](TStyleSettings Theme) {
        // Only the theme's painter is passed on. Replaced, not Changed, must follow, because the
        // controls still show the painter before it.
        document_.Use(std::move(Theme.Painter));
        Replaced();
      });
  auto* pages = new QTabWidget;
  pages->addTab(scroll, QStringLiteral("Settin&gs"));
  pages->addTab(gallery_, QStringLiteral("T&hemes"));
  auto* panes = new QSplitter;
  panes->addWidget(pages);
  panes->addWidget(preview_);
  panes->setStretchFactor(1, 1);
  panes->setChildrenCollapsible(false);
  panes->setSizes({controls_->sizeHint().width() + kScrollBarRoom, preview_->sizeHint().width()});
  programs_ = new TProgramChoice(main_path_, [this](const std::string& Name) { return EditProgram(Name); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(programs_);
  layout->addWidget(panes, 1);
  layout->addWidget(menu_shadow_);
  layout->addLayout(buttons);

  Replaced();
  // Told on standard error, as the style tells it, and once the window is up, beside the defaults it shows.
  if (!read) TellUnread(error, Qt::QueuedConnection);
}

void TSettingsWindow::AddShortcut(const QKeySequence& Keys, std::function<void()> Action) {
  auto* shortcut = new QShortcut(Keys, this);
  connect(shortcut, &QShortcut::activated, this, std::move(Action));
}

// Told on standard error, as the style tells it, and in the window, beside the settings it shows.
void TSettingsWindow::TellUnread(const std::string& Error, Qt::ConnectionType When) {
  // Tells two outcomes of a failed Revert apart: a document that counts as modified was read with
  // some lines left out, an unmodified one holds the defaults. So this must run after Revert and
  // before any edit.
  const bool repaired = document_.Modified();
  std::cerr << "kelvmenu-settings: " << document_.Path() << ": " << Error
            << (repaired ? "; these lines are left out\n" : "; the defaults are shown\n");
  const std::string told =
      repaired ? "These lines cannot be read and are left out:\n" + Error +
                     "\n\nEverything else is shown as the file has it; Save writes the file without them."
               : Error + "\n\nThe defaults are shown; the file stays as it is unless you save.";
  // told is captured by value because a queued call runs after this function has returned. With
  // Qt::DirectConnection the box opens at once and the caller waits until it is closed.
  QMetaObject::invokeMethod(
      this, [this, told] { Tell(QStringLiteral("The settings file cannot be read"), told); }, When);
}

// ConfirmDiscard only asks and throws nothing away, so after Discard and then a cancelled file
// dialog the edits are still there.
void TSettingsWindow::OpenChosen() {
  if (!ConfirmDiscard()) return;
  const QString chosen = QFileDialog::getOpenFileName(this, QStringLiteral("Open settings"),
                                                      QString::fromStdString(document_.Path()), kFileKinds);
  if (!chosen.isEmpty()) Open(chosen.toStdString());
}

// The path is set first, as Revert reads from the document's path. Replaced runs after a failure
// too, so that the window already shows what the message then describes.
void TSettingsWindow::Open(const std::string& Path) {
  document_.SetPath(Path);
  std::string error;
  const bool read = document_.Revert(error);
  Replaced();
  if (!read) TellUnread(error, Qt::DirectConnection);
}

bool TSettingsWindow::EditProgram(const std::string& Name) {
  // An empty path for a named program means there is nothing to edit; it is refused below before
  // any question is asked.
  const std::string path = Name.empty() ? main_path_ : ProgramSettingsPath(main_path_, Name);
  if (path.empty() || !ConfirmDiscard()) return false;
  // Has to be found out before Save, which would create the file.
  const bool starting = !QFileInfo::exists(QString::fromStdString(path));
  // The options path stays that of the main settings, whichever program is edited; Replaced
  // compares it to decide whether the shadow box can be used.
  document_.SetPath(path, StyleOptionsPath(main_path_));
  // Save writes the settings now shown to the new path. Replaced follows because the options path
  // may have changed, and Changed alone does not update the shadow box.
  if (starting && !Name.empty()) {
    Save();
    Replaced();
  } else {
    Revert();
  }
  programs_->Show(Name);
  return true;
}

void TSettingsWindow::SaveAsChosen() {
  const QString chosen = QFileDialog::getSaveFileName(this, QStringLiteral("Save settings as"),
                                                      QString::fromStdString(document_.Path()), kFileKinds);
  if (!chosen.isEmpty()) SaveAs(chosen.toStdString());
}

void TSettingsWindow::SaveAs(const std::string& Path) {
  // Both paths are kept, to be put back together if saving fails.
  const std::string previous = document_.Path(), previousOptions = document_.OptionsPath();
  document_.SetPath(Path);
  std::string error;
  if (!document_.Save(error)) {
    // Told before the old path is put back, because Tell names the document's current path, which
    // must be the file that failed.
    Tell(QStringLiteral("The settings could not be saved"), error + "\n\nThe file is as it was.");
    document_.SetPath(previous, previousOptions);
  }
  Changed();
}

// Right of the window, else left of it, else over the controls, so that the preview shows the colour.
QPoint TSettingsWindow::BesidePreview(QSize Size) const {
  const QRect window = frameGeometry();
  const QScreen* screen = this->screen();
  // Without a screen the window's own area stands in; neither place beside the window lies within
  // it, so the one over the controls is taken.
  const QRect available = screen ? screen->availableGeometry() : window;
  const QPoint controls = controls_->mapToGlobal(QPoint(0, 0));
  // For example, with a screen 1200 wide, a window from x 100 and 800 wide, and a dialog 400 wide:
  // the right place starts at 900 and would end at 1300, the left one starts at -300, so neither
  // fits. With the preview at x 500 the dialog then goes to x 100 and ends where the preview
  // begins.
  return FirstThatFits({QPoint(window.right() + 1, window.top()), QPoint(window.left() - Size.width(), window.top()),
                        QPoint(std::max(available.left(), preview_->mapToGlobal(QPoint(0, 0)).x() - Size.width()),
                               controls.y())},
                       Size, available);
}

// Room for the whole panel and the preview at full size, within the screen.
QSize TSettingsWindow::sizeHint() const {
  constexpr int kRoom = 48;  // margins, spacing and the panel's frame and scroll bar
  const QSize controls = controls_->sizeHint(), preview = preview_->sizeHint();
  // Widths add up, while the taller of the two sets the height: controls of 400 by 700, a preview
  // of 600 by 500 and a button 30 high give 1048 by 778.
  QSize wanted(controls.width() + preview.width() + kRoom,
               std::max(controls.height(), preview.height()) + save_->sizeHint().height() + kRoom);
  if (const QScreen* screen = this->screen()) wanted = wanted.boundedTo(screen->availableGeometry().size());
  return wanted;
}

void TSettingsWindow::Save() {
  std::string error;
  if (!document_.Save(error))
    Tell(QStringLiteral("The settings could not be saved"), error + "\n\nThe file is as it was.");
  // Runs after a failure too, so that the buttons and the title follow the state the document
  // reports.
  Changed();
}

void TSettingsWindow::Revert() {
  std::string error;
  const bool read = document_.Revert(error);
  Replaced();
  if (!read) TellUnread(error, Qt::DirectConnection);
}

void TSettingsWindow::Defaults() {
  document_.Defaults();
  Replaced();
}

void TSettingsWindow::Replaced() {
  controls_->Show(document_.Painter());
  // Without this, setChecked would emit toggled, whose handler writes the value back into the
  // document as if a person had changed it. It holds until the function returns.
  const QSignalBlocker quiet(menu_shadow_);
  menu_shadow_->setChecked(document_.MenuShadow());
  // A program's own settings have the shadow of every program's.
  const bool ownShadow = document_.OptionsPath() == StyleOptionsPath(document_.Path());
  menu_shadow_->setEnabled(ownShadow);
  menu_shadow_->setToolTip(ownShadow ? QString() : QStringLiteral("The same for every program"));
  Changed();
}

void TSettingsWindow::Changed() {
  preview_->Show(document_.Painter());
  const bool modified = document_.Modified();
  save_->setEnabled(modified);
  revert_->setEnabled(modified);
  state_->setText(ReadablePath(document_.Path()) + (modified ? QStringLiteral(" (changed)") : QString()));
  setWindowModified(modified);
}

void TSettingsWindow::Tell(const QString& Title, const std::string& Error) {
  QMessageBox::warning(this, Title, ReadablePath(document_.Path()) + ":\n" + QString::fromStdString(Error));
}

// True when the caller may go on, false when it must leave everything as it is.
bool TSettingsWindow::ConfirmDiscard() {
  if (!document_.Modified()) return true;
  QMessageBox ask(QMessageBox::Question, QStringLiteral("Unsaved changes"),
                  QStringLiteral("Save the changed settings first?"),
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
  // Each answer by its access key, as every other button here.
  ask.button(QMessageBox::Save)->setText(QStringLiteral("&Save"));
  ask.button(QMessageBox::Discard)->setText(QStringLiteral("&Discard"));
  ask.button(QMessageBox::Cancel)->setText(QStringLiteral("&Cancel"));
  const auto answer = static_cast<QMessageBox::StandardButton>(ask.exec());
  if (answer == QMessageBox::Save) {
    Save();
    // Save reports a failure itself but returns nothing, so the document is asked: still modified
    // means the edits are not stored, and the caller must stop.
    return !document_.Modified();
  }
  // Cancel, or closing the box without an answer, gives false.
  return answer == QMessageBox::Discard;
}

void TSettingsWindow::closeEvent(QCloseEvent* Event) {
  if (ConfirmDiscard()) Event->accept();
  else Event->ignore();
}
