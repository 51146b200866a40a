#include "platform/foundation/Log.h"

int main(int argc, char** argv)
{
    // The application delegate and hosts join here as they land.
    Log::line("zentiq: the app's screens are not built yet");
    return 0;
}
