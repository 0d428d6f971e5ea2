// The line every result screen carries while results are not being saved: a
// result file could not be read at start or written after a case, so what
// the screens show lives only in memory and is lost at the next start.
// Called on the main thread.
#pragma once

#define RESULTS_NOT_SAVED "Results are not being saved!"

// The notice for a screen whose results go to `files` (`count` entries,
// NULL entries skipped): RESULTS_NOT_SAVED while any of them is not being
// saved, else NULL.
const char* results_notice(const char* const* files, int count);

// Draws the notice in red on the screen shown now (a case's or a run's
// result) when it applies, and leaves it there a while before the next
// screen replaces it.
void show_results_notice(const char* const* files, int count);
