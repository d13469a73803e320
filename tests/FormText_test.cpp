/*
 * These tests read form descriptions as text, build component trees from them and write the trees
 * back as text. Four small classes register their properties and methods with a class builder, and
 * the reader and writer reach the fields through those registrations. The main test goes from text
 * to live objects and back to identical text; the others cover alternative spellings, omitted
 * values, awkward strings, malformed input, reading a lone component and joining an owner.
 * Components belong to the form being read, while the visual nesting is kept separately in each
 * widget's parent pointer. Both Loaded overrides append to one global log, so a test that checks
 * the log has to empty it first.
 */
#include "vcl/FormText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Small classes that use every kind of published property: a widget with a
// font-like sub-object, a collection of links to other widgets, children
// nested under it, and a form whose published methods events bind to.

enum TTestShape { tsCircle, tsSquare, tsTriangle };
// The names stand in the same order as the enumerators, because the text carries the name while
// the field holds the number. A new shape must go at the same position in both lists.
const TEnumInfo TestShapeInfo{"TTestShape", {"tsCircle", "tsSquare", "tsTriangle"}};
// Names the bits of a set, the first name being bit 0. [tyBold, tyUnderline] is therefore 0b001 |
// 0b100 = 0b101, which the first test expects from Style().
const TEnumInfo TestStyleInfo{"TTestStyle", {"tyBold", "tyItalic", "tyUnderline"}};

constexpr int64_t kTestRed = 0x0000FF;
// The cast to int32_t makes this negative, -16777201, the same number an int field holds for these
// bits. Without it the constant would be 4278190095 and no value coming from Color() could equal
// it.
constexpr int64_t kTestSystemFace = static_cast<int32_t>(0xFF00000Fu);

// Grows in each test that finishes loading a form or a widget, since nothing but the first test
// clears it. The order of the entries is the order of the Loaded calls.
std::vector<std::string> LoadLog;

class TTestWidget;

// A sub-object that is persistent but not a component, so it has no place of its own in the tree:
// its values are written with dotted names such as Font.Height, and a description that declares it
// as an object is refused.
class TTestFont : public TPersistent {
  VCL_DECLARE_CLASS(TTestFont)
 public:
  const std::string& Name() const { return name_; }
  void SetName(const std::string& value) { name_ = value; }
  int Height() const { return height_; }
  void SetHeight(int value) { height_ = value; }
  // A bit mask in the order of TestStyleInfo, with 0 for the empty set.
  int Style() const { return style_; }
  void SetStyle(int value) { style_ = value; }

 private:
  std::string name_;
  int height_ = 0;
  int style_ = 0;
};

// A collection item that refers to a widget by name in the text and by plain pointer in memory.
// The target may be declared further down, so the pointer can stay null until the names are
// resolved.
class TTestLink : public TCollectionItem {
  VCL_DECLARE_CLASS(TTestLink)
 public:
  explicit TTestLink(TCollection* Collection) : TCollectionItem(Collection) {}
  TTestWidget* Target() const { return target_; }
  void SetTarget(TTestWidget* value) { target_ = value; }
  int Weight() const { return weight_; }
  void SetWeight(int value) { weight_ = value; }

 private:
  // Not owned: the link never deletes its target.
  TTestWidget* target_ = nullptr;
  int weight_ = 0;
};

// Carries one property of each kind the builder calls below offer. The setters only store, so
// range checks and name lookups have to happen before a setter is called.
class TTestWidget : public TComponent {
  VCL_DECLARE_CLASS(TTestWidget)
 public:
  // The font and the collection are made here because their properties have a getter and no
  // setter: the reader fills in the objects it finds and cannot supply new ones. The collection is
  // told the item class so that it can create TTestLink items itself.
  explicit TTestWidget(TComponent* AOwner)
      : TComponent(AOwner), font_(new TTestFont), links_(new TOwnedCollection(this, TTestLink::StaticClass())) {}

  TTestFont* Font() const { return font_.get(); }
  TOwnedCollection* Links() const { return links_.get(); }
  TTestShape Shape() const { return shape_; }
  void SetShape(TTestShape value) { shape_ = value; }
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& value) { caption_ = value; }
  const std::vector<std::string>& Lines() const { return lines_; }
  void SetLines(const std::vector<std::string>& value) { lines_ = value; }
  const std::vector<uint8_t>& Data() const { return data_; }
  void SetData(const std::vector<uint8_t>& value) { data_ = value; }
  int Color() const { return color_; }
  void SetColor(int value) { color_ = value; }
  int Count() const { return count_; }
  // Takes any int. The limits 0 and 255 are given where the property is registered, which is why
  // the reader can report 256 as out of range with its line.
  void SetCount(int value) { count_ = value; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value) { enabled_ = value; }
  const TNotifyEvent& OnClick() const { return on_click_; }
  void SetOnClick(TNotifyEvent value) { on_click_ = std::move(value); }
  // A reference to another widget, without ownership. It plays no part in nesting, which goes by
  // parent_.
  TTestWidget* Buddy() const { return buddy_; }
  void SetBuddy(TTestWidget* value) { buddy_ = value; }

  TComponent* GetParentComponent() const override { return parent_; }
  // The cast yields null for a parent that is not a TTestWidget. A widget placed directly on the
  // form therefore has no parent here, as the first test checks for Later.
  void SetParentComponent(TComponent* Parent) override { parent_ = dynamic_cast<TTestWidget*>(Parent); }
  // Searches the components of Root and not its own, because the root owns the nested widgets too.
  // With Panel, Inner and Later all owned by the form, Panel passes on only Inner. Children come
  // out in the root's component order, which keeps the written text in the order it was read.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override {
    for (int i = 0; i < Root->ComponentCount(); ++i)
      if (Root->Components(i)->GetParentComponent() == this) Proc(Root->Components(i));
  }
  void Loaded() override {
    // Recorded before the inherited call, so the entry shows the state in which Loaded was
    // entered. The buddy's name proves that references were already resolved: Panel logs
    // "buddy=Later" although Later is declared after it.
    LoadLog.push_back(Name() + ((ComponentState() & csLoading) ? " loading" : "") +
                      " buddy=" + (buddy_ ? buddy_->Name() : "none"));
    TComponent::Loaded();
  }

 private:
  std::unique_ptr<TTestFont> font_;
  std::unique_ptr<TOwnedCollection> links_;
  TTestShape shape_ = tsCircle;
  std::string caption_;
  std::vector<std::string> lines_;
  std::vector<uint8_t> data_;
  int color_ = 0;
  int count_ = 0;
  // True to match the default given at registration; a widget left alone then has no Enabled line,
  // as with Inner in the form below.
  bool enabled_ = true;
  TNotifyEvent on_click_;
  TTestWidget* buddy_ = nullptr;
  TTestWidget* parent_ = nullptr;
};

// Serves as the root of the descriptions. Events in the text bind to its methods by their
// registered names.
class TTestForm : public TComponent {
  VCL_DECLARE_CLASS(TTestForm)
 public:
  explicit TTestForm(TComponent* AOwner) : TComponent(AOwner) {}
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& value) { caption_ = value; }
  // Has the parameters of TNotifyEvent, so OnClick can bind to it. Storing the sender lets a test
  // call the event and see that it arrived at this form with the right argument.
  void WidgetClick(TObject* Sender) { Clicks.push_back(Sender); }
  // Registered like WidgetClick but with an extra parameter, so that binding OnClick to it must
  // fail with an error about the parameters.
  void Measure(TObject*, int&) {}
  void Loaded() override {
    LoadLog.push_back(Name());
    TComponent::Loaded();
  }
  // Pointers to the senders, not owned.
  std::vector<TObject*> Clicks;

 private:
  std::string caption_;
};

// The order of the builder calls is the order in which the writer puts out the properties, after
// inherited ones such as Tag, so moving a call changes the text the tests compare. The last
// argument of most calls is the default, and a value equal to it is not written; Count has its
// default followed by its lower and upper limit. The initial field values in the classes must
// agree with these defaults, or a value left out on writing would come back different.
VCL_IMPLEMENT_CLASS(TTestFont, TClassBuilder<TTestFont, TPersistent>("TTestFont")
                                   .String("Name", &TTestFont::Name, &TTestFont::SetName)
                                   .Integer("Height", &TTestFont::Height, &TTestFont::SetHeight, 0)
                                   .Set("Style", &TTestFont::Style, &TTestFont::SetStyle, TestStyleInfo, 0)
                                   .Build())
VCL_IMPLEMENT_CLASS(TTestLink, TClassBuilder<TTestLink, TCollectionItem>("TTestLink")
                                   .Component<TTestWidget>("Target", &TTestLink::Target, &TTestLink::SetTarget)
                                   .Integer("Weight", &TTestLink::Weight, &TTestLink::SetWeight, 0)
                                   .Build())
VCL_IMPLEMENT_CLASS(TTestWidget, TClassBuilder<TTestWidget, TComponent>("TTestWidget")
                                     .Object("Font", &TTestWidget::Font)
                                     .Collection("Links", &TTestWidget::Links)
                                     .Enum("Shape", &TTestWidget::Shape, &TTestWidget::SetShape, TestShapeInfo, tsCircle)
                                     .String("Caption", &TTestWidget::Caption, &TTestWidget::SetCaption)
                                     .Strings("Lines", &TTestWidget::Lines, &TTestWidget::SetLines)
                                     .Binary("Data", &TTestWidget::Data, &TTestWidget::SetData)
                                     .Color("Color", &TTestWidget::Color, &TTestWidget::SetColor, nullptr, 0)
                                     .Integer("Count", &TTestWidget::Count, &TTestWidget::SetCount, 0, 0, 255)
                                     .Bool("Enabled", &TTestWidget::Enabled, &TTestWidget::SetEnabled, true)
                                     .Event("OnClick", &TTestWidget::OnClick, &TTestWidget::SetOnClick)
                                     .Component<TTestWidget>("Buddy", &TTestWidget::Buddy, &TTestWidget::SetBuddy)
                                     .Build())
VCL_IMPLEMENT_CLASS(TTestForm, TClassBuilder<TTestForm, TComponent>("TTestForm")
                                   .String("Caption", &TTestForm::Caption, &TTestForm::SetCaption)
                                   .Method("WidgetClick", &TTestForm::WidgetClick)
                                   .Method("Measure", &TTestForm::Measure)
                                   .Build())

namespace {

// The flag exists only so that its initializer runs during static initialization, before the tests
// need the colour names.
const bool kColourNamesRegistered = [] {
  // The two functions must be inverses of each other: the first serves reading, the second
  // writing. A name known to just one of them would break the round trip.
  RegisterIdentToInt(
      pkColor,
      [](std::string_view ident, int64_t& value) {
        // Compares without regard to case, so TCRED is read as tcRed. Returning false tells the
        // reader the name is unknown, which it reports for clPuce.
        if (SameText(ident, "tcRed")) value = kTestRed;
        else if (SameText(ident, "tcSystemFace")) value = kTestSystemFace;
        else return false;
        return true;
      },
      [](int64_t value, std::string& ident) {
        // Returning false here is no error: the writer then puts out the number, as with Color =
        // 1193046 on Inner.
        if (value == kTestRed) ident = "tcRed";
        else if (value == kTestSystemFace) ident = "tcSystemFace";
        else return false;
        return true;
      });
  return true;
}();

// The writer's own form: reading it and writing again gives the same text.
const char* const kForm = R"(object Form1: TTestForm
  Caption = 'Demo'
  object Panel: TTestWidget
    Font.Name = 'Tahoma'
    Font.Height = -11
    Font.Style = [tyBold, tyUnderline]
    Links = <
      item
        Target = Later
        Weight = 2
      end
      item
        Target = Panel
      end
      item
      end>
    Shape = tsTriangle
    Caption = 'It''s'#13'two lines'
    Lines = (
      'first'
      ''
      'läst')
    Data = {
      000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F
      FF}
    Color = tcRed
    Count = 255
    Enabled = False
    OnClick = WidgetClick
    Buddy = Later
    object Inner: TTestWidget
      Tag = 7
      Links = <>
      Color = 1193046
    end
  end
  object Later: TTestWidget
    Links = <>
    Color = tcSystemFace
  end
end
)";

// Looks in the root whatever the nesting, since the root owns the widgets at each depth.
TTestWidget* Widget(TComponent* root, const char* name) { return As<TTestWidget>(root->FindComponent(name)); }

TEST(FormText, ReadsEveryKindOfValueAndWritesTheSameText) {
  // Entries left by tests that ran earlier would make the comparison below fail.
  LoadLog.clear();
  // Without an owner the new root belongs to the caller, and TOwned takes it over.
  TOwned<TComponent> root(CreateComponentFromText(kForm, nullptr));
  auto* form = As<TTestForm>(root.get());
  EXPECT_EQ(form->Name(), "Form1");
  EXPECT_EQ(form->Caption(), "Demo");
  // Panel, Inner and Later: Inner counts although it is nested in Panel.
  ASSERT_EQ(form->ComponentCount(), 3);
  EXPECT_EQ(form->Components(1)->Name(), "Inner");  // owned by the root in description order

  TTestWidget* panel = Widget(form, "Panel");
  TTestWidget* later = Widget(form, "Later");
  TTestWidget* inner = Widget(form, "Inner");
  EXPECT_EQ(inner->GetParentComponent(), panel);
  EXPECT_EQ(later->GetParentComponent(), nullptr);
  EXPECT_EQ(panel->Font()->Style(), 0b101);
  // The doubled quote stands for one quote, and #13 for a carriage return.
  EXPECT_EQ(panel->Caption(), "It's\rtwo lines");
  EXPECT_EQ(panel->Lines(), (std::vector<std::string>{"first", "", "läst"}));
  // The first line of the block holds the 32 bytes 00 to 1F and the second adds FF, 33 in total.
  EXPECT_EQ(panel->Data().size(), 33u);
  EXPECT_EQ(panel->Data().back(), 0xFF);
  EXPECT_EQ(panel->Color(), kTestRed);
  EXPECT_EQ(later->Color(), kTestSystemFace);
  EXPECT_EQ(inner->Tag(), 7);
  // The first link names a widget declared further down.
  ASSERT_EQ(panel->Links()->Count(), 3);
  EXPECT_EQ(As<TTestLink>(panel->Links()->Items(0))->Target(), later);
  EXPECT_EQ(As<TTestLink>(panel->Links()->Items(1))->Target(), panel);

  // Data() is the object the handler runs on and Name() its registered name. The writer needs that
  // name to put the event back into text.
  EXPECT_EQ(panel->OnClick().Data(), form);
  EXPECT_EQ(panel->OnClick().Name(), "WidgetClick");
  panel->OnClick()(panel);
  EXPECT_EQ(form->Clicks, (std::vector<TObject*>{panel}));

  // Loaded runs once references are resolved, while loading, the root last; then loading ends.
  EXPECT_EQ(LoadLog, (std::vector<std::string>{"Panel loading buddy=Later", "Inner loading buddy=none",
                                               "Later loading buddy=none", "Form1"}));
  EXPECT_EQ(panel->ComponentState() & csLoading, 0u);
  EXPECT_EQ(form->ComponentState() & csLoading, 0u);

  // An exact comparison, so indentation, property order, line breaks in lists and the choice
  // between a name and a number are all covered at once.
  EXPECT_EQ(WriteComponentText(form), kForm);
}

TEST(FormText, ReadsIntoAnExistingRootOfTheNamedClass) {
  TOwned<TTestForm> form(new TTestForm(nullptr));
  // The root's class must match the one named in the text, and its name is taken from the text.
  ReadComponentText(kForm, form.get());
  EXPECT_EQ(form->Name(), "Form1");
  EXPECT_EQ(form->ComponentCount(), 3);
  EXPECT_EQ(WriteComponentText(form.get()), kForm);

  // The same text with a root of another class has to be refused at its first line.
  TOwned<TTestWidget> widget(new TTestWidget(nullptr));
  try {
    ReadComponentText(kForm, widget.get());
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_STREQ(e.what(), "Line 1: expected class TTestWidget but found 'TTestForm'");
  }
}

// Other spellings of the same values, and the line the writer makes of each.
TEST(FormText, AcceptsEverySpellingOfAValue) {
  // Input is placed inside a widget; Written is the text expected after the four spaces of
  // indentation. Several inputs can lead to one line: $FF00000F and -16777201 are the same 32
  // bits, so both become tcSystemFace. Character codes are Unicode code points, so #8364, or
  // $20AC, gives the euro sign.
  struct {
    const char* Input;
    const char* Written;
  } const cases[] = {
      {"Count = $FF", "Count = 255"},
      {"Count = $0000000000000001", "Count = 1"},
      {"Color = -$1", "Color = -1"},
      {"Color = $FF00000F", "Color = tcSystemFace"},
      {"Color = -16777201", "Color = tcSystemFace"},
      {"Color = TCRED", "Color = tcRed"},
      {"Shape = TSSQUARE", "Shape = tsSquare"},
      {"Enabled = false", "Enabled = False"},
      {"Caption = 'a' +\n 'b'#9'c'", "Caption = 'ab'#9'c'"},
      {"Caption = #$41#66'C'", "Caption = 'ABC'"},
      {"Caption = #8364", "Caption = '€'"},
      {"Caption = ''''", "Caption = ''''"},
      {"Lines = ('a' + 'b'#13)", "Lines = (\n      'ab'#13)"},
      {"Data = { 0a 0B\n  0c }", "Data = {\n      0A0B0C}"},
      {"Font.Style = [ tyItalic ]", "Font.Style = [tyItalic]"},
      {"Links = < item weight = 3 end item end >", "Links = <\n      item\n        Weight = 3\n      end\n      item\n      end>"},
      {"OnClick = widgetclick", "OnClick = WidgetClick"},
  };
  for (const auto& c : cases) {
    // The keywords are in mixed case on purpose, to show that the reader accepts them in any case.
    const std::string text = std::string("OBJECT Form1: TTestForm\n  Object Panel: TTestWidget\n") + c.Input + "\n  END\nend";
    TOwned<TComponent> root;
    ASSERT_NO_THROW(root.reset(CreateComponentFromText(text, nullptr))) << c.Input;
    const std::string written = WriteComponentText(root.get());
    // The indentation and the closing line break are part of the search, so a line that merely
    // contains the expected text does not pass.
    EXPECT_NE(written.find(std::string("    ") + c.Written + "\n"), std::string::npos) << c.Input << "\n" << written;
  }
}

TEST(FormText, ValuesThatSayNothingAreNotWritten) {
  TOwned<TTestForm> form(new TTestForm(nullptr));
  auto* widget = new TTestWidget(form.get());
  // Outside the form but with a name of its own, so the missing Buddy line cannot be put down to
  // an empty name.
  TOwned<TTestWidget> stranger(new TTestWidget(nullptr));
  stranger->SetName("Stranger");
  widget->SetBuddy(stranger.get());                                           // not findable when reading
  widget->SetOnClick(TNotifyEvent(form.get(), [](TObject*) {}, std::string()));  // no published name
  widget->Font()->SetStyle(0);
  // Neither object has a name, so the class follows the keyword directly. An empty collection is
  // still written, as <>.
  EXPECT_EQ(WriteComponentText(form.get()), "object TTestForm\n  object TTestWidget\n    Links = <>\n  end\nend\n");
}

// Texts of every shape go through the writer's quoting and come back unchanged.
TEST(FormText, StringsSurviveWritingAndReading) {
  // The length 10 is given because a plain literal would end at its embedded null. In the string
  // of 63 x's the two multi-byte characters take bytes 63 to 67, a place where splitting a long
  // string by bytes could cut a character in half. The last string is not valid UTF-8 and must
  // still come back byte for byte.
  const std::string cases[] = {
      "",
      "'",
      "a\r\nb",
      std::string("nul\0inside", 10),
      "\x7F\x01",
      std::string(150, 'x'),
      std::string(63, 'x') + "ä€" + std::string(70, 'y'),
      "#13 'quoted' + ",
      "\xFF\xFE not UTF-8",
  };
  for (const std::string& value : cases) {
    TOwned<TTestForm> form(new TTestForm(nullptr));
    form->SetCaption(value);
    const std::string text = WriteComponentText(form.get());
    TOwned<TComponent> copy(CreateComponentFromText(text, nullptr));
    EXPECT_EQ(As<TTestForm>(copy.get())->Caption(), value) << text;
  }
}

// The second Links list replaces the first, whose item was still waiting for Later to be declared.
// That pending reference has to go with its item; otherwise resolving it would write to an item no
// longer in the collection.
TEST(FormText, ReferencesInReplacedItemsAreDropped) {
  const char* text = R"(object Form1: TTestForm
  object Panel: TTestWidget
    Links = <
      item
        Target = Later
      end>
    Links = <
      item
        Weight = 1
      end>
  end
  object Later: TTestWidget
  end
end)";
  TOwned<TComponent> root(CreateComponentFromText(text, nullptr));
  TTestWidget* panel = Widget(root.get(), "Panel");
  ASSERT_EQ(panel->Links()->Count(), 1);
  // Null shows that the old reference was not carried over to the new item in the same position.
  EXPECT_EQ(As<TTestLink>(panel->Links()->Items(0))->Target(), nullptr);
}

std::string Nested(int depth) {
  std::string text = "object Form1: TTestForm\n";
  for (int i = 0; i < depth; ++i) text += "object TTestWidget\n";
  // One more "end" than there are widgets, for the form itself.
  for (int i = 0; i <= depth; ++i) text += "end\n";
  return text;
}

std::string Siblings(int count) {
  std::string text = "object Form1: TTestForm\n";
  for (int i = 0; i < count; ++i) text += "object TTestWidget end\n";
  return text + "end\n";
}

std::string Items(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "item end\n";
  return text;
}

// EF BB BF is the byte order mark in UTF-8. The lines here end in a lone carriage return, which
// must also work as a line end.
TEST(FormText, ByteOrderMarkIsSkipped) {
  TOwned<TComponent> root(CreateComponentFromText("\xEF\xBB\xBFobject Form1: TTestForm\r  Caption = 'x'\rend", nullptr));
  EXPECT_EQ(As<TTestForm>(root.get())->Caption(), "x");
}

TEST(FormText, BadTextNamesTheLineAndLeavesNothingBehind) {
  const std::string head = "object Form1: TTestForm\n  object Panel: TTestWidget\n";
  // Error need only be part of the message, so some entries stop early. The character codes sit at
  // the edges: 1114112 is $110000, one past the last Unicode code point, and 55296 is $D800, the
  // first surrogate. The UTF-16 texts give their length because they contain null bytes.
  struct {
    std::string Text;
    const char* Error;
  } const cases[] = {
      {"", "Line 1: expected 'object' but found end of text"},
      {"object Form1: TTestForm\n  Caption 'x'\nend", "Line 2: expected '=' but found a string"},
      {"object Form1: TNoSuchClass\nend", "Line 1: unknown class 'TNoSuchClass'"},
      {"object Form1: TTestForm\n  object Font1: TTestFont\n  end\nend", "Line 2: class 'TTestFont' is not a component"},
      {"object Form1: TTestForm\n  Colour = 1\nend", "Line 2: unknown property 'Colour' of TTestForm"},
      {"object Form1: TTestForm\n  Caption = @\nend", "Line 2: unexpected '@'"},
      {"object Form1: TTestForm\n  Caption = \x01\nend", "Line 2: unexpected character $01"},
      {"object Form1: TTestForm\nend\nextra", "Line 3: expected end of text but found 'extra'"},
      {head + "Shape = tsHexagon\nend end", "Line 3: unknown value 'tsHexagon' of property 'Shape'"},
      {head + "Count = 'x'\nend end", "Line 3: expected an integer but found a string"},
      {head + "Count = 256\nend end", "Line 3: value 256 of property 'Count' is outside 0 .. 255"},
      {head + "Count = -1\nend end", "Line 3: value -1 of property 'Count' is outside 0 .. 255"},
      {head + "Count = 99999999999999999999\nend end", "Line 3: integer 9999999999999999999"},
      {head + "Count = 12ab\nend end", "Line 3: bad number '12ab'"},
      {head + "Color = $100000000\nend end", "Line 3: value $100000000 of property 'Color' is outside"},
      {head + "Color = clPuce\nend end", "Line 3: unknown value 'clPuce' of property 'Color'"},
      {head + "Enabled = 1\nend end", "Line 3: expected True or False but found '1'"},
      {head + "Font.Style = [tyBold, tyWavy]\nend end", "Line 3: unknown value 'tyWavy' of property 'Style'"},
      {head + "Font.Style = [tyBold tyItalic]\nend end", "Line 3: expected ',' but found 'tyItalic'"},
      {head + "Font.Style = [, tyBold]\nend end", "Line 3: expected a set element or ']' but found ','"},
      {head + "Font = 1\nend end", "Line 3: property 'Font' is an object"},
      {head + "Font.Size = 1\nend end", "Line 3: unknown property 'Font.Size' of TTestFont"},
      {head + "Caption.Size = 1\nend end", "Line 3: property 'Caption' has no sub-properties"},
      {head + "Caption = 'abc\nend end", "Line 3: unterminated string"},
      {head + "Caption = 'a' +\nend end", "Line 4: expected a string but found 'end'"},
      {head + "Caption = #\nend end", "Line 3: expected a character code after '#'"},
      {head + "Caption = #1114112\nend end", "Line 3: character code out of range"},
      {head + "Caption = #55296\nend end", "Line 3: character code 55296 is not a character"},
      {head + "Lines = ('a' 1)\nend end", "Line 3: expected a string but found '1'"},
      {head + "Data = {0G}\nend end", "Line 3: bad hex digit 'G' in binary data"},
      {head + "Data = {\nABC}\nend end", "Line 4: odd number of hex digits in binary data"},
      {head + "Data = 'AB'\nend end", "Line 3: expected '{' but found a string"},
      {head + "Data = {00\n", "Line 4: expected '}' but found end of text"},
      {head + "Links = < thing end >\nend end", "Line 3: expected 'item' but found 'thing'"},
      {head + "Links = <\nitem\nBogus = 1\nend>\nend end", "Line 5: unknown property 'Bogus' of TTestLink"},
      {head + "Links = <\nitem\nTarget = Nobody\nend>\nend end", "Line 5: unknown component 'Nobody'"},
      {head + "Buddy = Form1\nend end", "Line 3: component 'Form1' is a TTestForm, not a TTestWidget"},
      {head + "Buddy = 'Panel'\nend end", "Line 3: expected a component name but found a string"},
      {head + "OnClick = Nope\nend end", "Line 3: unknown method 'Nope' of TTestForm"},
      {head + "OnClick = Measure\nend end", "Line 3: Method 'Measure' does not have the parameters of this event"},
      {head + "end\nobject Panel: TTestWidget\nend end", "Line 4: A component named Panel already exists"},
      {head + "end\nobject 9: TTestWidget\nend end", "Line 4: expected a component name but found '9'"},
      {head, "Line 3: expected a property name or 'end' but found end of text"},
      {Nested(200), "Line 201: objects nested deeper than 200 levels"},
      {Siblings(10001), "Line 10002: more than 10000 objects in one description"},
      {head + "Links = <\n" + Items(10000) + ">\nend end", "Line 10003: more than 10000 objects in one description"},
      {head + "Font.Style = [tyBold,]\nend end", "Line 3: expected a set element after ',' but found ']'"},
      {head + "end\nobject form1: TTestWidget\nend end", "Line 4: A component named form1 already exists"},
      // A carriage return, a line feed or the pair of them ends one line.
      {"object Form1: TTestForm\r  object Panel: TTestWidget\r  Caption 'x'\rend end", "Line 3: expected '='"},
      {"object Form1: TTestForm\r\n\r\n\rCaption 'x'\nend", "Line 4: expected '='"},
      {head + "Data = {\r00\rABC}\rend end", "Line 5: odd number of hex digits in binary data"},
      {std::string("\xFF\xFEo\0b\0", 6), "Line 1: the description is UTF-16 text; a form description must be UTF-8 text"},
      {std::string("o\0b\0j\0", 6), "Line 1: the description is UTF-16 text"},
  };
  // Each text is read twice, once creating a root and once into an existing one, as the two ways
  // have different things to undo.
  for (const auto& c : cases) {
    try {
      TOwned<TComponent> root(CreateComponentFromText(c.Text, nullptr));
      ADD_FAILURE() << "read without error:\n" << c.Text;
    } catch (const EReadError& e) {
      EXPECT_NE(std::string(e.what()).find(c.Error), std::string::npos) << e.what() << "\nexpected: " << c.Error;
    }
    // Reading into an existing root frees what the read made and restores the root's name.
    TOwned<TTestForm> form(new TTestForm(nullptr));
    // Differs from the Form1 used in the texts, so a name taken over before the error would be
    // noticed.
    form->SetName("Before");
    EXPECT_THROW(ReadComponentText(c.Text, form.get()), EReadError) << c.Text;
    EXPECT_EQ(form->ComponentCount(), 0) << c.Text;
    EXPECT_EQ(form->Name(), "Before") << c.Text;
    EXPECT_EQ(form->ComponentState() & csLoading, 0u) << c.Text;
  }
  // The deepest nesting allowed: 199 widgets and the form make exactly 200 levels.
  EXPECT_NO_THROW(TOwned<TComponent>(CreateComponentFromText(Nested(199), nullptr)));
}

// Text from outside the program makes one component of the class asked for,
// or of a class inheriting from it, with its properties and collections; any
// other class, and any object inside, is refused before it is made.
TEST(FormText, LoneReadingMakesOnlyTheComponentAskedFor) {
  const std::string widget = "object W: TTestWidget\n  Caption = 'x'\n  Links = <\n    item\n      Weight = 2\n    end>\nend\n";
  // Asking for the base class must accept the widget as well, and still create a TTestWidget, not
  // a bare TComponent.
  for (const TClassInfo* asked : {&TTestWidget::StaticClass(), &TComponent::StaticClass()}) {
    SCOPED_TRACE(asked->Name);
    TOwned<TComponent> read(CreateLoneComponentFromText(widget, *asked, nullptr));
    const auto* readWidget = dynamic_cast<const TTestWidget*>(read.get());
    ASSERT_NE(readWidget, nullptr);
    EXPECT_EQ(readWidget->Caption(), "x");
    EXPECT_EQ(readWidget->Links()->Count(), 1);
  }
  // The second and third cases ask for TComponent, so the form itself is acceptable and the error
  // comes from the object inside it. TNoSuchClass gets that same error and not one about an
  // unknown class, so the nested object is refused before its class matters.
  struct {
    std::string Text;
    const TClassInfo& Asked;
    const char* Error;
  } const cases[] = {
      {"object F: TTestForm\nend\n", TTestWidget::StaticClass(), "Line 1: describes a TTestForm, not a TTestWidget"},
      {"object F: TTestForm\n  object P: TTestWidget\n  end\nend\n", TComponent::StaticClass(),
       "Line 2: an object (TTestWidget) inside a TTestForm, which holds none"},
      {"object F: TTestForm\n  object TNoSuchClass\n  end\nend\n", TComponent::StaticClass(),
       "Line 2: an object (TNoSuchClass) inside a TTestForm"},
  };
  for (const auto& c : cases) {
    try {
      TOwned<TComponent> read(CreateLoneComponentFromText(c.Text, c.Asked, nullptr));
      ADD_FAILURE() << "read without error:\n" << c.Text;
    } catch (const EReadError& e) {
      EXPECT_NE(std::string(e.what()).find(c.Error), std::string::npos) << e.what() << "\nexpected: " << c.Error;
    }
  }
}

TEST(FormText, CreatedRootJoinsItsOwnerUnderAFreeName) {
  TOwned<TComponent> owner(new TComponent(nullptr));
  // Not a leak: the owner passed in holds the component.
  new TComponent(owner.get());
  owner->Components(0)->SetName("Form1");
  // The name is taken in the owner, so reading fails, and the count that follows shows that the
  // rejected form did not stay behind.
  EXPECT_THROW(CreateComponentFromText("object Form1: TTestForm\nend", owner.get()), EReadError);
  EXPECT_EQ(owner->ComponentCount(), 1);
  // Kept as a plain pointer because the owner now has the form; wrapping it in TOwned too would
  // give it two owners.
  TComponent* form = CreateComponentFromText("object Form2: TTestForm\nend", owner.get());
  EXPECT_EQ(form->Owner(), owner.get());
  // Spelled in lower case to show that the lookup ignores case.
  EXPECT_EQ(owner->FindComponent("form2"), form);
}

}  // namespace
