// Temporary: gamma until the gamma family is merged.
#pragma once
namespace qen {
double GammaFunction(double x);
}
