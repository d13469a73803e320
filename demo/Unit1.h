#pragma once
// The demonstration window: menus full of sample items painted by KelvMenu1,
// and a column of controls that change KelvMenu1's settings while the program
// runs. The window is built from its form description, Unit1.dfm, which binds
// the handlers below by name.

#include "component/KelvMenu3.h"
#include "vcl/Classes.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Graphics.h"
#include "vcl/ImgList.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

class TForm1 : public TForm {
  VCL_DECLARE_CLASS(TForm1)
 public:
  // Builds the window from its form description, then runs OnCreate.
  explicit TForm1(TComponent* AOwner);

  // The parts of the window, found by name once the description is read.
  TLabel* Label1 = nullptr;
  TLabel* Label2 = nullptr;
  TLabel* Label3 = nullptr;
  TRadioButton* Rect = nullptr;
  TRadioButton* RoundRect = nullptr;
  TLabeledEdit* LabeledEdit1 = nullptr;
  TLabeledEdit* LabeledEdit2 = nullptr;
  TLabeledEdit* LabeledEdit3 = nullptr;
  TLabeledEdit* LabeledEdit4 = nullptr;
  TCheckBox* CheckBox1 = nullptr;
  // The button keeps its stored name; the form's own font is TForm::Font().
  TButton* Font = nullptr;
  TLabeledEdit* LabeledEdit5 = nullptr;
  TComboBox* ComboBox4 = nullptr;
  TCheckBox* CheckBox2 = nullptr;
  TCheckBox* CheckBox3 = nullptr;
  TLabeledEdit* LabeledEdit6 = nullptr;
  TLabeledEdit* LabeledEdit7 = nullptr;
  TCheckBox* CheckBox4 = nullptr;
  TCheckBox* CheckBox5 = nullptr;
  TComboBox* ComboBox1 = nullptr;

  TMainMenu* MainMenu1 = nullptr;
  TMenuItem* File1 = nullptr;
  TMenuItem* Reopen1 = nullptr;
  TMenuItem* bexrn1 = nullptr;
  TMenuItem* alvarn321 = nullptr;
  TMenuItem* LeftToRight1 = nullptr;
  TMenuItem* RightToLeft1 = nullptr;
  TMenuItem* Exit1 = nullptr;
  TMenuItem* Help1 = nullptr;
  TPopupMenu* PopupMenu1 = nullptr;
  TMenuItem* bexrn2 = nullptr;
  TMenuItem* alvarn322 = nullptr;
  TImageList* ImageList1 = nullptr;
  TImageList* ImageList2 = nullptr;
  TKelvMenu* KelvMenu1 = nullptr;
  TFontDialog* FontDialog1 = nullptr;
  TImageList* ImageList3 = nullptr;
  TImageList* ImageList4 = nullptr;

  // Published handlers, bound by the form description.
  void FormCreate(TObject* Sender);
  void Label1Click(TObject* Sender);
  void RectClick(TObject* Sender);
  void LabeledEdit1Change(TObject* Sender);
  void LabeledEdit2Change(TObject* Sender);
  void LabeledEdit3Change(TObject* Sender);
  void LabeledEdit4Change(TObject* Sender);
  void LabeledEdit5Change(TObject* Sender);
  void LabeledEdit6Change(TObject* Sender);
  void LabeledEdit7Change(TObject* Sender);
  void CheckBox1Click(TObject* Sender);
  void CheckBox2Click(TObject* Sender);
  void CheckBox3Click(TObject* Sender);
  void CheckBox4Click(TObject* Sender);
  void CheckBox5Click(TObject* Sender);
  void ComboBox1Change(TObject* Sender);
  void ComboBox4Change(TObject* Sender);
  void FontClick(TObject* Sender);
  void LeftToRight1Click(TObject* Sender);
  void RightToLeft1Click(TObject* Sender);
  void bexrn1Click(TObject* Sender);
  void alvarn321Click(TObject* Sender);
  void alvarn321MeasureItem(TObject* Sender, TCanvas* ACanvas, int& Width, int& Height);
  void Help1MeasureItem(TObject* Sender, TCanvas* ACanvas, int& Width, int& Height);
  void KelvMenu1DrawCheckMark(TObject* Sender, TCanvas* ACanvas, TRect ARect, bool& ADrawDefault);
  void KelvMenu1MeasureImageBack(TObject* Sender, TCanvas* ACanvas, int& AWidth, int& AHeight);

 protected:
  void Loaded() override;

 private:
  // The part of the window with that name, checked to be a T.
  template <class T>
  void FindPart(T*& Field, const char* Name) {
    Field = As<T>(FindComponent(Name));
  }
  // Opens a page under the component maker's home page in the default browser.
  void OpenHomepage(const std::string& Page);
};

extern TForm1* Form1;
