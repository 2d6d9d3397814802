/*
 * Computes gamma by handing the argument straight to std::tgamma.
 */
#include "stats/gamma_stand_in.h"
#include <cmath>
namespace qen {
double GammaFunction(double x) { return std::tgamma(x); }
}
