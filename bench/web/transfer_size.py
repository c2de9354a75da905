#!/usr/bin/env python3
"""What a phone downloads to start the web build: each file of build/web/ compressed with gzip
at level 9, as a static server that compresses would send it, and the total.

    transfer_size.py [WEB_DIR]
"""
import gzip
import os
import sys


def main():
    web_dir = sys.argv[1] if len(sys.argv) > 1 else "build/web"
    files = sorted(f for f in os.listdir(web_dir) if os.path.isfile(os.path.join(web_dir, f)))
    if "index.html" not in files:
        sys.exit(f"transfer_size: no page in {web_dir} (run make web first)")
    total_raw = total_gzip = 0
    print(f"{'file':<16}{'bytes':>12}{'gzip bytes':>12}")
    for name in files:
        with open(os.path.join(web_dir, name), "rb") as f:
            data = f.read()
        packed = len(gzip.compress(data, compresslevel=9, mtime=0))
        total_raw += len(data)
        total_gzip += packed
        print(f"{name:<16}{len(data):>12}{packed:>12}")
    print(f"{'total':<16}{total_raw:>12}{total_gzip:>12}")
    print(f"transfer_size_gzip_bytes {total_gzip}")


if __name__ == "__main__":
    main()
