#pragma once

/** The JACK client library prints its own errors to the terminal, for
    instance four lines on every start when no JACK server runs, which is the
    normal case on a desktop that plays through ALSA.
*/
namespace platform
{
/** Sends libjack's error and information messages nowhere, for the rest
    of the process. Call before anything opens a JACK client; does nothing
    when libjack is not installed. Message thread. */
void silenceJackLibraryMessages();
}
