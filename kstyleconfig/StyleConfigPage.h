#pragma once
// The style's page in KDE's Application Style settings (its Configure
// button): the settings program's own controls and preview, and the menus'
// shadow, editing the settings file that every program under the style reads.
// The page keeps the contract KDE's style page asks of a style's
// configuration: changed(bool) says whether there is something to apply,
// save() writes the file (as the settings program saves, whole or not at all)
// and defaults() shows the painter's defaults. Closing the page unsaved leaves
// the file as it was.

#include <QWidget>

#include "settings/SettingsDocument.h"

class QCheckBox;
class QLabel;
class TSettingsControls;
class TSettingsPreview;

class TStyleConfigPage : public QWidget {
  Q_OBJECT

 public:
  // Edits the settings file Path.
  explicit TStyleConfigPage(const std::string& Path, QWidget* Parent = nullptr);

  TSettingsDocument& Document() { return document_; }

 signals:
  void changed(bool Modified);

 public slots:
  void save();
  void defaults();

 private:
  void Replaced();
  void Edited();

  TSettingsDocument document_;
  TSettingsControls* controls_;
  TSettingsPreview* preview_;
  QCheckBox* menu_shadow_;
  QLabel* state_;
};
