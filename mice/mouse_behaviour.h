#pragma once
// The life of a mouse, driven by three canvas events: young mice wander and grow up, adults
// wander, a male meeting a female mates with her, and she gives birth to a litter.

#include "platform/canvas/sprite_canvas.h"

/// A walk ended (path done or stopped): plan the next walk, grow up, or begin the mating rest.
void OnMoveEnded(ObjectId obj);
/// A timed rotation ended: the end of a spin, a mating rest or a rest between births.
void OnRotationEnded(ObjectId obj);
/// Two collidable objects met; only a male first and a female second, both 正常, mate.
void OnCollision(ObjectId first, int unused1, int unused2, ObjectId second);

/// Rests, in ms: after mating, and between births (drawn from the range).
inline constexpr int REST_MALE_MS = 3000;
inline constexpr int REST_FEMALE_MS = 4500;
