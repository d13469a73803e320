#pragma once
// The gallery of themes: each scheme and theme with a small picture of its
// colours, picked with one click; the current settings saved as a theme of
// one's own; one's own themes renamed and deleted; any theme exported to a
// file, and a theme file imported (read as the settings file is read).

#include <QWidget>

#include <functional>
#include <string>

#include "settings/ThemeStore.h"

class QListWidget;
class QPushButton;

class TThemeGallery : public QWidget {
 public:
  using TCurrent = std::function<std::string()>;          // the settings being edited, as saved
  using TPicked = std::function<void(TStyleSettings)>;  // a theme was picked

  TThemeGallery(TThemeStore Store, TCurrent Current, TPicked Picked, QWidget* Parent = nullptr);

  // Lists the themes anew.
  void Refresh();

  // What the buttons do once their dialog is answered; false with Error.
  bool Pick(const std::string& Name, std::string& Error);
  bool SaveCurrent(const std::string& Name, std::string& Error);
  bool Rename(const std::string& Name, const std::string& NewName, std::string& Error);
  bool Remove(const std::string& Name, std::string& Error);
  bool Export(const std::string& Name, const std::string& Path, std::string& Error);
  bool Import(const std::string& Path, std::string& Error);

  QListWidget* List() const { return list_; }

 private:
  QPushButton* Button(const QString& Text, const char* Name, std::function<void()> Clicked);
  TTheme Selected() const;
  void SelectionChanged();
  void Tell(const std::string& Error);
  void AskSave();
  void AskRename();
  void AskRemove();
  void AskExport();
  void AskImport();

  TThemeStore store_;
  TCurrent current_;
  TPicked picked_;
  std::vector<TTheme> themes_;
  QListWidget* list_;
  QPushButton* rename_;
  QPushButton* remove_;
  QPushButton* export_;
};
