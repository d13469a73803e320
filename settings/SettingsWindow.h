#pragma once
// The settings program's window: the controls, and on a page beside them the
// gallery of themes, beside the live preview; the
// file's name, and Open, Save As, Defaults, Revert and Save (Ctrl+O,
// Ctrl+Shift+S, Ctrl+S). Closing (Ctrl+Q, Ctrl+W) or opening another file
// with unsaved changes asks whether to save them.

#include <QWidget>

#include <functional>

#include "settings/SettingsDocument.h"

class QCheckBox;
class QKeySequence;
class QLabel;
class QPushButton;
class TProgramChoice;
class TSettingsControls;
class TSettingsPreview;
class TThemeGallery;

class TSettingsWindow : public QWidget {
 public:
  // Opens Path; a file that cannot be read is told once and the defaults shown.
  explicit TSettingsWindow(const std::string& Path, QWidget* Parent = nullptr);

  TSettingsDocument& Document() { return document_; }
  TSettingsControls& Controls() const { return *controls_; }
  TSettingsPreview& Preview() const { return *preview_; }
  TThemeGallery& Gallery() const { return *gallery_; }

  QSize sizeHint() const override;

  void Save();
  void Revert();
  void Defaults();
  // Edits Path from now on: reads it, or writes the settings there.
  void Open(const std::string& Path);
  void SaveAs(const std::string& Path);
  // Edits the settings of program Name (empty: of every program), asking first about unsaved
  // changes; a program with none of its own starts from the settings shown. False when it does not.
  bool EditProgram(const std::string& Name);
  TProgramChoice& Programs() const { return *programs_; }

 protected:
  void closeEvent(QCloseEvent* Event) override;

 private:
  // The document's painter was replaced: the controls and the preview show it.
  void Replaced();
  void Changed();
  bool ConfirmDiscard();
  void Tell(const QString& Title, const std::string& Error);
  void TellUnread(const std::string& Error, Qt::ConnectionType When);
  void AddShortcut(const QKeySequence& Keys, std::function<void()> Action);
  void OpenChosen();
  void SaveAsChosen();
  QPoint BesidePreview(QSize Size) const;

  std::string main_path_;  // the settings of every program
  TSettingsDocument document_;
  TProgramChoice* programs_;
  TSettingsControls* controls_;
  TSettingsPreview* preview_;
  QCheckBox* menu_shadow_;
  TThemeGallery* gallery_;
  QLabel* state_;
  QPushButton* save_;
  QPushButton* revert_;
};
