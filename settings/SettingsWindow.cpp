#include "settings/SettingsWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <iostream>

#include "settings/SettingsControls.h"
#include "settings/SettingsPreview.h"

TSettingsWindow::TSettingsWindow(const std::string& Path, QWidget* Parent) : QWidget(Parent), document_(Path) {
  setWindowTitle(QStringLiteral("Menu settings[*]"));
  std::string error;
  const bool read = document_.Revert(error);
  controls_ = new TSettingsControls(document_.Painter(), [this] { Changed(); });
  preview_ = new TSettingsPreview;

  auto* scroll = new QScrollArea;
  scroll->setWidget(controls_);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setMinimumWidth(controls_->sizeHint().width() + 24);

  // The style's own setting, beside the painter's controls: the compositor draws it, not the preview.
  menu_shadow_ = new QCheckBox(QStringLiteral("Menus cast a s&hadow"));
  menu_shadow_->setObjectName("MenuShadow");
  connect(menu_shadow_, &QCheckBox::toggled, this, [this](bool On) {
    document_.SetMenuShadow(On);
    Changed();
  });

  state_ = new QLabel;
  auto* defaults = new QPushButton(QStringLiteral("&Defaults"));
  revert_ = new QPushButton(QStringLiteral("&Revert"));
  save_ = new QPushButton(QStringLiteral("&Save"));
  defaults->setObjectName("Defaults");
  revert_->setObjectName("Revert");
  save_->setObjectName("Save");
  connect(defaults, &QPushButton::clicked, this, [this] { Defaults(); });
  connect(revert_, &QPushButton::clicked, this, [this] { Revert(); });
  connect(save_, &QPushButton::clicked, this, [this] { Save(); });

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(state_, 1);
  for (QPushButton* button : {defaults, revert_, save_}) buttons->addWidget(button);
  auto* panes = new QHBoxLayout;
  panes->addWidget(scroll);
  panes->addWidget(preview_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(panes, 1);
  layout->addWidget(menu_shadow_);
  layout->addLayout(buttons);

  Replaced();
  // Told on standard error, as the style tells it, and once the window is up, beside the defaults it shows.
  if (!read) std::cerr << "kelvmenu-settings: " << Path << ": " << error << "; the defaults are shown\n";
  if (!read)
    QMetaObject::invokeMethod(
        this,
        [this, error] {
          Tell(QStringLiteral("The settings file cannot be read"),
               error + "\n\nThe defaults are shown; the file stays as it is unless you save.");
        },
        Qt::QueuedConnection);
}

void TSettingsWindow::Save() {
  std::string error;
  if (!document_.Save(error))
    Tell(QStringLiteral("The settings could not be saved"), error + "\n\nThe file is as it was.");
  Changed();
}

void TSettingsWindow::Revert() {
  std::string error;
  if (!document_.Revert(error)) Tell(QStringLiteral("The settings file cannot be read"), error);
  Replaced();
}

void TSettingsWindow::Defaults() {
  document_.Defaults();
  Replaced();
}

void TSettingsWindow::Replaced() {
  controls_->Show(document_.Painter());
  const QSignalBlocker quiet(menu_shadow_);
  menu_shadow_->setChecked(document_.MenuShadow());
  Changed();
}

void TSettingsWindow::Changed() {
  preview_->Show(document_.Painter());
  const bool modified = document_.Modified();
  save_->setEnabled(modified);
  revert_->setEnabled(modified);
  state_->setText(QString::fromStdString(document_.Path()) + (modified ? QStringLiteral(" (changed)") : QString()));
  setWindowModified(modified);
}

void TSettingsWindow::Tell(const QString& Title, const std::string& Error) {
  QMessageBox::warning(this, Title, QString::fromStdString(document_.Path()) + ":\n" + QString::fromStdString(Error));
}

bool TSettingsWindow::ConfirmDiscard() {
  if (!document_.Modified()) return true;
  const auto answer = QMessageBox::question(this, QStringLiteral("Unsaved changes"),
                                            QStringLiteral("Save the changed settings before closing?"),
                                            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
  if (answer == QMessageBox::Save) {
    Save();
    return !document_.Modified();
  }
  return answer == QMessageBox::Discard;
}

void TSettingsWindow::closeEvent(QCloseEvent* Event) {
  if (ConfirmDiscard()) Event->accept();
  else Event->ignore();
}
