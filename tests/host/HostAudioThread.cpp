/*
 * Runs the plug-in on its own thread at the pace of a real audio device, one block per block
 * duration, until stop is called. The transport's play and loop flags are read from the atomics
 * before each block, so a test can change them while the thread runs. blocksProcessed and threadId
 * let a test watch the thread. The destructor stops it if still running.
 */
#include "HostAudioThread.h"

#include <unistd.h>

#include <chrono>
#include <vector>

HostAudioThread::HostAudioThread (PluginUnderTest& pluginToPlay, int size)
    : plugin (pluginToPlay), blockSize (size)
{
}

HostAudioThread::~HostAudioThread()
{
    stop();
}

void HostAudioThread::start()
{
    shouldStop = false;
    // start must not be called again before stop has joined the previous thread.
    thread = std::thread ([this] { run(); });
}

void HostAudioThread::stop()
{
    shouldStop = true;

    if (thread.joinable())
        thread.join();
}

void HostAudioThread::run()
{
    // Zero whenever the thread is not running, so a test can tell whether it is running and which
    // system thread it is.
    threadId = static_cast<int> (gettid());
    SimulatedTransport transport;
    std::vector<float> clock (static_cast<size_t> (blockSize)), reset (clock);

    const auto blockDuration = std::chrono::duration_cast<std::chrono::steady_clock::duration> (
        std::chrono::duration<double> (blockSize / transport.state.sampleRate));
    auto due = std::chrono::steady_clock::now();

    while (! shouldStop)
    {
        transport.state.playing = playing.load();
        transport.state.looping = looping.load();

        plugin.process (transport.state, clock.data(), reset.data(), blockSize);
        transport.advance (blockSize);
        ++blocksProcessed;

        // Deadlines are added to the previous one rather than to the time after processing, so
        // time spent in process does not push later blocks back.
        due += blockDuration;
        std::this_thread::sleep_until (due);
    }

    threadId = 0;
}
