#ifndef ZOMBIE_COVERENTRYDATA_H
#define ZOMBIE_COVERENTRYDATA_H

// The data steps the cover scene runs each time it enters the stage, before it builds its screen:
// load every configuration script (once per process), read the main record or apply the first-start
// defaults, catch up the energy on the first entry of the process, and read the tutorial flags
// (writing the file when there is none).
void runCoverEntryDataSteps();

#endif
