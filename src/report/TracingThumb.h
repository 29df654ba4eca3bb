// The child's traced digit drawn small beside its model on the parent's page. A record's
// picture holds the whole window with the strokes somewhere on the pad, so scaled to a card
// as it is the digit came out a fifth of the model's size in a hairline. Here it is cut to
// its ink, scaled to the model glyph's height and drawn with the model's stem width.
#pragma once
#include <string>

#include "engine/core/Sprite.h"

namespace TracingThumb {

struct Size {
    float glyphHeight;  // the model digit's height on the card
    float maxWidth;     // room beside the model
    float stroke;       // the model's stem width on the card
};

// Null when the picture cannot be read or holds no stroke.
eng::Sprite* create(const std::string& path, const Size& size, const eng::Color4B& ink);

}  // namespace TracingThumb
