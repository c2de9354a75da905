#!/usr/bin/env python3
"""What a phone downloads for the web build: each file of build/web/ (its pictures too) compressed
with gzip at level 9, as scripts/web_serve.py sends it, and the total.

    transfer_size.py [WEB_DIR]
"""
import gzip
import os
import sys


def main():
    web_dir = sys.argv[1] if len(sys.argv) > 1 else "build/web"
    files = sorted(os.path.relpath(os.path.join(top, f), web_dir)
                   for top, _, names in os.walk(web_dir) for f in names)
    if "index.html" not in files:
        sys.exit(f"transfer_size: no page in {web_dir} (run make web first)")
    total_raw = total_gzip = 0
    print(f"{'file':<24}{'bytes':>12}{'gzip bytes':>12}")
    for name in files:
        with open(os.path.join(web_dir, name), "rb") as f:
            data = f.read()
        # Pictures are compressed already and go as they are.
        packed = len(data) if name.endswith(".png") else len(gzip.compress(data, compresslevel=9, mtime=0))
        total_raw += len(data)
        total_gzip += packed
        print(f"{name:<24}{len(data):>12}{packed:>12}")
    print(f"{'total':<24}{total_raw:>12}{total_gzip:>12}")
    print(f"transfer_size_gzip_bytes {total_gzip}")


if __name__ == "__main__":
    main()
