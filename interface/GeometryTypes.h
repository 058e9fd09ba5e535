// The value types shared with the host. Their layout is the host's: plain
// 32-bit floats, no padding, no other members.
#pragma once

// Position, direction, normal, scaling or translation: x, y, z in this order.
struct Point3 {
    float x;
    float y;
    float z;
};

// Rotation in degrees, in the host's order: yaw about Y, pitch about X,
// roll about Z.
struct EulerAngles {
    float yaw;
    float pitch;
    float roll;
};

// Row-major 4x4 matrix: element (row r, column c) at m[4 * r + c]. Points are
// row vectors multiplied from the left; translation in m[12..14]; A*B
// applies A first.
struct Matrix4 {
    float m[16];
};
