/*
 * A row with a box of programs and buttons to add or remove one, which decides whose settings are
 * edited but leaves the editing to the edit_ callback. Picking, adding and removing follow one
 * path: edit_ is asked to switch, shown_ changes only if it agrees, and Show then rebuilds the box
 * from shown_. A refused switch thus puts the box back on what is still being edited. The first
 * entry stands for the common settings, which the code passes around as an empty name.
 */
#include "settings/ProgramChoice.h"

#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>

#include "qtstyle/ProgramSettings.h"
#include "settings/RunningQtPrograms.h"

namespace {

const QString kEveryProgram = QStringLiteral("Every program");

QStringList Listed(const std::vector<std::string>& Names) {
  QStringList listed;
  for (const std::string& name : Names) listed << QString::fromStdString(name);
  return listed;
}

}  // namespace

TProgramChoice::TProgramChoice(std::string SettingsPath, TEdit Edit, QWidget* Parent)
    : QWidget(Parent), settings_path_(std::move(SettingsPath)), edit_(std::move(Edit)) {
  programs_ = new QComboBox;
  programs_->setObjectName("Program");
  programs_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  // Access keys the window and its preview's bars leave free.
  auto* label = new QLabel(QStringLiteral("Settings for:"));
  label->setBuddy(programs_);
  auto* add = new QPushButton(QStringLiteral("Add a &program…"));
  add->setObjectName("AddProgram");
  remove_ = new QPushButton(QStringLiteral("&Use the common settings"));
  remove_->setObjectName("RemoveProgram");
  remove_->setToolTip(
      QStringLiteral("Removes the program's own settings: it is painted with those of every program again"));
  // activated is sent for a person's choice only, so the index that Show sets does not lead back
  // into Picked.
  connect(programs_, qOverload<int>(&QComboBox::activated), this, [this] { Picked(); });
  connect(add, &QPushButton::clicked, this, [this] { AddChosen(); });
  connect(remove_, &QPushButton::clicked, this, [this] { RemoveChosen(); });
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(label);
  layout->addWidget(programs_);
  layout->addWidget(add);
  layout->addWidget(remove_);
  layout->addStretch(1);
  Show("");
}

void TProgramChoice::Show(const std::string& Name) {
  // Clearing and refilling moves the current index several times; the blocker keeps those changes
  // from anyone listening to the box.
  const QSignalBlocker quiet(programs_);
  programs_->clear();
  programs_->addItem(kEveryProgram);
  programs_->addItems(Listed(ProgramsWithOwnSettings(settings_path_)));
  const int chosen = Name.empty() ? 0 : programs_->findText(QString::fromStdString(Name), Qt::MatchExactly);
  if (chosen < 0) programs_->addItem(QString::fromStdString(Name));  // its settings are not saved yet
  // With two programs listed the box has three entries; an unlisted name becomes the fourth and is
  // chosen at index 3.
  programs_->setCurrentIndex(chosen < 0 ? programs_->count() - 1 : chosen);
  remove_->setEnabled(!Name.empty());
}

std::string TProgramChoice::Chosen() const {
  // Index 0 is the common entry, and -1, when nothing is chosen, counts as the same.
  return programs_->currentIndex() <= 0 ? std::string() : programs_->currentText().toStdString();
}

// Another entry is picked: the window edits it, or stays with what it edits.
void TProgramChoice::Picked() {
  const std::string name = Chosen();
  if (edit_(name)) shown_ = name;
  Show(shown_);
}

void TProgramChoice::AddChosen() {
  bool given = false;
  const QString name = QInputDialog::getItem(this, QStringLiteral("Add a program"),
                                             QStringLiteral("The program's name (a running Qt program's, or any):"),
                                             Listed(RunningQtPrograms()), 0, true, &given);
  // A cancelled dialog stops at given, so it neither adds a program nor warns.
  if (given && !Add(name.trimmed().toStdString()))
    QMessageBox::warning(this, QStringLiteral("Add a program"),
                         QStringLiteral("\"%1\" cannot be a program's name here: it is empty, starts with a dot or "
                                        "holds a slash.")
                             .arg(name));
}

// True means the name is acceptable, even when edit_ declined to switch to it.
bool TProgramChoice::Add(const std::string& Name) {
  if (!IsProgramSettingsName(Name)) return false;
  if (edit_(Name)) shown_ = Name;
  Show(shown_);
  return true;
}

void TProgramChoice::RemoveChosen() {
  const QString name = QString::fromStdString(Chosen());
  if (QMessageBox::question(this, QStringLiteral("Remove a program's settings"),
                            QStringLiteral("Remove the settings of %1? It is painted with the settings of every "
                                           "program again.")
                                .arg(name)) == QMessageBox::Yes)
    Remove();
}

void TProgramChoice::Remove() {
  // The name is read before Show rebuilds the box. With the common settings chosen there is
  // nothing to remove, and the settings file itself is not touched.
  const std::string name = Chosen();
  if (name.empty()) return;
  QFile::remove(QString::fromStdString(ProgramSettingsPath(settings_path_, name)));
  if (edit_("")) shown_.clear();
  Show(shown_);
}
