#pragma once
// PinchGestureRecognizer lives with the other recognisers.
#include "GestureRecognizer.h"
