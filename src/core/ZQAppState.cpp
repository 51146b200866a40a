/*
 * Gives the one process-wide ZQAppState, built on its first use.
 */
#include "ZQAppState.h"

ZQAppState& ZQAppState::shared()
{
    static ZQAppState state;
    return state;
}
