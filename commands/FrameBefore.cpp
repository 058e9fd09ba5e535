/*
 * Takes one snapshot of the current object's global frame, so that the mode steps and the shape
 * transform still have the old values once a new frame is planned or written.
 */
#include "commands/FrameBefore.h"

#include "geometry/LocalFrame.h"

FrameBefore gFrameBefore;
int gDepthBefore;
Matrix4 gInverseBefore;

void CaptureFrameBefore(DocumentHandle doc) {
    gFrameBefore.index = gHostApi.MQDoc_GetCurrentObjectIndex(doc);
    gFrameBefore.object = gHostApi.MQDoc_GetObject(doc, gFrameBefore.index);
    gFrameBefore.matrix = GlobalMatrix(doc, gFrameBefore.object);
    gFrameBefore.scaling = MatrixScaling(gFrameBefore.matrix);
    gFrameBefore.rotation = MatrixRotation(gFrameBefore.matrix);
    gFrameBefore.translation = MatrixTranslation(gFrameBefore.matrix);
}
