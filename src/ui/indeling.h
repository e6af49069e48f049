// The window's measures: its rows stand VENSTER_MARGE from its left and right
// edges, and at VENSTER_MIN_BREEDTE by VENSTER_MIN_HOOGTE (without the
// loudness panel, which adds its own height) every control is whole and apart
// from the others, at every scale of the screen: the control row's lists and
// check boxes side by side, and the status line on a row of its own below it.
#pragma once

inline constexpr int VENSTER_MARGE = 16;
inline constexpr int VENSTER_MIN_BREEDTE = 1000;
inline constexpr int VENSTER_MIN_HOOGTE = 270;
