#pragma once

namespace bl {

// The models and pictures of the level props and the guidance: the chunky guide arrow, the
// striped barrier arm, the windmill rotor, bollards and the parking sign.
void RegisterPropsArt();

}  // namespace bl
