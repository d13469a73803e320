#pragma once
// Whose settings the window edits: every program's (the settings file) or the
// settings of one program of its own (qtstyle/ProgramSettings.h). Lists the
// programs that have settings of their own, adds one by its name or picked
// among the running Qt programs, and removes a program's settings.

#include <QWidget>

#include <functional>
#include <string>

class QComboBox;
class QPushButton;

class TProgramChoice : public QWidget {
 public:
  // Edit edits program Name's settings (empty: every program's) and says whether it does.
  using TEdit = std::function<bool(const std::string& Name)>;

  // For the programs beside the settings file SettingsPath.
  TProgramChoice(std::string SettingsPath, TEdit Edit, QWidget* Parent = nullptr);

  // Lists the programs anew with Name chosen.
  void Show(const std::string& Name);
  // Whose settings are chosen: empty for every program's.
  std::string Chosen() const;

  // What the dialogs hand back, as a person's answer in them does. Add refuses a name that could
  // lead outside the folder and returns false.
  bool Add(const std::string& Name);
  void Remove();

 private:
  void AddChosen();
  void RemoveChosen();
  void Picked();

  std::string settings_path_;
  TEdit edit_;
  std::string shown_;  // whose settings the window edits
  QComboBox* programs_;
  QPushButton* remove_;
};
