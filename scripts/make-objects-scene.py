#!/usr/bin/env python3
"""Writes a scene of many small objects for timing the bundled host's
document model: each object a triangle, one step from its parent; "flat"
puts every object at the top level, "deep" makes each the child of the one
before. The last object is current, with its triangle selected."""
import argparse
import json


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--objects", type=int, default=10000, help="object count")
    parser.add_argument("--shape", choices=["flat", "deep"], default="flat", help="the hierarchy")
    parser.add_argument("--out", required=True, help="scene file to write")
    args = parser.parse_args()
    if args.objects < 1:
        parser.error("--objects needs at least 1")
    objects = []
    for i in range(args.objects):
        objects.append({"name": "o%d" % i, "depth": i if args.shape == "deep" else 0,
                        "translation": [0.5, 1, 0], "rotation": [1, 2, 3],
                        "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "faces": [[0, 1, 2]]})
    objects[-1]["select"] = {"faces": [0]}
    with open(args.out, "w", encoding="utf-8") as out:
        json.dump({"current": args.objects - 1, "objects": objects}, out)


if __name__ == "__main__":
    main()
