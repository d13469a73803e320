#include "demo/Unit1.h"

#include <cstdint>
#include <string>

#include "Unit1Form.h"
#include "vcl/FormText.h"
#include "vcl/SysUtils.h"
#include "vcl/Windows.h"

TForm1* Form1 = nullptr;

VCL_IMPLEMENT_CLASS(TForm1, (TClassBuilder<TForm1, TForm>("TForm1")
                                 .Method("FormCreate", &TForm1::FormCreate)
                                 .Method("Label1Click", &TForm1::Label1Click)
                                 .Method("RectClick", &TForm1::RectClick)
                                 .Method("LabeledEdit1Change", &TForm1::LabeledEdit1Change)
                                 .Method("LabeledEdit2Change", &TForm1::LabeledEdit2Change)
                                 .Method("LabeledEdit3Change", &TForm1::LabeledEdit3Change)
                                 .Method("LabeledEdit4Change", &TForm1::LabeledEdit4Change)
                                 .Method("LabeledEdit5Change", &TForm1::LabeledEdit5Change)
                                 .Method("LabeledEdit6Change", &TForm1::LabeledEdit6Change)
                                 .Method("LabeledEdit7Change", &TForm1::LabeledEdit7Change)
                                 .Method("CheckBox1Click", &TForm1::CheckBox1Click)
                                 .Method("CheckBox2Click", &TForm1::CheckBox2Click)
                                 .Method("CheckBox3Click", &TForm1::CheckBox3Click)
                                 .Method("CheckBox4Click", &TForm1::CheckBox4Click)
                                 .Method("CheckBox5Click", &TForm1::CheckBox5Click)
                                 .Method("ComboBox1Change", &TForm1::ComboBox1Change)
                                 .Method("ComboBox4Change", &TForm1::ComboBox4Change)
                                 .Method("FontClick", &TForm1::FontClick)
                                 .Method("LeftToRight1Click", &TForm1::LeftToRight1Click)
                                 .Method("RightToLeft1Click", &TForm1::RightToLeft1Click)
                                 .Method("bexrn1Click", &TForm1::bexrn1Click)
                                 .Method("alvarn321Click", &TForm1::alvarn321Click)
                                 .Method("alvarn321MeasureItem", &TForm1::alvarn321MeasureItem)
                                 .Method("Help1MeasureItem", &TForm1::Help1MeasureItem)
                                 .Method("KelvMenu1DrawCheckMark", &TForm1::KelvMenu1DrawCheckMark)
                                 .Method("KelvMenu1MeasureImageBack", &TForm1::KelvMenu1MeasureImageBack)
                                 .Build()))

namespace {

// What an edit box's setting becomes while its text is not a number.
constexpr int kCurvatureFallback = 3;
constexpr int kOffsetFallback = 1;
constexpr int kShadowAlphaFallback = 1;

// The promotional items have a fixed size, whatever their caption and font.
constexpr int kPromotionWidth = 270;
constexpr int kPromotionHeight = 40;
constexpr int kHelpBarItemWidth = 50;
// The items of the main menu's Reopen submenu get a large image column.
constexpr int kReopenImageCell = 50;

// Image 7 of ImageList1 is the custom check mark, drawn this far into the image cell.
constexpr int kCheckMarkImage = 7;
constexpr int kCheckMarkLeft = 1;
constexpr int kCheckMarkTop = 2;

constexpr const char* kBexrnCaption =
    "Add recent files menu to your appliction easily\ronly by dropping TBexorin on your form";
constexpr const char* kAlvarnCaption = "Add 32bit with alpha-channel icons\rinto your program by TKelvAlvarin";
constexpr const char* kBexrnPage = "pro.html?id=bexrn";
constexpr const char* kAlvarnPage = "pro.html?id=alvarn";

// Shifts a coordinate the way the platform's 32-bit arithmetic does: it wraps, never overflows.
int ShiftedBy(int Value, int Offset) {
  return static_cast<int>(static_cast<uint32_t>(Value) + static_cast<uint32_t>(Offset));
}

// A combo box's item index as the enumeration value of that ordinal; false for
// an index outside the enumeration's Count values (no item chosen).
template <class E>
bool OrdinalOf(int ItemIndex, int Count, E& Value) {
  if (ItemIndex < 0 || ItemIndex >= Count) return false;
  Value = static_cast<E>(ItemIndex);
  return true;
}

}  // namespace

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
  ReadComponentText(kUnit1FormText, this);
}

void TForm1::Loaded() {
  TForm::Loaded();
  FindPart(Label1, "Label1");
  FindPart(Label2, "Label2");
  FindPart(Label3, "Label3");
  FindPart(Rect, "Rect");
  FindPart(RoundRect, "RoundRect");
  FindPart(LabeledEdit1, "LabeledEdit1");
  FindPart(LabeledEdit2, "LabeledEdit2");
  FindPart(LabeledEdit3, "LabeledEdit3");
  FindPart(LabeledEdit4, "LabeledEdit4");
  FindPart(CheckBox1, "CheckBox1");
  FindPart(Font, "Font");
  FindPart(LabeledEdit5, "LabeledEdit5");
  FindPart(ComboBox4, "ComboBox4");
  FindPart(CheckBox2, "CheckBox2");
  FindPart(CheckBox3, "CheckBox3");
  FindPart(LabeledEdit6, "LabeledEdit6");
  FindPart(LabeledEdit7, "LabeledEdit7");
  FindPart(CheckBox4, "CheckBox4");
  FindPart(CheckBox5, "CheckBox5");
  FindPart(ComboBox1, "ComboBox1");
  FindPart(MainMenu1, "MainMenu1");
  FindPart(File1, "File1");
  FindPart(Reopen1, "Reopen1");
  FindPart(bexrn1, "bexrn1");
  FindPart(alvarn321, "alvarn321");
  FindPart(LeftToRight1, "LeftToRight1");
  FindPart(RightToLeft1, "RightToLeft1");
  FindPart(Exit1, "Exit1");
  FindPart(Help1, "Help1");
  FindPart(PopupMenu1, "PopupMenu1");
  FindPart(bexrn2, "bexrn2");
  FindPart(alvarn322, "alvarn322");
  FindPart(ImageList1, "ImageList1");
  FindPart(ImageList2, "ImageList2");
  FindPart(KelvMenu1, "KelvMenu1");
  FindPart(FontDialog1, "FontDialog1");
  FindPart(ImageList3, "ImageList3");
  FindPart(ImageList4, "ImageList4");
}

void TForm1::FormCreate(TObject* /*Sender*/) {
  bexrn1->SetCaption(kBexrnCaption);
  alvarn321->SetCaption(kAlvarnCaption);
  bexrn2->SetCaption(bexrn1->Caption());
  alvarn322->SetCaption(alvarn321->Caption());
  KelvMenu1->AttachMenuItems();
}

// ---------------------------------------------------------------------------
// Settings of KelvMenu1

void TForm1::RectClick(TObject* /*Sender*/) { KelvMenu1->SetSelectionShape(Rect->Checked() ? ssRect : ssRoundRect); }

void TForm1::LabeledEdit1Change(TObject* /*Sender*/) {
  KelvMenu1->SetCurvatureX(StrToIntDef(LabeledEdit1->Text(), kCurvatureFallback));
}
void TForm1::LabeledEdit2Change(TObject* /*Sender*/) {
  KelvMenu1->SetCurvatureY(StrToIntDef(LabeledEdit2->Text(), kCurvatureFallback));
}
void TForm1::LabeledEdit3Change(TObject* /*Sender*/) {
  KelvMenu1->SetShadowPosX(StrToIntDef(LabeledEdit3->Text(), kOffsetFallback));
}
void TForm1::LabeledEdit4Change(TObject* /*Sender*/) {
  KelvMenu1->SetShadowPosY(StrToIntDef(LabeledEdit4->Text(), kOffsetFallback));
}
// The opacity keeps the low 8 bits of the number typed: 300 gives 44, -1 gives 255.
void TForm1::LabeledEdit5Change(TObject* /*Sender*/) {
  KelvMenu1->SetShadowAlpha(static_cast<uint8_t>(StrToIntDef(LabeledEdit5->Text(), kShadowAlphaFallback)));
}
void TForm1::LabeledEdit6Change(TObject* /*Sender*/) {
  KelvMenu1->SetImagePosX(StrToIntDef(LabeledEdit6->Text(), kOffsetFallback));
}
void TForm1::LabeledEdit7Change(TObject* /*Sender*/) {
  KelvMenu1->SetImagePosY(StrToIntDef(LabeledEdit7->Text(), kOffsetFallback));
}

void TForm1::CheckBox1Click(TObject* /*Sender*/) { KelvMenu1->SetShowImageShadow(CheckBox1->Checked()); }
void TForm1::CheckBox2Click(TObject* /*Sender*/) { KelvMenu1->SetCustomCheckMark(CheckBox2->Checked()); }
void TForm1::CheckBox3Click(TObject* /*Sender*/) { KelvMenu1->SetRTLReading(CheckBox3->Checked()); }
void TForm1::CheckBox4Click(TObject* /*Sender*/) { KelvMenu1->SetCenterImageX(CheckBox4->Checked()); }
void TForm1::CheckBox5Click(TObject* /*Sender*/) { KelvMenu1->SetCenterImageY(CheckBox5->Checked()); }

// The items of both combo boxes are the enumerations' values in ordinal order.
void TForm1::ComboBox1Change(TObject* /*Sender*/) {
  TDrawingStyle style;
  if (OrdinalOf(ComboBox1->ItemIndex(), static_cast<int>(DrawingStyleInfo.Names.size()), style))
    KelvMenu1->SetSelectedDrawingStyle(style);
}
void TForm1::ComboBox4Change(TObject* /*Sender*/) {
  TKelvMenuColorScheme scheme;
  if (OrdinalOf(ComboBox4->ItemIndex(), static_cast<int>(KelvMenuColorSchemeInfo.Names.size()), scheme))
    KelvMenu1->SetColorScheme(scheme);
}

// The dialog opens with the menus' font; the bar is repainted even after a cancel.
void TForm1::FontClick(TObject* /*Sender*/) {
  FontDialog1->Font()->Assign(KelvMenu1->Font());
  if (FontDialog1->Execute()) KelvMenu1->SetFont(FontDialog1->Font());
  DrawMenuBar(Handle());
}

// ---------------------------------------------------------------------------
// Reading order of the window and its menus

void TForm1::LeftToRight1Click(TObject* /*Sender*/) {
  SetBiDiMode(bdLeftToRight);
  LeftToRight1->SetChecked(true);
}

void TForm1::RightToLeft1Click(TObject* /*Sender*/) {
  SetBiDiMode(bdRightToLeft);
  RightToLeft1->SetChecked(true);
}

// ---------------------------------------------------------------------------
// Web links

void TForm1::OpenHomepage(const std::string& Page) {
  const std::string address = KelvMenu1->GetHomepage() + Page;
  ShellExecuteA(Handle(), "Open", address.c_str(), "", "", SW_SHOW);
}

void TForm1::Label1Click(TObject* /*Sender*/) { OpenHomepage(""); }
void TForm1::bexrn1Click(TObject* /*Sender*/) { OpenHomepage(kBexrnPage); }
void TForm1::alvarn321Click(TObject* /*Sender*/) { OpenHomepage(kAlvarnPage); }

// ---------------------------------------------------------------------------
// Hooks into measuring and painting

void TForm1::alvarn321MeasureItem(TObject* /*Sender*/, TCanvas* /*ACanvas*/, int& Width, int& Height) {
  Width = kPromotionWidth;
  Height = kPromotionHeight;
}

void TForm1::Help1MeasureItem(TObject* /*Sender*/, TCanvas* /*ACanvas*/, int& Width, int& /*Height*/) {
  Width = kHelpBarItemWidth;
}

// Leaves ADrawDefault False: the picture replaces the built-in check mark.
void TForm1::KelvMenu1DrawCheckMark(TObject* /*Sender*/, TCanvas* ACanvas, TRect ARect, bool& /*ADrawDefault*/) {
  ImageList1->Draw(ACanvas, ShiftedBy(ARect.Left, kCheckMarkLeft), ShiftedBy(ARect.Top, kCheckMarkTop),
                   kCheckMarkImage, true);
}

void TForm1::KelvMenu1MeasureImageBack(TObject* Sender, TCanvas* /*ACanvas*/, int& AWidth, int& AHeight) {
  if (As<TMenuItem>(Sender)->Parent() != Reopen1) return;
  AWidth = kReopenImageCell;
  AHeight = kReopenImageCell;
}
