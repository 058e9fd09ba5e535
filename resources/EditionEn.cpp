// The English edition. The full-width parentheses of the menu entries reach
// the binary as Shift-JIS bytes (scripts/encode-cp932.py).
#include "plugin/Edition.h"

const Edition kEdition = {
    "Local Vossimer ver.3.12 (en 1.1)    (C) 2026 The Vossimer developers",
    {
        "Local Vossimer（Dialog）",
        "Local Vossimer（Simple）",
        "Local Vossimer（Center）",
    },
    "Local Vossimer",
    {
        "No objects",
        "No current object",
        "No select",
        "Deficient select",
        "Same coordinates",
        "Coordinates in line",
        "Many select ",
        "Crossover between gravity and local center",
        "Done",
        "Move local center.\n object too?",
        "Local center & \n object moved.",
        "Local center moved.",
    },
    0x311,
    0x3101,
    1,
};
