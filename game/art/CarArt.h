#pragma once

namespace bl {

// Defines the garage cars' meshes in MeshLibrary:
//
//   car_body_0 .. car_body_11   each car's body, from content/meshes/car_bodies.json (written
//                               by tools/content/cars.py): hull with wheel arches, glasshouse,
//                               lights, bumpers, grille, plates, mirrors; origin on the ground
//   tyre                        0.66 across, 0.24 wide, axle x (as "wheel", without a hub)
//   rim_steel, rim_alloy5, rim_mesh10, rim_gold6     rim sets to fit "tyre", both faces
//   spoiler_lip, spoiler_wing, spoiler_gt            boot spoilers, 1 m wide, origin at the mount
//   spoiler_roof_lip, spoiler_roof, spoiler_roof_gt  the same over a tailgate
//   sign_l_plate, sign_p_plate   learner and new-driver plates facing +z
//   sign_school_roof             a driving-school sign for the roof
void RegisterCarArt();

class MeshBuilder;
struct CarBody;
// Meshes one body (the recipe of its car_body_N mesh).
void BuildCarBody(MeshBuilder& b, const CarBody& body);

}  // namespace bl
