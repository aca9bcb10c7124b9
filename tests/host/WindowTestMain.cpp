// The plug-in window checks: the built tikko.so and tikko.vst3 open their windows as hosts open
// them, in an X server that this program starts for itself, so that they need no display of the
// machine's and can run side by side.
//
// Pieces:
//   XvfbServer        starts Xvfb on a display number that Xvfb picks (-displayfd) and stops it.
//   X11Session        the test's own X connection: the host's frame windows, screenshots read
//                     from the server (XGetImage), real pointer events (XTest).
//   PluginWindow      opens the window as each format's hosts do: VST 2 effEditGetRect,
//                     effEditOpen, effEditIdle, effEditClose; VST 3 createView, setFrame,
//                     attached to an X window, removed, with Vst3HostFrame as frame and run loop.
//   HostAudioThread   plays the instance in real time on a thread of its own.
//   ExpectedPanel     the panel composed from the committed pictures in images/, and the
//                     comparisons of screenshots with it.
// The instances themselves are the host harness's (PluginUnderTest, HostedPlugins.cpp).
//
// Screenshots of every check go to the build's tests/host/screenshots folder.
//
//   TikkoWindowTests --measure-cpu [seconds] [vst2|vst3|both]
//       measures what an open window costs instead of testing (tools/measure-window-cpu.sh).
#include "WindowCpuMeasurement.h"
#include "XvfbServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);

    // Listing the tests (as ctest's discovery does) touches no display.
    if (GTEST_FLAG_GET (list_tests))
        return RUN_ALL_TESTS();

    // The server comes first: the plug-ins connect to DISPLAY as soon as they are loaded. Being
    // static, it also goes last, after the plug-in modules that the harness keeps loaded until
    // exit: a plug-in whose display went away first would end the process from Xlib.
    static XvfbServer server;

    if (! server.start())
    {
        std::cerr << "Could not start an X server: " << server.getError() << std::endl;
        return 1;
    }

    setenv ("DISPLAY", server.getDisplayName().c_str(), 1);

    if (argc > 1 && std::string (argv[1]) == "--measure-cpu")
        return measureWindowCpu (argc > 2 ? std::atof (argv[2]) : 5.0, argc > 3 ? argv[3] : "both", server.getProcessId());

    return RUN_ALL_TESTS();
}
