/*
 * Ties the UI types and their members to the string names under which the type registry knows
 * them. Plain members are bound directly, while values whose writing must do more than store go
 * through a getter and setter. Enums and the shared Graphic base are declared ahead of the types
 * here that use them.
 */
#include "platform/ui/UiTypes.h"

#include "platform/content/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace platform {

// Nothing derives these lists from the classes, so a member added to a type stays unknown to the
// registry until it gets a line here.
void RegisterUiTypes(TypeRegistry& r) {
    // This pivot is in pixels, whereas RectTransform's field of the same name is a fraction: the
    // centre of a 64 by 32 sprite is 32,16 here and 0.5,0.5 there.
    r.DataAsset<Sprite>("Sprite").Base<Texture>().Field("pivot", &Sprite::pivot);

    // The layout lives behind setters that keep the node's position in step.
    r.Component<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin, &RectTransform::setAnchorMin)
        .Field("anchorMax", &RectTransform::anchorMax, &RectTransform::setAnchorMax)
        .Field("pivot", &RectTransform::pivot, &RectTransform::setPivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::setAnchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta, &RectTransform::setSizeDelta);
    r.Enum<Canvas::RenderMode>("CanvasRenderMode", {{"ScreenSpaceOverlay", Canvas::RenderMode::ScreenSpaceOverlay},
                                                    {"WorldSpace", Canvas::RenderMode::WorldSpace}});
    // Higher sortingOrder values are drawn later and hit first.
    r.Component<Canvas>("Canvas")
        .Field("renderMode", &Canvas::renderMode)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortingOrder", &Canvas::sortingOrder);
    // UiDrawOrder clamps each alpha to 0..1 and multiplies nested groups, so 0.5 under 0.5 draws
    // at 0.25. The two flags combine by and: a child group cannot switch back on what a group
    // above it switched off.
    r.Component<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);

    // Image and Text take these two fields through their Base<Graphic> and do not list them again.
    r.Component<Graphic>("Graphic").Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
    r.Enum<Image::FillMethod>("ImageFillMethod", {{"None", Image::FillMethod::None},
                                                  {"Vertical", Image::FillMethod::Vertical},
                                                  {"Radial360", Image::FillMethod::Radial360}});
    // Only fillAmount is written through a setter, so a value from the registry takes the same
    // path as one set in code.
    r.Component<Image>("Image")
        .Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("fillAmount", &Image::fillAmount, &Image::setFillAmount);
    using A = Text::Alignment;
    // The compiler does not check this table against the enum, so a new alignment needs its own
    // entry.
    r.Enum<A>("TextAlignment", {{"UpperLeft", A::UpperLeft},
                                {"UpperCenter", A::UpperCenter},
                                {"UpperRight", A::UpperRight},
                                {"MiddleLeft", A::MiddleLeft},
                                {"MiddleCenter", A::MiddleCenter},
                                {"MiddleRight", A::MiddleRight},
                                {"LowerLeft", A::LowerLeft},
                                {"LowerCenter", A::LowerCenter},
                                {"LowerRight", A::LowerRight}});
    // outlineWidth starts at 0 and outlineColor at clear, so an outline needs both set.
    r.Component<Text>("Text")
        .Base<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("font", &Text::font)
        .Field("bold", &Text::bold)
        .Field("wrap", &Text::wrap)
        .Field("outlineColor", &Text::outlineColor)
        .Field("outlineWidth", &Text::outlineWidth);

    // The click list's content part; listeners added in code are not content.
    r.Component<Button>("Button")
        .Field(
            "onClick", [](const Button& b) { return b.onClick.persistentCalls; },
            [](Button& b, const PersistentCallbackList& calls) { b.onClick.persistentCalls = calls; })
        .Field("interactable", &Button::interactable)
        .Field("targetGraphic", &Button::targetGraphic)
        .Field("normalColor", &Button::normalColor)
        .Field("highlightedColor", &Button::highlightedColor)
        .Field("pressedColor", &Button::pressedColor)
        .Field("disabledColor", &Button::disabledColor);
    // The class stores no scroll position of its own, so the two references are all there is to
    // declare.
    r.Component<ScrollRect>("ScrollRect").Field("content", &ScrollRect::content).Field("viewport", &ScrollRect::viewport);
    // Rebuild reads these afresh each LateUpdate, so plain members are enough. With
    // fitHeightToContent, two children 50 high, 10 of padding above and below and a spacing of 5
    // make the node 125 high.
    r.Component<VerticalLayoutGroup>("VerticalLayoutGroup")
        .Field("paddingLeft", &VerticalLayoutGroup::paddingLeft)
        .Field("paddingRight", &VerticalLayoutGroup::paddingRight)
        .Field("paddingTop", &VerticalLayoutGroup::paddingTop)
        .Field("paddingBottom", &VerticalLayoutGroup::paddingBottom)
        .Field("spacing", &VerticalLayoutGroup::spacing)
        .Field("childControlWidth", &VerticalLayoutGroup::childControlWidth)
        .Field("fitHeightToContent", &VerticalLayoutGroup::fitHeightToContent);
    // It has no fields, but needs its name registered like the rest.
    r.Component<RectMask>("RectMask");
}

}  // namespace platform
