#pragma once

namespace content {

// The boot scene "game": a splash with the animated "正在进入场景..." label; its loader moves on to
// the scene at build index 2 (the city) two seconds later.
void buildLoaderScene();

}  // namespace content
