#pragma once

#include <sys/types.h>

#include <string>

/** Measures what the open plug-in window costs: the CPU time this host process spends per second
    of wall-clock time with the window closed, open and idle, and open while the transport plays,
    for each format ("vst2", "vst3" or "both"), with the shares of its threads and of the X server
    beside it. Prints a table; returns 0 when every window opened. */
int measureWindowCpu (double secondsPerPhase, const std::string& formats, pid_t xServerProcess);
