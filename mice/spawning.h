#pragma once
// Spawning young mice, and the loss when a birth is due while the population is full.

/// Live mice (male, female and young together) at which the next spawn loses the level.
inline constexpr int POPULATION_LIMIT = 50;
/// Speed values of a walk: young mice dawdle, adults run.
inline constexpr int SPEED_YOUNG = 15;
inline constexpr int SPEED_ADULT = 40;

/// A young mouse on the top-left corner of (column, row), tagged 正常 with its birth time. It spins
/// for spin_ms first when spin_ms > 0, else sets off at once. With fifty mice alive and the level
/// open, the level is lost instead: no mouse, the losing sound and message, the title screen.
void SpawnYoungMouse(int column, int row, int spin_ms);
/// The number of live canvas objects of `kind`.
int CountObjectsOfKind(int kind);
/// The live mice: male, female and young together.
int CountLiveMice();
