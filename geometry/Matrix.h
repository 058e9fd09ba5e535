// Matrix4 routines, in the host's layout: row-major, row vectors multiplied
// from the left, translation in elements 12..14.
#pragma once

#include "interface/GeometryTypes.h"

Matrix4 Identity();                                    // the identity matrix
Matrix4 Multiply(const Matrix4& a, const Matrix4& b);  // a*b (a applied first); safe over either operand
Point3 TransformPoint(Point3 p, const Matrix4& m);     // (x, y, z, 1)*m, first three components; column 3 unread
float Determinant3(const Matrix4& m);                  // determinant of the upper-left 3x3 block
Matrix4 Inverse3(const Matrix4& m);                    // inverse of the 3x3 block, zero translation
