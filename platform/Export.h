// ORVA_EXPORT marks the classes, functions and variables that hosts reach through the shared
// library; the library is compiled with every other symbol hidden, so that its internals stay
// out of the interface a host can link against.
#pragma once

#define ORVA_EXPORT __attribute__((visibility("default")))
