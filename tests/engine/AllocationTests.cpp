/*
 * Replaces the program's global operator new and delete with versions that allocate through malloc
 * or posix_memalign and release through free. Only on a thread that has switched counting on, each
 * call is tallied in two shared atomic counters. CountedStretch zeroes both counters and switches
 * counting on when it is built, and stop() switches it off and returns their sum, so a test builds
 * one just before the code to watch and calls stop() just after. One test checks that the counter
 * sees ordinary heap use; the other runs TransportRig's processor through many block sizes, jumps,
 * parameter changes and idle exits and expects a count of zero.
 */
#include "TransportRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>

namespace
{
    // Counting is switched on per thread, so that other threads of the test program and the
    // test framework's own work outside the counted stretch don't show up.
    thread_local bool countingOnThisThread = false;
    // Shared by all threads, but only bumped while the bumping thread has counting switched on.
    std::atomic<int> allocationsCounted { 0 };
    std::atomic<int> deallocationsCounted { 0 };

    void* allocate (std::size_t size)
    {
        if (countingOnThisThread)
            ++allocationsCounted;

        // A zero-byte request asks malloc for one byte, so operator new still returns a usable
        // non-null pointer; a failed malloc throws bad_alloc as operator new must.
        if (auto* memory = std::malloc (size == 0 ? 1 : size))
            return memory;

        throw std::bad_alloc();
    }

    void* allocateAligned (std::size_t size, std::align_val_t alignment)
    {
        if (countingOnThisThread)
            ++allocationsCounted;

        void* memory = nullptr;
        // posix_memalign needs an alignment that is a power of two and a multiple of sizeof
        // (void*), so smaller requests are raised: 4 becomes 8 where pointers take 8 bytes.
        const auto align = std::max (static_cast<std::size_t> (alignment), sizeof (void*));

        if (posix_memalign (&memory, align, size == 0 ? 1 : size) == 0)
            return memory;

        throw std::bad_alloc();
    }

    void deallocate (void* memory) noexcept
    {
        // Deleting null is not counted, so releasing an empty pointer adds nothing to a stretch.
        if (memory != nullptr && countingOnThisThread)
            ++deallocationsCounted;

        std::free (memory);
    }

    /** Counts the allocations and deallocations on this thread while it exists. */
    class CountedStretch
    {
    public:
        CountedStretch()
        {
            // Zeroing before counting starts means a stretch sees only its own calls; any earlier
            // stretch's totals are discarded.
            allocationsCounted = 0;
            deallocationsCounted = 0;
            countingOnThisThread = true;
        }

        ~CountedStretch()
        {
            // Switching off here as well stops counting when a test leaves early, such as on a
            // failed ASSERT, without reaching stop().
            countingOnThisThread = false;
        }

        int stop()
        {
            countingOnThisThread = false;
            // Allocations and frees are summed, so zero means neither happened; freeing memory
            // made before the stretch shows up just like a new allocation.
            return allocationsCounted.load() + deallocationsCounted.load();
        }
    };
}

// Every form, scalar or array, aligned or not, goes through the same counters; every delete form
// ignores size and alignment and calls free, which releases blocks from both malloc and
// posix_memalign.
void* operator new (std::size_t size)                                       { return allocate (size); }
void* operator new[] (std::size_t size)                                     { return allocate (size); }
void* operator new (std::size_t size, std::align_val_t alignment)           { return allocateAligned (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment)         { return allocateAligned (size, alignment); }
void operator delete (void* memory) noexcept                                { deallocate (memory); }
void operator delete[] (void* memory) noexcept                              { deallocate (memory); }
void operator delete (void* memory, std::size_t) noexcept                   { deallocate (memory); }
void operator delete[] (void* memory, std::size_t) noexcept                 { deallocate (memory); }
void operator delete (void* memory, std::align_val_t) noexcept              { deallocate (memory); }
void operator delete[] (void* memory, std::align_val_t) noexcept            { deallocate (memory); }
void operator delete (void* memory, std::size_t, std::align_val_t) noexcept { deallocate (memory); }
void operator delete[] (void* memory, std::size_t, std::align_val_t) noexcept { deallocate (memory); }

namespace
{
    TEST (Allocation, TheCounterSeesNewAndDelete)
    {
        CountedStretch stretch;
        auto value = std::make_unique<int> (1);
        value.reset();
        auto text = juce::String ("a string long enough to need its own storage");
        text.clear();

        // At least the int's new and delete plus one allocation and one free for the string's
        // storage; GE leaves room for further calls the string may make.
        EXPECT_GE (stretch.stop(), 4);
    }

    // setParameter is deprecated in JUCE, and the test calls it on purpose.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

    TEST (Allocation, ProcessBlockAndSetParameterAllocateNothing)
    {
        TransportRig rig;
        rig.looping = true;

        // All buffers, the empty one and the MIDI buffer are made before the stretch, so their
        // storage is not counted.
        const int blockSizes[] { 1, 7, 64, 512, 4096 };
        std::vector<std::unique_ptr<juce::AudioBuffer<float>>> buffers;

        for (const auto size : blockSizes)
            buffers.push_back (std::make_unique<juce::AudioBuffer<float>> (2, size));

        juce::AudioBuffer<float> empty (2, 0);
        juce::MidiBuffer midi;

        // The first block outside the count, so that nothing that happens only once is blamed.
        rig.process (*buffers.front());

        CountedStretch stretch;

        for (int round = 0; round < 3; ++round)
        {
            for (auto& buffer : buffers)
            {
                rig.process (*buffer);
                rig.timeInSamples += buffer->getNumSamples();
                rig.ppqPosition += 0.05;
            }

            // A jump back, with a new setting and multiplier.
            rig.locate (round * 1000);
            // Setting 24 in rounds 0 and 2, 8 in round 1, so each round changes the period length
            // mid-run.
            rig.processor.pulseRateSetting = round == 1 ? 8u : 24u;
            rig.processor.setParameter (0, 0.999f);
            rig.processor.setParameter (0, 1.0f);
            // The boundary values and NaN reach the parameter's edge paths, which must not
            // allocate either.
            rig.processor.setParameter (0, std::numeric_limits<float>::quiet_NaN());
            rig.processor.setParameter (1, 0.5f);
            rig.processor.setParameter (0, static_cast<float> (round) / 26.0f);
            rig.process (*buffers[2]);
            rig.process (empty);

            // The idle exits.
            rig.playing = false;
            rig.process (*buffers[3]);
            rig.playing = true;

            // An empty position, then no play head at all: both are idle exits that must stay
            // allocation-free.
            rig.playHead.position = {};
            rig.processor.processBlock (*buffers[3], midi);

            rig.processor.setPlayHead (nullptr);
            rig.processor.processBlock (*buffers[3], midi);
            rig.processor.setPlayHead (&rig.playHead);
        }

        EXPECT_EQ (stretch.stop(), 0);
        // The last block of the final round ran without a play head, which leaves the processor
        // reporting that the host is not playing.
        EXPECT_FALSE (rig.processor.hostPlaying.load());
    }

    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}
