#pragma once
// The menu painter: a non-visual component that measures and paints every item
// of its owner's owner-drawn menus with flat colour schemes, an image column,
// selection frames, image drop shadows, disabled-state image pairs and check marks.

#include <cstdint>
#include <string>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/Graphics.h"
#include "vcl/ImgList.h"

class TMenuItem;

enum TKelvMenuSelectedShape : uint8_t { ssRect, ssRoundRect };

enum TKelvMenuColorScheme : uint8_t {
  csWindows, csBlue, csOlive, csSilver, csSky, csBlack, csOrange, csPurple, csGreen, csRed, csCustom
};

extern const TEnumInfo KelvMenuSelectedShapeInfo;
extern const TEnumInfo KelvMenuColorSchemeInfo;

// Sender is the menu item being painted; ARect is the item's image cell;
// ADrawDefault comes in False and asks for the built-in check mark when set.
using TKelvMenuDrawCheckMark = TEvent<TObject* /*Sender*/, TCanvas* /*ACanvas*/, TRect /*ARect*/,
                                      bool& /*ADrawDefault*/>;
// Sender is the menu item being measured or painted; AWidth and AHeight hold
// the image cell computed so far, and what the handler leaves is the cell.
using TKelvMenuMeasureImageBack = TEvent<TObject* /*Sender*/, TCanvas* /*ACanvas*/, int& /*AWidth*/,
                                         int& /*AHeight*/>;

class TKelvMenu;

// One pair: the image list shown normally and the one shown for disabled items.
class TKelvDisabledImagesLinker : public TCollectionItem {
  VCL_DECLARE_CLASS(TKelvDisabledImagesLinker)
 public:
  explicit TKelvDisabledImagesLinker(TCollection* Collection);

  TCustomImageList* ImageList() const { return image_list_; }
  void SetImageList(TCustomImageList* value);
  TCustomImageList* DisabledImageList() const { return disabled_image_list_; }
  void SetDisabledImageList(TCustomImageList* value);

  void Assign(TPersistent* Source) override;
  std::string GetDisplayName() const override;

 protected:
  void AssignTo(TPersistent* Dest) override;

 private:
  TCustomImageList* image_list_ = nullptr;
  TCustomImageList* disabled_image_list_ = nullptr;
};

// The component's pairs, in lookup order.
class TKelvDisabledImages : public TOwnedCollection {
  VCL_DECLARE_CLASS(TKelvDisabledImages)
 public:
  explicit TKelvDisabledImages(TKelvMenu* AOwner);
  // Raises EListError for an index outside the collection.
  TKelvDisabledImagesLinker* GetLinker(int Index) const;
};

class TKelvMenu : public TComponent {
  VCL_DECLARE_CLASS(TKelvMenu)
 public:
  explicit TKelvMenu(TComponent* AOwner);
  ~TKelvMenu() override;

  // The shortcut column: an item with a shortcut is measured this much wider
  // than its caption and shortcut texts, and the shortcut ends (starts, right
  // to left) this far from the item's trailing edge.
  static constexpr int ShortCutSpace = 25;
  static constexpr int ShortCutMargin = 13;
  // The caption starts this far after the image column.
  static constexpr int CaptionGap = 6;

  // The twelve colours. Writing a different value turns the scheme into csCustom.
  TColor BackColor() const { return back_color_; }
  void SetBackColor(TColor Value);
  TColor ImageBackColor() const { return image_back_color_; }
  void SetImageBackColor(TColor Value);
  TColor LineColor() const { return line_color_; }
  void SetLineColor(TColor Value);
  TColor TextColor() const { return text_color_; }
  void SetTextColor(TColor Value);
  TColor DisableTextColor() const { return disable_text_color_; }
  void SetDisableTextColor(TColor Value);
  TColor ShadowColor() const { return shadow_color_; }
  void SetShadowColor(TColor Value);
  TColor CheckColor() const { return check_color_; }
  void SetCheckColor(TColor Value);
  TColor MenuBarColor() const { return menu_bar_color_; }
  void SetMenuBarColor(TColor Value);
  TColor SelectedBackColor() const { return selected_back_color_; }
  void SetSelectedBackColor(TColor Value);
  TColor SelectedBorderColor() const { return selected_border_color_; }
  void SetSelectedBorderColor(TColor Value);
  TColor SelectedTextColor() const { return selected_text_color_; }
  void SetSelectedTextColor(TColor Value);
  TColor SelectedCheckColor() const { return selected_check_color_; }
  void SetSelectedCheckColor(TColor Value);
  // The stored predicate of the twelve colours: they are saved only in csCustom.
  bool IsColorStored() const { return color_scheme_ == csCustom; }

  TKelvMenuSelectedShape SelectionShape() const { return selection_shape_; }
  void SetSelectionShape(TKelvMenuSelectedShape Value) { selection_shape_ = Value; }
  int CurvatureX() const { return curvature_x_; }
  void SetCurvatureX(int Value) { curvature_x_ = Value; }
  int CurvatureY() const { return curvature_y_; }
  void SetCurvatureY(int Value) { curvature_y_ = Value; }
  int ShadowPosX() const { return shadow_pos_x_; }
  void SetShadowPosX(int Value) { shadow_pos_x_ = Value; }
  int ShadowPosY() const { return shadow_pos_y_; }
  void SetShadowPosY(int Value) { shadow_pos_y_ = Value; }
  int ImagePosX() const { return image_pos_x_; }
  void SetImagePosX(int Value) { image_pos_x_ = Value; }
  int ImagePosY() const { return image_pos_y_; }
  void SetImagePosY(int Value) { image_pos_y_ = Value; }

  TFont* Font() const { return font_; }
  // Copies Value's attributes into the component's own font; raises the
  // assignment error for none or an object that is not a font.
  void SetFont(TFont* Value);

  bool ShowImageShadow() const { return show_image_shadow_; }
  void SetShowImageShadow(bool Value) { show_image_shadow_ = Value; }
  bool RTLReading() const { return rtl_reading_; }
  void SetRTLReading(bool Value) { rtl_reading_ = Value; }
  bool CustomCheckMark() const { return custom_check_mark_; }
  void SetCustomCheckMark(bool Value) { custom_check_mark_ = Value; }
  bool CenterImageX() const { return center_image_x_; }
  void SetCenterImageX(bool Value) { center_image_x_ = Value; }
  bool CenterImageY() const { return center_image_y_; }
  void SetCenterImageY(bool Value) { center_image_y_ = Value; }

  // The component maker's home page; fixed, never saved.
  std::string GetHomepage() const;
  void SetHomepage(const std::string& Value);
  bool IsHomepageStored() const;

  TKelvDisabledImages* DisabledImages() const { return disabled_images_; }
  // Copies the pairs of Value into the owned collection; raises the assignment error for none.
  void SetDisabledImages(TKelvDisabledImages* Value);

  TKelvMenuColorScheme ColorScheme() const { return color_scheme_; }
  void SetColorScheme(TKelvMenuColorScheme Value);

  uint8_t ShadowAlpha() const { return shadow_alpha_; }
  void SetShadowAlpha(uint8_t Value) { shadow_alpha_ = Value; }
  TDrawingStyle SelectedDrawingStyle() const { return selected_drawing_style_; }
  void SetSelectedDrawingStyle(TDrawingStyle Value) { selected_drawing_style_ = Value; }

  const TKelvMenuDrawCheckMark& OnDrawCheckMark() const { return on_draw_check_mark_; }
  void SetOnDrawCheckMark(TKelvMenuDrawCheckMark Value) { on_draw_check_mark_ = std::move(Value); }
  const TKelvMenuMeasureImageBack& OnMeasureImageBack() const { return on_measure_image_back_; }
  void SetOnMeasureImageBack(TKelvMenuMeasureImageBack Value) { on_measure_image_back_ = std::move(Value); }

  // The disabled-state list paired with List by the first pair that names it, or nullptr.
  TCustomImageList* GetDisabledImageList(TCustomImageList* List) const;

  // Hooks DrawMenuItem (and MeasureMenuItem where the item has no measure
  // handler) into every item of the owner's owner-drawn menus.
  void AttachMenuItems();

  // The measure and draw handlers installed on menu items.
  void MeasureMenuItem(TObject* Sender, TCanvas* ACanvas, int& Width, int& Height);
  void DrawMenuItem(TObject* Sender, TCanvas* ACanvas, TRect ARect, bool Selected);

  // Darkens the canvas under an image about to be drawn at (X, Y), shifted by
  // the shadow offsets. AGraphic wins over AImageList when both are given.
  void DrawImageShadow(TCanvas* ACanvas, int X, int Y, TGraphic* AGraphic, TCustomImageList* AImageList,
                       int AImageIndex);

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void BeforeDestruction() override;

 private:
  friend class TKelvDisabledImagesLinker;
  // Takes this component's handlers off the items it hooked, which would
  // otherwise call into a freed component the next time a menu is shown.
  void DetachMenuItems();
  void ForgetOrKeepWatching(TComponent* AComponent);
  // Every list a pair names reports its destruction, whatever its owner.
  void WatchImageList(TCustomImageList* List);
  void StoreColor(TColor& storage, TColor Value);

  TColor back_color_ = 0;
  TColor image_back_color_ = 0;
  TColor line_color_ = 0;
  TColor text_color_ = 0;
  TColor disable_text_color_ = 0;
  TColor shadow_color_ = 0;
  TColor check_color_ = 0;
  TColor menu_bar_color_ = 0;
  TColor selected_back_color_ = 0;
  TColor selected_border_color_ = 0;
  TColor selected_text_color_ = 0;
  TColor selected_check_color_ = 0;
  TKelvMenuSelectedShape selection_shape_ = ssRoundRect;
  int curvature_x_ = 0;
  int curvature_y_ = 0;
  int shadow_pos_x_ = 0;
  int shadow_pos_y_ = 0;
  int image_pos_x_ = 0;
  int image_pos_y_ = 0;
  std::vector<TMenuItem*> hooked_items_;  // each reports its destruction
  TFont* font_ = nullptr;  // owned
  bool show_image_shadow_ = false;
  bool rtl_reading_ = false;
  bool custom_check_mark_ = false;
  bool center_image_x_ = false;
  bool center_image_y_ = false;
  TKelvDisabledImages* disabled_images_ = nullptr;  // owned
  TKelvMenuColorScheme color_scheme_ = csCustom;
  uint8_t shadow_alpha_ = 0;
  TKelvMenuDrawCheckMark on_draw_check_mark_;
  TKelvMenuMeasureImageBack on_measure_image_back_;
  TDrawingStyle selected_drawing_style_ = dsSelected;
};
