#pragma once

// Stateless helpers; callable from any thread.
namespace misc {

// The nearest int, halves away from zero; clamped to the int range, NaN gives 0.
int roundToInt(double x);

} // namespace misc
