#include "kstyleconfig/StyleConfigPage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "settings/SettingsControls.h"
#include "settings/SettingsPreview.h"

namespace {

// Beside the controls, for their scroll bar when the page is low.
constexpr int kScrollBarRoom = 24;

}  // namespace

TStyleConfigPage::TStyleConfigPage(const std::string& Path, QWidget* Parent) : QWidget(Parent), document_(Path) {
  std::string error;
  const bool read = document_.Revert(error);
  controls_ = new TSettingsControls(document_.Painter(), [this] { Edited(); });
  preview_ = new TSettingsPreview;
  auto* scroll = new QScrollArea;
  scroll->setWidget(controls_);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  // The controls show whole across; the page's dialog grows to hold them.
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setMinimumWidth(controls_->sizeHint().width() + kScrollBarRoom);
  menu_shadow_ = new QCheckBox(QStringLiteral("Menus cast a s&hadow"));
  menu_shadow_->setObjectName("MenuShadow");
  connect(menu_shadow_, &QCheckBox::toggled, this, [this](bool On) {
    document_.SetMenuShadow(On);
    Edited();
  });
  // A file that cannot be read is shown as the defaults, one with lines that cannot be read without
  // them; either stays as it is unless applied.
  const std::string told = document_.Modified()
                               ? "These lines cannot be read and are left out:\n" + error +
                                     "\nApply writes the file without them."
                               : error + "\nThe defaults are shown; the file stays as it is unless applied.";
  state_ = new QLabel(read ? QString() : QString::fromStdString(document_.Path() + ":\n" + told));
  state_->setWordWrap(true);
  state_->setVisible(!read);

  auto* panes = new QHBoxLayout;
  panes->addWidget(scroll);
  panes->addWidget(preview_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(state_);
  layout->addLayout(panes, 1);
  layout->addWidget(menu_shadow_);
  Replaced();
}

void TStyleConfigPage::save() {
  std::string error;
  if (document_.Save(error)) state_->hide();
  else {
    state_->setText(QStringLiteral("The settings could not be saved: ") + QString::fromStdString(error) +
                    QStringLiteral("\nThe file is as it was."));
    state_->show();
  }
  Edited();
}

void TStyleConfigPage::defaults() {
  document_.Defaults();
  Replaced();
}

void TStyleConfigPage::Replaced() {
  controls_->Show(document_.Painter());
  const QSignalBlocker quiet(menu_shadow_);
  menu_shadow_->setChecked(document_.MenuShadow());
  Edited();
}

void TStyleConfigPage::Edited() {
  preview_->Show(document_.Painter());
  emit changed(document_.Modified());
}
