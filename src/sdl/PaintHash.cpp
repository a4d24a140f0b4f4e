/*
 * Condenses what an item looks like into one 64-bit number by feeding its fields, one after
 * another, into a running fingerprint.
 */
#include "sdl/PaintHash.h"

#include "sdl/PaintItem.h"

namespace sdl {

std::uint64_t HashOf(const PaintItem& item, const SDL_Rect& bounds, int variant) {
  Fingerprint print;
  print.Add(variant);
  print.Add(static_cast<int>(item.kind));
  print.Add(item.toOutput);
  print.Add(item.rect);
  print.Add(item.color);
  print.Add(item.clipped);
  // An unused clip is left out, so leftover values in it cannot change the hash.
  if (item.clipped) print.Add(item.clip);
  print.Add(bounds);
  // Only the fields of the item's own kind are added; the kind itself went in above.
  if (item.kind == PaintItem::Kind::Picture) {
    print.Add(item.picture);
    print.Add(item.pictureContent);
  } else if (item.kind == PaintItem::Kind::Image) {
    print.Add(item.sprite);
    print.Add(item.cornerRadius);
    print.Add(item.preserveAspect);
    print.Add(static_cast<int>(item.fill));
    print.Add(item.fillAmount);
    print.Add(item.fillFromEnd);
    print.Add(item.rotationDegrees);
  } else {
    print.Add(item.text);
    print.Add(item.fontSize);
    print.Add(item.wrap);
    print.Add(item.shrinkToFit);
    print.Add(item.smallestFontSize);
    print.Add(static_cast<int>(item.valign));
    // The style's pixelSize is not read: Painter::LayOutText overwrites it and reports the size it
    // settles on in its layout's variant.
    const TextStyle& style = item.style;
    print.Add(style.font);
    print.Add(style.color);
    print.Add(static_cast<int>(style.align));
    print.Add(style.lineSpacing);
    print.Add(style.outlinePx);
    print.Add(style.outlineColor);
    print.Add(style.shadowPx);
    print.Add(style.shadowColor);
    for (const TextStyle::Span& span : style.spans) {
      print.Add(span.begin);
      print.Add(span.end);
      print.Add(span.color);
    }
  }
  // 0 marks "draws nothing".
  return print.value == 0 ? 1 : print.value;
}

}  // namespace sdl
