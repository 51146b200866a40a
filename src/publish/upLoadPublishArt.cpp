#include "upLoadPublishArt.h"

#include "platform/foundation/Log.h"

void upLoadPublishArt::upLoadArt() { Log::line("outbox: nothing to send"); }
