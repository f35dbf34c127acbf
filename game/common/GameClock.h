#pragma once

namespace bl {

// The "yield once per frame until a time stamp" wait, written in a routine as
//
//   for (const double until = ClockStamp(3); !ClockReached(until);) co_await NextFrame();
//
// The stamp is the game clock plus the wait; a wait that is already over does not yield.

// The game clock plus `seconds`.
double ClockStamp(double seconds);
// The game clock has reached `stamp` (within the drift of summed frame times).
bool ClockReached(double stamp);

}  // namespace bl
