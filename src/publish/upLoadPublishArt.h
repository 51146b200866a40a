#pragma once
// The sender of the article outbox: articles queued while offline are published when the
// network allows. For now sending finds nothing to send.
class upLoadPublishArt {
public:
    static void upLoadArt();
};
