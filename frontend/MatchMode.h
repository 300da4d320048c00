#pragma once

namespace frontend {

// The city match modes by the index the mode selector, the saved records (gameType, the "-<mode>" of
// the record keys) and the command line's --mode use for them. The ints are what is stored, so they
// stay plain ints and keep these values.
namespace MatchMode {
inline constexpr int Classic = 0;     // the largest hole when the clock runs out wins
inline constexpr int Deathmatch = 1;  // an eaten hole is out
inline constexpr int Solo = 2;        // alone against the clock, for the share of the city swallowed
inline constexpr int Team = 3;        // holes in teams of one colour
inline constexpr int Count = 4;
}  // namespace MatchMode

}  // namespace frontend
