"""What a layout generator does with its layouts: writes each as indented JSON (NAME.ccbi under its
folder); with --check, only says which committed files are no longer what it writes; with --frames, lists
the atlas frames its layouts name.

    layout_output.main(layouts, out, frames, script) -> exit status
"""
import json
import os
import sys


def render(doc):
    return json.dumps(doc, ensure_ascii=False, indent=1) + "\n"


def main(layouts, out, frames, script):
    """layouts: name -> function making the document; frames: the set the makers fill as they run."""
    args = sys.argv[1:]
    outputs = {os.path.join(out, name + ".ccbi"): render(make()).encode("utf-8")
               for name, make in sorted(layouts.items())}
    if "--frames" in args:
        print("\n".join(sorted(frames)))
        return 0
    if "--check" in args:
        stale = [path for path, data in outputs.items()
                 if not os.path.exists(path) or open(path, "rb").read() != data]
        if stale:
            sys.exit("out of date (run tools/%s): " % script + ", ".join(stale))
        return 0
    os.makedirs(out, exist_ok=True)
    for path, data in outputs.items():
        with open(path, "wb") as f:
            f.write(data)
    return 0
