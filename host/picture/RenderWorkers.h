// The rasteriser's workers: threads kept for the rest of the process once a
// picture first asks for them, which share each pass of a frame (projecting
// the vertices, sorting the faces, drawing the bands) with the thread that
// paints. A thread started afresh for every pass cost the window's frames
// several milliseconds under Wine: a panel has three passes, and the window
// paints a frame for every step of a drag.
#pragma once

#include <cstddef>
#include <functional>

// Calls work(k) for every k in [0, count) on up to `threads` threads, the caller's among them, and returns once
// every call has returned. Passes asked for by two threads at once take turns.
void RunOnWorkers(int threads, size_t count, const std::function<void(size_t)>& work);
