#pragma once

#include <sys/types.h>

/** Measures what the open plug-in window costs: the CPU time this host process spends per second
    of wall-clock time with the window closed, open and idle, and open while the transport plays,
    for each format, with the X server's own share beside it. Prints a table; returns 0 when every
    window opened. */
int measureWindowCpu (double secondsPerPhase, pid_t xServerProcess);
