#pragma once

namespace editortest
{
/** How many paints of the top-level window `nativeWindow` (its
    `ComponentPeer::getNativeHandle()`) the framework has sent to the X
    server without having taken the server's completion event yet. While
    none does, nothing arrives on the framework's X connection by itself.
    Message thread. */
int paintsAwaitingCompletion (void* nativeWindow);

/** Sends what the framework has asked of the X server (a paint done just
    now stays in its connection's buffer until the message loop next reads
    the connection) and waits until the server has done it, without running
    the message loop. Message thread. */
void syncFrameworkRequests();
} // namespace editortest
