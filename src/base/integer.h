#pragma once

#include <gmpxx.h>

namespace ostrel {

/// A whole number of any size, for numbers that the game or a data source chooses.
using Integer = mpz_class;

}  // namespace ostrel
