// Identifiers of the plug-in's resources, shared by the resource scripts and
// the code. Plain defines only: the resource compiler reads this file too.
#pragma once

#define IDD_OPTIONS 101  // the options dialog template

#define IDC_RADIO_ANOTHER_LOCAL     1001  // radio "Another Local"
#define IDC_RADIO_CENTER_OF_GRAVITY 1002  // radio "Center of Gravity"
#define IDC_RADIO_FACE              1003  // radio "Face"
#define IDC_RADIO_MIRROR            1006  // radio "Mirror"
#define IDC_CHECK_TRANSFORM         1010  // check box "Transform"
#define IDC_CHECK_MIRROR_X          1011  // check box "X"
#define IDC_CHECK_MIRROR_Y          1012  // check box "Y"
#define IDC_CHECK_MIRROR_Z          1013  // check box "Z"
#define IDC_CHECK_MOVE              1014  // check box "Move"
#define IDC_CHECK_ROTATE            1015  // check box "Rotate"
#define IDC_CHECK_SIZE              1016  // check box "Size"
#define IDC_RADIO_LINE              1021  // radio "Line"
#define IDC_COMBO_OBJECTS           1022  // combo box of object names
#define IDC_FRAME                   -1    // the two group boxes
