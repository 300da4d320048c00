#pragma once

namespace city {

// The city match's physics layers and which of them meet. Indices sit above the ones the test and
// showcase scenes use, so both can be defined in one process.
//
//   Ground   the city floor: carries Unit (and Default), never Falling.
//   Unit     edible objects on the ground; the rim markers' LayerOnExit. Meets Ground, Default,
//            itself and every city trigger.
//   Falling  swallowed objects; the holes' LayerOnEnter. Meets nothing: it drops through the ground,
//            costs the physics no contacts for the 250 units it falls, and no trigger (a trailing
//            rim marker of the hole that moves on, above all) can catch it again on the way down.
//   Swallow  the holes' swallow triggers: see Unit only.
//   Rim      the holes' rim markers: see Unit and Body. An object switched to Falling while it still
//            touches a rim marker drops out of the marker's sight at the next step, and the exit puts
//            it back on Unit, so it stays held on the ground.
//   Body     the holes' body markers: see Rim only.
//   Zone     wake-up zones and the cars' front sensors: see Unit only.
//   Pickup   world prizes: see Swallow only, so only holes touch them.
struct CityLayers {
  static constexpr int Ground = 20;
  static constexpr int Unit = 21;
  static constexpr int Falling = 22;
  static constexpr int Swallow = 23;
  static constexpr int Rim = 24;
  static constexpr int Body = 25;
  static constexpr int Zone = 26;
  static constexpr int Pickup = 27;

  // Names the layers and sets their rows of the collision matrix. Layers are process-wide and a test
  // may reset them, so every city scene (and test) calls this; calling it again changes nothing.
  static void define();
};

}  // namespace city
