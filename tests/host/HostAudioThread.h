#pragma once

#include "PluginUnderTest.h"

#include <atomic>
#include <cstdint>
#include <thread>

/** A host's audio thread: it plays the plug-in block by block at the pace of real time, with a
    transport that moves forward while it plays and stands still while it is stopped. The test
    switches playing and looping while it runs. */
class HostAudioThread final
{
public:
    explicit HostAudioThread (PluginUnderTest& plugin, int blockSize = 512);
    ~HostAudioThread();

    HostAudioThread (const HostAudioThread&) = delete;
    HostAudioThread& operator= (const HostAudioThread&) = delete;

    void start();
    void stop();

    std::atomic<bool> playing { true };
    std::atomic<bool> looping { false };

    std::int64_t getBlocksProcessed() const noexcept { return blocksProcessed.load(); }

    /** The kernel's ID of the thread while it runs, else 0. */
    int getThreadId() const noexcept { return threadId.load(); }

private:
    void run();

    PluginUnderTest& plugin;
    const int blockSize;
    std::atomic<bool> shouldStop { false };
    std::atomic<std::int64_t> blocksProcessed { 0 };
    std::atomic<int> threadId { 0 };
    std::thread thread;
};
