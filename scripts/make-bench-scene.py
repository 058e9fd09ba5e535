#!/usr/bin/env python3
"""Writes a scene for timing whole menu runs in the bundled host: one object,
a gently waved grid of quads with the requested number of vertices, turned
and shifted, with its first quad selected (a face for the Dialog and Simple
commands, a centre of gravity for the Center command), or the one in the
middle with --middle. Each quad is wound so that its normal points down
(-Y), or up with --up. With --obj, the same mesh as a Wavefront OBJ file:
the same numbers, each quad in OBJ's counter-clockwise winding so that it
reads as the scene's, one o statement, no frame and no selection, which the
command line gives (--select faces:0)."""
import argparse
import math


def grid_width(vertex_count):
    """The largest divisor of vertex_count not above its square root."""
    width = max(1, int(math.isqrt(vertex_count)))
    while width > 1 and vertex_count % width:
        width -= 1
    return width


def grid_points(width, depth):
    """Each row of the grid's points as (x, y, z) texts, in the scene's order."""
    for row in range(depth):
        z = 0.01 * row
        yield [("%.6g" % (0.01 * c), "%.6g" % (0.1 * math.sin(0.01 * c + z)), "%.6g" % z) for c in range(width)]


def grid_quads(width, depth, up=False):
    """Each row of the grid's quads as vertex indices from 0, wound for a normal down (or up)."""
    for row in range(depth - 1):
        if up:
            yield [(k, k + 1, k + width + 1, k + width) for k in range(row * width, row * width + width - 1)]
        else:
            yield [(k, k + width, k + width + 1, k + 1) for k in range(row * width, row * width + width - 1)]


def write_obj(path, vertex_count):
    width = grid_width(vertex_count)
    depth = vertex_count // width
    with open(path, "w", encoding="utf-8") as out:
        out.write("o Grid\n")
        for points in grid_points(width, depth):
            out.write("".join("v %s %s %s\n" % point for point in points))
        for quads in grid_quads(width, depth):
            # The first point, then the others from the last back, as the host turns them on reading.
            out.write("".join("f %d %d %d %d\n" % tuple(quad[i] + 1 for i in (0, 3, 2, 1)) for quad in quads))


def write_scene(path, vertex_count, middle=False, up=False):
    width = grid_width(vertex_count)
    depth = vertex_count // width
    with open(path, "w", encoding="utf-8") as out:
        out.write('{"current": 0, "objects": [\n  {"name": "Grid", "depth": 0, "scaling": [1, 1, 1], '
                  '"rotation": [30, 20, 10], "translation": [1, 2, 3],\n   "vertices": [')
        out.write(",\n".join(",".join("[%s,%s,%s]" % point for point in points)
                               for points in grid_points(width, depth)))
        out.write('],\n   "faces": [')
        out.write(",\n".join(",".join("[%d,%d,%d,%d]" % quad for quad in quads)
                              for quads in grid_quads(width, depth, up)))
        selected = (depth // 2) * (width - 1) + width // 2 if middle else 0
        out.write('],\n   "select": {"faces": [%d]}}\n]}\n' % selected)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--vertices", type=int, default=1000000, help="vertex count of the grid")
    parser.add_argument("--out", required=True, help="scene file to write")
    parser.add_argument("--obj", action="store_true", help="write the mesh as a Wavefront OBJ file instead")
    parser.add_argument("--middle", action="store_true", help="select the quad in the middle, not the first")
    parser.add_argument("--up", action="store_true", help="wind the quads so that their normals point up")
    args = parser.parse_args()
    if args.vertices < 4:
        parser.error("--vertices needs at least 4 for one quad")
    if args.obj:
        write_obj(args.out, args.vertices)
    else:
        write_scene(args.out, args.vertices, args.middle, args.up)


if __name__ == "__main__":
    main()
