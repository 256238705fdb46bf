#pragma once

class QJSEngine;

// The engine's own Array.prototype.sort runs its comparisons in native code that goes on
// calling the comparator after the watchdog has interrupted the script: a sort of a million
// elements then ends tens of seconds late. This replaces it with a stable merge sort written
// in script, which the watchdog stops like any other loop. Same results (the engine's sort
// was not even stable); somewhat slower with a comparator, faster without one.
void InstallInterruptibleSort(QJSEngine &engine);
