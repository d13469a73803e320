#pragma once
// The text form reader on arbitrary bytes, for the fuzz target and for the
// tests that replay its inputs. A description either loads, and then writes
// out text that loads again to the same text, or raises EReadError naming a
// line of the description; any other exception is a fault. Leaks of what a
// failed read half built are LeakSanitizer's to find.

#include <algorithm>
#include <any>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "component/KelvMenu3.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/FormText.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

namespace fuzzcheck {

// A form whose published methods are the handlers a description may bind:
// a few plain names (Click, Change, MeasureItem, DrawItem, DrawCheckMark,
// MeasureImageBack) and every handler the demonstration's own description
// names, each with the parameters of the event it is bound to there.
class TFuzzForm : public TForm {
 public:
  explicit TFuzzForm(TComponent* AOwner) : TForm(AOwner) {}
  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }
};

inline constexpr const char* kDemoDescription = KELVMENU_SOURCE_DIR "/demo/Unit1.dfm";

inline std::string ReadFileText(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// "OnMeasureItem = alvarn321MeasureItem" lines: (event, handler) pairs.
inline std::vector<std::pair<std::string, std::string>> BoundHandlers(std::string_view Text) {
  std::vector<std::pair<std::string, std::string>> handlers;
  std::istringstream lines{std::string(Text)};
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string event, equals, handler;
    if (words >> event >> equals >> handler && event.starts_with("On") && equals == "=" && IsValidIdent(handler))
      handlers.emplace_back(event, handler);
  }
  return handlers;
}

template <class Ev>
TMethodInfo DoNothingMethod(std::string Name) {
  return {std::move(Name), [](TObject*) -> std::any { return typename Ev::Function([](auto&&...) {}); }};
}

inline TMethodInfo MethodForEvent(const std::string& Event, std::string Name) {
  if (Event == "OnMeasureItem") return DoNothingMethod<TMenuMeasureItemEvent>(std::move(Name));
  if (Event == "OnDrawItem") return DoNothingMethod<TMenuDrawItemEvent>(std::move(Name));
  if (Event == "OnDrawCheckMark") return DoNothingMethod<TKelvMenuDrawCheckMark>(std::move(Name));
  if (Event == "OnMeasureImageBack") return DoNothingMethod<TKelvMenuMeasureImageBack>(std::move(Name));
  return DoNothingMethod<TNotifyEvent>(std::move(Name));
}

inline const TClassInfo& TFuzzForm::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo made;
    made.Name = "TFuzzForm";
    made.Parent = &TForm::StaticClass();
    made.NewComponent = [](TComponent* AOwner) -> TComponent* { return new TFuzzForm(AOwner); };
    std::vector<std::pair<std::string, std::string>> handlers = {
        {"OnClick", "Click"},         {"OnChange", "Change"},
        {"OnMeasureItem", "MeasureItem"}, {"OnDrawItem", "DrawItem"},
        {"OnDrawCheckMark", "DrawCheckMark"}, {"OnMeasureImageBack", "MeasureImageBack"}};
    for (auto& bound : BoundHandlers(ReadFileText(kDemoDescription))) handlers.push_back(std::move(bound));
    for (const auto& [event, name] : handlers)
      if (!made.FindMethod(name)) made.Methods.push_back(MethodForEvent(event, name));
    return made;
  }();
  return info;
}

// Every class a description can name, so that the reader finds them all.
inline void RegisterReadableClasses() {
  for (const TClassInfo* info :
       {&TDataModule::StaticClass(), &TForm::StaticClass(), &TLabel::StaticClass(), &TRadioButton::StaticClass(),
        &TCheckBox::StaticClass(), &TButton::StaticClass(), &TEdit::StaticClass(), &TLabeledEdit::StaticClass(),
        &TComboBox::StaticClass(), &TFontDialog::StaticClass(), &TImageList::StaticClass(),
        &TMainMenu::StaticClass(), &TPopupMenu::StaticClass(), &TMenuItem::StaticClass(),
        &TKelvMenu::StaticClass()})
    (void)info;
  static const bool registered = (RegisterClass(TFuzzForm::StaticClass()), true);
  (void)registered;
}

// Lines as the reader counts them: a carriage return, a line feed or the pair of them ends one.
inline int LineCount(std::string_view Text) {
  int lines = 1;
  for (size_t i = 0; i < Text.size(); ++i)
    if (Text[i] == '\n' || (Text[i] == '\r' && (i + 1 == Text.size() || Text[i + 1] != '\n'))) ++lines;
  return lines;
}

// Empty when Message is "Line <n>: ..." with n a line of a text of Lines lines.
inline std::string CheckReadErrorMessage(const std::string& Message, int Lines) {
  int line = 0;
  size_t at = 5;
  if (Message.rfind("Line ", 0) != 0) return "read error without a line: " + Message;
  while (at < Message.size() && Message[at] >= '0' && Message[at] <= '9' && line <= Lines)
    line = line * 10 + (Message[at++] - '0');
  if (line < 1 || line > Lines || Message.compare(at, 2, ": ") != 0)
    return "read error naming no line of the text: " + Message;
  return {};
}

// Reads Text; what loads is written, read back and written again, which must
// give the same text. Returns the fault found, or empty.
inline std::string CheckFormText(std::string_view Text) {
  std::string written;
  try {
    TOwned<TComponent> root(CreateComponentFromText(Text, nullptr));
    written = WriteComponentText(root.get());
  } catch (const EReadError& e) {
    return CheckReadErrorMessage(e.what(), LineCount(Text));
  } catch (const std::exception& e) {
    return std::string("reading raised ") + typeid(e).name() + ": " + e.what();
  }
  try {
    TOwned<TComponent> again(CreateComponentFromText(written, nullptr));
    const std::string rewritten = WriteComponentText(again.get());
    if (rewritten != written) return "written text reads back differently:\n" + written + "-----\n" + rewritten;
  } catch (const std::exception& e) {
    return std::string("written text does not read back: ") + e.what() + "\n" + written;
  }
  return {};
}

}  // namespace fuzzcheck
