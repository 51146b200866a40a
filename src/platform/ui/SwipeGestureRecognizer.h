#pragma once
// SwipeGestureRecognizer lives with the other recognisers.
#include "GestureRecognizer.h"
