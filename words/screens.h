#pragma once
// The screens: the title screen and the forty levels, and the one way between them. EnterScreen
// is defined with the screens' building, in shell/screen.cpp.

/// Moves to screen `level`: 0 the title screen, 1 to 40 a level. Every ObjectId obtained before
/// the call names nothing afterwards.
void EnterScreen(int level);
