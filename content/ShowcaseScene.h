#pragma once

namespace content {

// A look at the engine layer working together: a ground with a wandering opening that swallows the
// boxes it passes, lit with shadows, under a small panel of widgets (labels in Chinese and English,
// a button, a slider, a fading panel).
void buildShowcaseScene();

}  // namespace content
