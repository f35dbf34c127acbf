#pragma once

namespace bl {

// Defines the loading screens' and menu motion's pictures in TextureLibrary:
//   tyre   a tyre seen from the side, treads and a five-spoke rim (it spins while loading)
//   gift   a wrapped gift box with a bow (the free-coins button)
void RegisterLoadingArt();

}  // namespace bl
