// The survey of what is selected in the whole document.
#pragma once

#include "interface/GeometryTypes.h"
#include "interface/HostApi.h"

// What the latest survey found. Cleared and refilled by SurveySelection;
// read by the commands and the options dialog.
struct SelectionSurvey {
    int objectCount;    // MQDoc_GetObjectCount at the survey
    int faceCount;      // selected faces met
    int lineCount;      // selected lines taken as samples (only while faceCount was 0)
    int vertexCount;    // tally of selected vertices, as the scan increments it
    int pointCount;     // points added into pointSum: the kind of selection
    Point3 pointSum;    // sum of the counted points
    Point3 centroid;    // pointSum / pointCount, per component; (0, 0, 0) for none
    Point3 samples[4];  // P0..P3; past a short face's points, its last point
};

extern SelectionSurvey gSelectionSurvey;

// The most points of a face the survey reads, the size of its fixed point
// buffer; a face the host reports with more is not surveyed.
const int kMaxFacePoints = 1 << 20;

Point3 SurveySelection(DocumentHandle doc);  // refills gSelectionSurvey; returns its centroid
