#pragma once

namespace bl {

// Defines the game's models in MeshLibrary:
//
//   wheel            0.66 across, 0.24 wide, axle x    arrow            1 long along +z, flat
//   road_straight    7 wide, 10 long (v along it)      road_corner      quarter turn to +x, 7 wide
//   road_junction    7 x 7                             parking_bay      2.5 x 5 outline, open at -z
//   zebra            7 x 3.5 stripes                   kerb             1 long, 0.3 wide, 0.15 high
//   car, car_body    4.2 x 1.8 x 1.5 hatchback (car_body without wheels), origin on the ground
//   van              4.9 x 1.9 x 2.1                   pickup           5.3 x 1.9 x 1.8
//   person           1.75 tall, origin at the feet     tree, bush, traffic_cone, lamp_post
//
// Parts of compound meshes carry vertex colours of their own (tyres, glass, skin, leaves);
// only the parts meant to take the material colour (a car's paint, a person's shirt) do.
void RegisterGameMeshes();

}  // namespace bl
