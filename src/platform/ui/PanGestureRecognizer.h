#pragma once
// PanGestureRecognizer lives with the other recognisers.
#include "GestureRecognizer.h"
