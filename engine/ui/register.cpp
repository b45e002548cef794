/*
 * Tells the component registry which UI types exist and which of their values can be set by name.
 * The strings are separate from the C++ names, so a member can be renamed freely, while changing a
 * string changes the name the registry knows. Values shared through a base class are added by the
 * two templates, once for each concrete type.
 */
#include "engine/core/component_registry.h"
#include "engine/ui/ui.h"

namespace engine {
namespace {
template <class T>
void GraphicFields(ComponentTypeBuilder<T>& b) {
  // The field type is spelled out because &T::color is a pointer to a member of Graphic; it
  // converts to a member of T, but template deduction would not make that conversion.
  b.template Field<Color>("color", &T::color).template Field<bool>("raycastTarget", &T::raycastTarget);
}
template <class T>
void SelectableFields(ComponentTypeBuilder<T>& b) {
  // Members of a base class, named as members of T.
  b.template Setter<bool>("interactable", &T::SetInteractable)
      .template Field<Ref<Graphic>>("targetGraphic", &T::targetGraphic)
      .template Field<Color>("normalColor", &T::normalColor)
      .template Field<Color>("highlightedColor", &T::highlightedColor)
      .template Field<Color>("pressedColor", &T::pressedColor)
      .template Field<Color>("disabledColor", &T::disabledColor);
}
}  // namespace

void RegisterUiComponents() {
  auto& r = ComponentRegistry::Global();
  r.Register<Canvas>("Canvas").Field("sortOrder", &Canvas::sortOrder);
  r.Register<CanvasScaler>("CanvasScaler")
      .Field("mode", &CanvasScaler::mode)
      .Field("referenceResolution", &CanvasScaler::referenceResolution)
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
      .Field("scaleFactor", &CanvasScaler::scaleFactor);
  // These members are private; RectTransform names this function as a friend to let it bind them.
  r.Register<RectTransform>("RectTransform")
      .Field("anchorMin", &RectTransform::anchorMin_)
      .Field("anchorMax", &RectTransform::anchorMax_)
      .Field("pivot", &RectTransform::pivot_)
      .Field("anchoredPosition", &RectTransform::anchoredPosition_)
      .Field("sizeDelta", &RectTransform::sizeDelta_);

  auto image = r.Register<Image>("Image");
  // The builder needs a name, since the helper takes it by non-const reference and a temporary
  // would not bind.
  GraphicFields(image);
  // The sprite name fills only the path; the picture is looked up later by GetSprite. The fill
  // amount goes through its setter, which clamps it, so 1.5 becomes 1.
  image.Field("sprite", &Image::spritePath)
      .Field("shape", &Image::shape)
      .Field("type", &Image::type)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Setter("fillAmount", &Image::SetFillAmount);
  auto raw = r.Register<RawImage>("RawImage");
  GraphicFields(raw);
  // The texture has no registered name: it is set from code, and until then the element draws as
  // plain colour.
  raw.Field("uvRect", &RawImage::uvRect);
  auto text = r.Register<Text>("Text");
  GraphicFields(text);
  text.Setter("text", &Text::SetText)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment)
      .Field("wrap", &Text::wrap)
      .Field("lineSpacing", &Text::lineSpacing)
      .Field("localize", &Text::localize);

  auto button = r.Register<Button>("Button");
  SelectableFields(button);
  auto toggle = r.Register<Toggle>("Toggle");
  SelectableFields(toggle);
  // isOn is bound to the member itself, unlike interactable, which goes through a setter.
  toggle.Field("isOn", &Toggle::isOn_).Field("graphic", &Toggle::graphic).Field("group", &Toggle::group);
  r.Register<ToggleGroup>("ToggleGroup").Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
  auto slider = r.Register<Slider>("Slider");
  SelectableFields(slider);
  slider.Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("direction", &Slider::direction)
      .Field("value", &Slider::value_)
      .Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect);
}

}  // namespace engine
