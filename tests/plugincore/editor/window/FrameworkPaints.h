#pragma once

namespace editortest
{
/** How many paints of the top-level window `nativeWindow` (its
    `ComponentPeer::getNativeHandle()`) the framework has sent to the X
    server without having taken the server's completion event yet. While
    none does, nothing arrives on the framework's X connection by itself.
    Message thread. */
int paintsAwaitingCompletion (void* nativeWindow);
} // namespace editortest
