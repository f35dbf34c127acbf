#pragma once

namespace bl {

// Defines the road-rule and traffic models and pictures:
//
//   traffic_light   3.4 m pole with a three-lens head facing +z; the lamps are separate
//   traffic_lamp    one lit lens, 0.26 across, facing +z (red, yellow or green by material)
//   walker_torso    hips up: shirt (paint), head and hair; origin at the hips, 0.9 m up
//   walker_leg      hangs from its origin (the hip) down to the shoe, 0.9 m
//   walker_arm      hangs from its origin (the shoulder) down to the hand, 0.62 m
//   lift_deck       3.4 x 6.4 m car platform, 0.3 thick, top at y 0, hazard edges
//   lift_frame      four posts 5 m high around a deck, with a cross beam
//   sign_give_way, sign_pedestrian   road-sign icons for the instruction panels
void RegisterTrafficArt();

}  // namespace bl
