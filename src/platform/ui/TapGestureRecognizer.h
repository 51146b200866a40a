#pragma once
// TapGestureRecognizer lives with the other recognisers.
#include "GestureRecognizer.h"
