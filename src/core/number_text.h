#pragma once

#include <string>

// A double as the math library writes it: "%.16g", with a final "." removed.
std::string numberText(double d);
