#pragma once
// LongPressGestureRecognizer lives with the other recognisers.
#include "GestureRecognizer.h"
