// The window layer: a small form loaded from its description, its controls'
// events, the font dialog, the application's loop and opening web addresses.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/FormText.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace {

// The TabOrder numbers do not follow the order of the entries: LabeledEdit1 stands third but has
// number 4, so counting entries would give a wrong Tab order. The button is named Font like the
// form's own property, which checks that components and properties are looked up separately.
// BorderIcons leaves out the maximise button, and ItemIndex comes before the items it points into.
constexpr const char* kDescription = R"(object TestForm: TTestForm
  Left = 191
  Top = 114
  BorderIcons = [biSystemMenu, biMinimize]
  BorderStyle = bsSingle
  Caption = 'Test window'
  ClientHeight = 300
  ClientWidth = 250
  Color = clBtnFace
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  Position = poScreenCenter
  OnCreate = FormCreate
  PixelsPerInch = 96
  TextHeight = 13
  object Label1: TLabel
    Left = 8
    Top = 260
    Width = 74
    Height = 13
    Cursor = crHandPoint
    Caption = 'Visit my website'
    Font.Color = clBlue
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsUnderline]
    ParentFont = False
    OnClick = ControlClick
  end
  object Rect: TRadioButton
    Left = 8
    Top = 64
    Width = 233
    Height = 17
    Caption = 'Rect'
    TabOrder = 0
    OnClick = ControlClick
  end
  object RoundRect: TRadioButton
    Left = 8
    Top = 88
    Width = 233
    Height = 17
    Caption = 'RoundRect'
    Checked = True
    TabOrder = 1
    TabStop = True
    OnClick = ControlClick
  end
  object LabeledEdit1: TLabeledEdit
    Left = 8
    Top = 136
    Width = 113
    Height = 21
    EditLabel.Width = 54
    EditLabel.Height = 13
    EditLabel.Caption = 'CurvatureX'
    TabOrder = 4
    Text = '5'
    OnChange = ControlChange
  end
  object CheckBox1: TCheckBox
    Left = 8
    Top = 168
    Width = 233
    Height = 17
    Caption = 'Show Shadow'
    Checked = True
    State = cbChecked
    TabOrder = 2
    OnClick = ControlClick
  end
  object Font: TButton
    Left = 128
    Top = 24
    Width = 113
    Height = 25
    Caption = 'Font'
    TabOrder = 3
    OnClick = ControlClick
  end
  object ComboBox1: TComboBox
    Left = 8
    Top = 200
    Width = 233
    Height = 21
    Style = csDropDownList
    ItemHeight = 13
    ItemIndex = 1
    TabOrder = 5
    Text = 'dsSelected'
    OnChange = ControlChange
    Items.Strings = (
      'dsFocus'
      'dsSelected'
      'dsNormal'
      'dsTransparent')
  end
  object FontDialog1: TFontDialog
    Font.Color = clWindowText
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = []
  end
end
)";

// A form that records its events as "<event> <sender>".
class TTestForm : public TForm {
  VCL_DECLARE_CLASS(TTestForm)
 public:
  // Uses the built-in description; the other constructor lets a test load a text that it saved
  // earlier.
  explicit TTestForm(TComponent* AOwner) : TTestForm(AOwner, kDescription) {}
  // The description is read in the constructor's body. By then the TForm part is complete and
  // Events has been constructed, so a handler called from here on has a list to write to.
  TTestForm(TComponent* AOwner, std::string_view Description) : TForm(AOwner) {
    ReadComponentText(Description, this);
  }

  void FormCreate(TObject*) {
    // Notes the item index as it is when the event runs. If OnCreate came before the combo box had
    // its items, the entry would not say 1.
    auto* combo = As<TComboBox>(FindComponent("ComboBox1"));
    Events.push_back("create, combo at " + std::to_string(combo->ItemIndex()));
  }
  // The sender arrives as a TObject, which has to be cast to a component before its name can be
  // asked for. The name tells apart the several controls that share this handler.
  void ControlClick(TObject* Sender) { Events.push_back("click " + As<TComponent>(Sender)->Name()); }
  void ControlChange(TObject* Sender) { Events.push_back("change " + As<TComponent>(Sender)->Name()); }

  template <class T>
  T* Part(const char* Name) const {
    // T may be a base class of the control: the Tab order tests ask for TWinControl, because they
    // treat buttons, edit boxes and combo boxes alike.
    return As<T>(FindComponent(Name));
  }

  // Public, because the tests compare it as a whole and the fixture empties it. Comparing the
  // whole list also catches events that should not have come.
  std::vector<std::string> Events;
};

VCL_IMPLEMENT_CLASS(TTestForm, TClassBuilder<TTestForm, TForm>("TTestForm")
                                   .Method("FormCreate", &TTestForm::FormCreate)
                                   .Method("ControlClick", &TTestForm::ControlClick)
                                   .Method("ControlChange", &TTestForm::ControlChange)
                                   .Build())

class FormTest : public ::testing::Test {
 protected:
  void SetUp() override { ShowNewForm(); }

  // A shown form whose start-up events are forgotten.
  void ShowNewForm() {
    // The new form is built before the old one is let go, since the argument is evaluated first.
    // For a moment two forms with the same component names exist side by side.
    form_.reset(NewForm<TTestForm>(nullptr));
    form_->Show();
    form_->Widget()->activateWindow();
    // activateWindow only asks the window system, so the fixture waits for the answer. Until the
    // window is active, focus and key presses may not reach its controls. The ASSERT returns from
    // this function only, which is why it returns void.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_->Widget()));
    form_->Events.clear();
  }

  TTestForm& Form() const { return *form_; }

  TOwned<TTestForm> form_;
};

TEST_F(FormTest, LoadsItsDescriptionAndRunsOnCreateOnceEverythingIsLoaded) {
  // Makes a form of its own, since the fixture has already emptied the event list of the shared
  // one. The list is then expected to hold a single entry, so setting Checked, State, Text and
  // ItemIndex while loading must not raise click or change events.
  TOwned<TTestForm> form(NewForm<TTestForm>(nullptr));
  // The combo box's item index waits for its items, which come last in its entry.
  EXPECT_EQ(form->Events, std::vector<std::string>{"create, combo at 1"});
  EXPECT_EQ(form->Part<TComboBox>("ComboBox1")->Text(), "dsSelected");
  EXPECT_EQ(form->Part<TLabeledEdit>("LabeledEdit1")->Text(), "5");
  EXPECT_TRUE(form->Part<TRadioButton>("RoundRect")->Checked());
  EXPECT_FALSE(form->Part<TRadioButton>("Rect")->Checked());
  EXPECT_EQ(form->Part<TCheckBox>("CheckBox1")->State(), cbChecked);
  EXPECT_EQ(form->Part<TFontDialog>("FontDialog1")->Font()->Name(), "MS Sans Serif");
  EXPECT_EQ(form->PixelsPerInch(), 96);
  EXPECT_EQ(form->TextHeight(), 13);
  EXPECT_EQ(form->Widget()->windowTitle(), "Test window");
}

// Saves the shown form, loads the text into a second form and saves that one too. Equal texts mean
// that no value was lost or shifted on the way.
TEST_F(FormTest, SavesWhatItLoadedAndLoadsWhatItSaved) {
  const std::string saved = WriteComponentText(&Form());
  TOwned<TTestForm> again(new TTestForm(nullptr, saved));
  EXPECT_EQ(WriteComponentText(again.get()), saved);

  // The newline and the indent tie each line to its level: two spaces belong to the form, four to
  // a control. That matters most for the lines that must be absent, because "Width = " with four
  // spaces does occur, in the controls.
  for (const char* line : {"\n  ClientWidth = 250\n", "\n  ClientHeight = 300\n", "\n    EditLabel.Caption = 'CurvatureX'\n",
                           "\n    Items.Strings = (\n", "\n    TabStop = True\n", "\n    Cursor = crHandPoint\n",
                           "\n  BorderIcons = [biSystemMenu, biMinimize]\n", "\n    ItemIndex = 1\n"})
    EXPECT_NE(saved.find(line), std::string::npos) << line;
  // The form's frame size and the label's place follow from other settings.
  for (const char* line : {"\n  Width = ", "\n  Height = ", "EditLabel.Left", "EditLabel.Top"})
    EXPECT_EQ(saved.find(line), std::string::npos) << line;
}

TEST_F(FormTest, FixedCentredWindowWithoutMaximiseBox) {
  QWidget* window = Form().Widget();
  EXPECT_EQ(Form().ClientWidget()->size(), QSize(250, 300));
  // Equal minimum and maximum sizes are how Qt expresses a window that the user cannot resize,
  // which is what bsSingle asks for.
  EXPECT_EQ(window->minimumSize(), window->maximumSize());
  EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
  // The available geometry leaves out areas such as a task bar, so the centre may differ from that
  // of the whole screen.
  const QPoint screenCentre = window->screen()->availableGeometry().center();
  const QPoint windowCentre = window->frameGeometry().center();
  // The length adds the horizontal and vertical distances. Centres are whole pixels, so an odd
  // width or height can put each axis off by one, hence 2.
  EXPECT_LE((screenCentre - windowCentre).manhattanLength(), 2);
  // Centring overrides the stored Left of 191, so the property has to report where the frame
  // really stands.
  EXPECT_EQ(Form().Left(), window->frameGeometry().x());
}

TEST_F(FormTest, ControlsStandWhereTheDescriptionPutsThem) {
  EXPECT_EQ(Form().Part<TButton>("Font")->Widget()->geometry(), QRect(128, 24, 113, 25));
  // Positions count from the client area, without the title bar and frame, so the controls must be
  // children of that widget and not of the window.
  EXPECT_EQ(Form().Part<TButton>("Font")->Widget()->parentWidget(), Form().ClientWidget());
  // The label of an edit box stands above it, 3 pixels apart.
  auto* edit = Form().Part<TLabeledEdit>("LabeledEdit1");
  const QRect label = edit->EditLabel()->Widget()->geometry();
  EXPECT_EQ(label.left(), 8);
  // QRect::bottom() is the last row inside the rectangle, so 1 is added to reach the edge. A label
  // 13 pixels high starts at 120, ends in row 132, and 132 + 1 + 3 is 136, the Top of the edit
  // box.
  EXPECT_EQ(label.bottom() + 1 + 3, 136);
  EXPECT_EQ(edit->EditLabel()->Widget()->parentWidget(), Form().ClientWidget());
  EXPECT_EQ(Form().Part<TLabel>("Label1")->Widget()->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_TRUE(Form().Part<TLabel>("Label1")->Widget()->font().underline());
  // The label's underline comes from its own font entry. The button has none and shows the form's
  // plain font, so the label's style must not have spread.
  EXPECT_FALSE(Form().Part<TButton>("Font")->Widget()->font().underline());
}

TEST_F(FormTest, TabOrderFollowsTheStoredNumbers) {
  // Listed by TabOrder from 1 upwards, with Rect, number 0, left out because Tab does not stop
  // there. Entry i must therefore have the number i + 1.
  const std::vector<const char*> order{"RoundRect", "CheckBox1", "Font", "LabeledEdit1", "ComboBox1"};
  for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(Form().Part<TWinControl>(order[i])->TabOrder(), int(i + 1));
  EXPECT_EQ(Form().Part<TWinControl>("Rect")->TabOrder(), 0);
  // Tab skips the radio button that is not checked.
  Form().Part<TWinControl>("RoundRect")->SetFocus();
  // Starts at 1 because RoundRect, entry 0, already has the focus.
  for (size_t i = 1; i < order.size(); ++i) {
    // The key goes to whichever widget has the focus now, so each step carries on from where the
    // last one ended.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Form().Part<TWinControl>(order[i])->Widget()) << order[i];
  }
}

// Deleted without Free, a control still leaves its parent's Tab order.
TEST_F(FormTest, AControlDeletedWithoutFreeLeavesTheTabOrder) {
  delete Form().Part<TWinControl>("CheckBox1");
  // CheckBox1 had number 2 and Font 3, so Font moves up by one when the gap closes.
  EXPECT_EQ(Form().Part<TWinControl>("Font")->TabOrder(), 2);
  // The form owns the button from here on, but it gets a place among the form's controls only
  // through SetParent.
  auto* added = new TButton(&Form());
  added->SetParent(&Form());  // lays the Tab chain anew over the remaining controls
  // Five window controls remain after the deletion and hold the numbers 0 to 4, so the new one
  // gets 5. The label does not count, as it takes no part in the Tab order.
  EXPECT_EQ(added->TabOrder(), 5) << "last of the six window controls";
}

// One action on a fresh form, with the exact list of events it must raise, in order. An empty list
// means that the action has to stay silent.
struct TEventCase {
  const char* Name;
  std::function<void(TTestForm&)> Act;
  std::vector<std::string> Expected;
};

// Clicks 5 pixels in from the left edge at half height, where a check box or radio button has its
// mark. These controls are 233 pixels wide with short captions, so their middle could lie beyond
// the part that reacts to a click.
void ClickWidget(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(5, widget->height() / 2)); }

TEST_F(FormTest, ControlsRaiseTheirEvents) {
  // The controls follow different rules. Check boxes and radio buttons raise OnClick on a change
  // by the user or by the program, but not when set to the state they already have, and a radio
  // button that loses its mark to another stays silent. The edit box reports each change, so
  // typing "12" gives two events. The combo box reports the user's choice but not SetItemIndex.
  const std::vector<TEventCase> cases{
      {"label clicked", [](TTestForm& f) { ClickWidget(f.Part<TLabel>("Label1")->Widget()); }, {"click Label1"}},
      {"radio button clicked", [](TTestForm& f) { ClickWidget(f.Part<TRadioButton>("Rect")->Widget()); },
       {"click Rect"}},
      {"checked radio button clicked", [](TTestForm& f) { ClickWidget(f.Part<TRadioButton>("RoundRect")->Widget()); },
       {}},
      {"radio button checked by program", [](TTestForm& f) { f.Part<TRadioButton>("Rect")->SetChecked(true); },
       {"click Rect"}},
      {"check box clicked", [](TTestForm& f) { ClickWidget(f.Part<TCheckBox>("CheckBox1")->Widget()); },
       {"click CheckBox1"}},
      {"check box toggled by the space bar",
       [](TTestForm& f) {
         f.Part<TCheckBox>("CheckBox1")->SetFocus();
         QTest::keyClick(f.Part<TCheckBox>("CheckBox1")->Widget(), Qt::Key_Space);
       },
       {"click CheckBox1"}},
      {"check box changed by program", [](TTestForm& f) { f.Part<TCheckBox>("CheckBox1")->SetChecked(false); },
       {"click CheckBox1"}},
      {"check box set to its own state", [](TTestForm& f) { f.Part<TCheckBox>("CheckBox1")->SetChecked(true); }, {}},
      {"button clicked", [](TTestForm& f) { ClickWidget(f.Part<TButton>("Font")->Widget()); }, {"click Font"}},
      {"edit box typed into", [](TTestForm& f) { QTest::keyClicks(f.Part<TLabeledEdit>("LabeledEdit1")->Widget(), "12"); },
       {"change LabeledEdit1", "change LabeledEdit1"}},
      {"edit box written by program", [](TTestForm& f) { f.Part<TLabeledEdit>("LabeledEdit1")->SetText("7"); },
       {"change LabeledEdit1"}},
      {"combo box moved by the keyboard",
       [](TTestForm& f) { QTest::keyClick(f.Part<TComboBox>("ComboBox1")->Widget(), Qt::Key_Down); },
       {"change ComboBox1"}},
      {"combo box set by program", [](TTestForm& f) { f.Part<TComboBox>("ComboBox1")->SetItemIndex(3); }, {}},
  };
  for (const TEventCase& c : cases) {
    // Each case gets its own form, because the expected events depend on the initial state: the
    // silent radio button case needs RoundRect to be checked still.
    ShowNewForm();
    c.Act(Form());
    EXPECT_EQ(Form().Events, c.Expected) << c.Name;
  }
}

TEST_F(FormTest, ControlsReportTheirStateAfterTheUsersChange) {
  ClickWidget(Form().Part<TRadioButton>("Rect")->Widget());
  EXPECT_TRUE(Form().Part<TRadioButton>("Rect")->Checked());
  EXPECT_FALSE(Form().Part<TRadioButton>("RoundRect")->Checked());
  ClickWidget(Form().Part<TCheckBox>("CheckBox1")->Widget());
  EXPECT_FALSE(Form().Part<TCheckBox>("CheckBox1")->Checked());
  auto* edit = Form().Part<TLabeledEdit>("LabeledEdit1");
  QTest::keyClicks(edit->Widget(), "3");
  // The box was loaded with 5 and the typed 3 lands behind it, so the cursor stands at the end of
  // the text.
  EXPECT_EQ(edit->Text(), "53");
  QTest::keyClick(Form().Part<TComboBox>("ComboBox1")->Widget(), Qt::Key_Down);
  // The description selects item 1, and one press of Down moves on to item 2.
  EXPECT_EQ(Form().Part<TComboBox>("ComboBox1")->ItemIndex(), 2);
}

TEST_F(FormTest, ProgramMayClearTheCheckedRadioButton) {
  auto* roundRect = Form().Part<TRadioButton>("RoundRect");
  // Qt refuses to uncheck the checked button of an auto-exclusive group through setChecked(false),
  // so this checks a result that a plain call on such a button would not give.
  roundRect->SetChecked(false);
  EXPECT_FALSE(roundRect->Checked());
  // The description sets TabStop to True together with Checked, and clearing the mark takes the
  // Tab stop away with it.
  EXPECT_FALSE(roundRect->TabStop());
  EXPECT_TRUE(Form().Events.empty());
}

TEST_F(FormTest, AHandlersExceptionGoesToTheApplication) {
  std::vector<std::string> reported;
  Application->SetOnException(
      TExceptionEvent(nullptr, [&](TObject*, const std::exception& e) { reported.push_back(e.what()); }, "Report"));
  // Replaces the form's ControlClick on this button with a handler that throws. Qt does not
  // support exceptions passing through its event handling, so the exception has to be caught
  // around the handler and handed to Application.
  Form().Part<TButton>("Font")->SetOnClick(TNotifyEvent(nullptr, [](TObject*) { throw EConvertError("bad"); }, "Throw"));
  ClickWidget(Form().Part<TButton>("Font")->Widget());
  // The installed handler refers to the local list, and Application outlives this test, so the
  // handler must be removed before the list goes away.
  Application->SetOnException({});
  EXPECT_EQ(reported, std::vector<std::string>{"bad"});
}

// ---------------------------------------------------------------------------
// The font dialog

// Answers the modal font dialog once it shows: with a font to choose, or cancels.
void AnswerFontDialog(std::optional<QFont> choice, QFont* shownFont) {
  // Has to be called before Execute, which blocks: the zero timer fires once the dialog's own
  // event loop runs. The choice is copied into the callback, but shownFont is a plain pointer, so
  // its font must live until Execute returns.
  QTimer::singleShot(0, [choice, shownFont] {
    auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    *shownFont = dialog->currentFont();
    // No choice stands for the user cancelling. The font shown has been noted by then, so both
    // paths report it.
    if (!choice) return dialog->reject();
    // The font must be selected before accept, which closes the dialog with the current selection
    // as its result.
    dialog->setCurrentFont(*choice);
    dialog->accept();
  });
}

TEST(FontDialogTest, OpensWithItsFontAndReturnsTheChoice) {
  TOwned<TFontDialog> dialog(new TFontDialog(nullptr));
  dialog->Font()->SetName("DejaVu Serif");
  dialog->Font()->SetHeight(-16);
  dialog->Font()->SetColor(clRed);
  QFont chosen("DejaVu Sans Mono");
  chosen.setPointSize(9);
  chosen.setBold(true);
  QFont shown;
  AnswerFontDialog(chosen, &shown);
  ASSERT_TRUE(dialog->Execute());
  EXPECT_EQ(shown.family(), "DejaVu Serif");
  EXPECT_EQ(shown.pointSize(), 12);  // 16 pixels at 96 dots per inch
  EXPECT_EQ(dialog->Font()->Name(), "DejaVu Sans Mono");
  // 9 points at 96 dots per inch are 9 * 96 / 72 = 12 pixels, and the property stores a character
  // height in pixels as a negative number.
  EXPECT_EQ(dialog->Font()->Height(), -12);
  EXPECT_EQ(dialog->Font()->Style(), TFontStyles{fsBold});
  // Qt's font dialog offers no colour, so the colour set before must survive the change of font.
  EXPECT_EQ(dialog->Font()->Color(), clRed);
}

TEST(FontDialogTest, CancelLeavesTheFont) {
  TOwned<TFontDialog> dialog(new TFontDialog(nullptr));
  dialog->Font()->SetName("DejaVu Serif");
  QFont shown;
  AnswerFontDialog(std::nullopt, &shown);
  EXPECT_FALSE(dialog->Execute());
  EXPECT_EQ(dialog->Font()->Name(), "DejaVu Serif");
  // The test does not set a height, so -11 is the value a new dialog's font starts with.
  EXPECT_EQ(dialog->Font()->Height(), -11);
}

// ---------------------------------------------------------------------------
// The application

TEST(ApplicationTest, RunShowsTheMainFormUntilItClosesThenFreesIt) {
  // CreateForm fills in this pointer, but Application owns the form and frees it during Run. After
  // Run the pointer must not be followed, so what the test wants to know is copied to a local
  // variable first.
  TTestForm* form = nullptr;
  Application->CreateForm(form);
  ASSERT_EQ(Application->MainForm(), form);
  EXPECT_EQ(form->Events, std::vector<std::string>{"create, combo at 1"});
  bool shownWhileRunning = false;
  // The callback runs only once Run is processing events. It also closes the form, which is what
  // ends the loop; without that, Run would not return.
  QTimer::singleShot(0, [&] {
    shownWhileRunning = form->Widget()->isVisible();
    form->Close();
  });
  Application->Run();
  EXPECT_TRUE(shownWhileRunning);
  EXPECT_TRUE(Application->Terminated());
  EXPECT_EQ(Application->MainForm(), nullptr);
  EXPECT_EQ(Application->ComponentCount(), 0);
}

// ---------------------------------------------------------------------------
// Opening web addresses

class ShellExecuteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Puts a recorder in place of the real opener, so no browser starts during the tests. The
    // recorder holds a pointer to this fixture, so TearDown has to put the previous opener back
    // before the fixture is destroyed.
    previous_ = SetUrlOpener([this](const std::string& url) {
      opened_.push_back(url);
      return opener_works_;
    });
  }
  void TearDown() override { SetUrlOpener(previous_); }

  TUrlOpener previous_;
  std::vector<std::string> opened_;
  // What the recorder returns; false plays a browser that could not be started.
  bool opener_works_ = true;
};

TEST_F(ShellExecuteTest, OpensOnlyWebAddresses) {
  struct TCase {
    const char* Operation;
    const char* File;
    bool Opened;
    HINSTANCE Result;  // 0: any success
  };
  const TCase cases[] = {
      {"Open", "https://example.org/kelv/pro.html?id=bexrn", true, 0},
      {"open", "http://example.org/", true, 0},
      {nullptr, "http://example.org/", true, 0},
      {"print", "http://example.org/", false, SE_ERR_NOASSOC},
      {"Open", "", false, SE_ERR_FNF},
      {"Open", nullptr, false, SE_ERR_FNF},
      {"Open", "file:///etc/passwd", false, SE_ERR_ACCESSDENIED},
      {"Open", "/usr/bin/xterm", false, SE_ERR_ACCESSDENIED},
      {"Open", "javascript:alert(1)", false, SE_ERR_ACCESSDENIED},
      {"Open", "https://", false, SE_ERR_ACCESSDENIED},
  };
  for (const TCase& c : cases) {
    // Without this, an address from an earlier case would be counted again.
    opened_.clear();
    const HINSTANCE result = ShellExecuteA(nullptr, c.Operation, c.File, "", "", SW_SHOW);
    EXPECT_EQ(opened_.size(), c.Opened ? 1u : 0u) << (c.File ? c.File : "null");
    if (c.Opened) {
      // The opener must receive the address unchanged, including the query part of the first case.
      EXPECT_EQ(opened_.front(), c.File);
      // By the Windows convention for ShellExecute, values above 32 mean success and lower ones
      // are error codes.
      EXPECT_GT(result, 32);
    } else {
      EXPECT_EQ(result, c.Result) << (c.File ? c.File : "null");
    }
  }
}

TEST_F(ShellExecuteTest, ABrowserThatCannotStartIsAnErrorResult) {
  opener_works_ = false;
  // The address is acceptable here, so the error can come only from the opener's false. It shares
  // its code with the unsupported operation above.
  EXPECT_EQ(ShellExecuteA(nullptr, "Open", "https://example.org/", "", "", SW_SHOW), SE_ERR_NOASSOC);
}

}  // namespace
