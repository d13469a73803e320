#pragma once
// The settings program's window: the controls beside the live preview, the
// file's name, and Defaults, Revert and Save. Closing with unsaved changes
// asks whether to save them.

#include <QWidget>

#include "settings/SettingsDocument.h"

class QCheckBox;
class QLabel;
class QPushButton;
class TSettingsControls;
class TSettingsPreview;

class TSettingsWindow : public QWidget {
 public:
  // Opens Path; a file that cannot be read is told once and the defaults shown.
  explicit TSettingsWindow(const std::string& Path, QWidget* Parent = nullptr);

  TSettingsDocument& Document() { return document_; }
  TSettingsControls& Controls() const { return *controls_; }
  TSettingsPreview& Preview() const { return *preview_; }

  void Save();
  void Revert();
  void Defaults();

 protected:
  void closeEvent(QCloseEvent* Event) override;

 private:
  // The document's painter was replaced: the controls and the preview show it.
  void Replaced();
  void Changed();
  bool ConfirmDiscard();
  void Tell(const QString& Title, const std::string& Error);

  TSettingsDocument document_;
  TSettingsControls* controls_;
  TSettingsPreview* preview_;
  QCheckBox* menu_shadow_;
  QLabel* state_;
  QPushButton* save_;
  QPushButton* revert_;
};
