#pragma once
// Records of the ticketing endpoint name every member after its JSON key; this keeps the key
// and the member from drifting apart: inside `fields(ZQFields<S>& f)` with `using S = Self;`,
// ZQ_KEY(cinemaId) registers f("cinemaId", &S::cinemaId). For the files that define tables.
#include "models/ZQFields.h"

#define ZQ_KEY(name, ...) f(#name, &S::name __VA_OPT__(, ) __VA_ARGS__)
