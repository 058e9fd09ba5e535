// The options of the Dialog command.
#pragma once

// The reference direction, one per radio button of the options dialog.
enum DirectionMode {
    CenterOfGravity,  // "Center of Gravity", 1002
    Line,             // "Line", 1021
    Face,             // "Face", 1003
    Mirror,           // "Mirror", 1006
    AnotherLocal,     // "Another Local", 1001
};

// The Dialog command's options. The seven check boxes are filled by
// LoadSettings and, with the rest, by the options dialog at OK; read by the
// Dialog command and its steps.
struct CommandOptions {
    DirectionMode direction;  // the checked radio button; not stored
    int transform;            // "Transform" 1010, settings line 1
    int move;                 // "Move" 1014, line 2
    int mirrorX;              // "X" 1011, line 3
    int mirrorY;              // "Y" 1012, line 4
    int mirrorZ;              // "Z" 1013, line 5
    int rotate;               // "Rotate" 1015, line 6
    int size;                 // "Size" 1016, line 7
    int otherObject;          // combo box 1022: the chosen object's index, -1 for none; not stored
};

extern CommandOptions gCommandOptions;
