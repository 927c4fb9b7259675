#pragma once

// Every test that compares a FilterLoadState includes this, so failures name the state.

#include "CompensationFilterBank.h"

#include <ostream>

inline void PrintTo (FilterLoadState state, std::ostream* os)
{
    *os << (state == FilterLoadState::loading ? "loading" : state == FilterLoadState::inForce ? "in force" : "failed");
}
