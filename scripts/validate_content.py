#!/usr/bin/env python3
"""Checks content files (and reports) against the JSON Schemas that `venue --schema DIR` writes.

    validate_content.py SCHEMA_DIR FILE|DIR...        each file by its kind (a DIR: its *.json)
    validate_content.py SCHEMA_DIR --report FILE...   each file as a run's report

A file's kind is told as the loaders tell it: a scene ("scene" and "entities"), a variant of a
scene ("variantOf"), a template ("template") or an asset file ("assets"). The scene list
(build.json, "scenes") and the progression curve ("progression") have readers of their own and
are passed over. A file that names its "$schema" must name the schema of its kind.

Prints one line per fault, `FILE: PATH: what is wrong` (PATH is where in the file, "/" the file
itself), at most a few per file; exit 1 when a file does not validate, 2 on a usage error.
Needs python3-jsonschema (Debian's 4.10 or later).
"""

import json
import os
import sys

try:
    import jsonschema
except ImportError:  # pragma: no cover - the bootstrap's dev set installs it
    print("validate_content: python3-jsonschema is not installed", file=sys.stderr)
    sys.exit(2)

MAX_FAULTS_PER_FILE = 3
OTHER_KINDS = ("scenes", "progression")


def kind_of(doc):
    if not isinstance(doc, dict):
        return None
    if "variantOf" in doc:
        return "variant"
    if "scene" in doc:
        return "scene"
    if "template" in doc:
        return "template"
    if "assets" in doc:
        return "assets"
    if any(key in doc for key in OTHER_KINDS):
        return "other"
    return None


def load_schemas(schema_dir):
    validators = {}
    for kind in ("scene", "variant", "template", "assets", "report"):
        path = os.path.join(schema_dir, kind + ".schema.json")
        with open(path, encoding="utf-8") as f:
            schema = json.load(f)
        jsonschema.Draft7Validator.check_schema(schema)
        validators[kind] = jsonschema.Draft7Validator(schema)
    return validators


def where(error):
    return "/" + "/".join(str(p) for p in error.absolute_path)


def faults(validator, doc):
    errors = sorted(validator.iter_errors(doc), key=jsonschema.exceptions.relevance)
    found = []
    for error in errors:
        # An if/then over the component types reports the innermost cause, not "then failed".
        while error.context:
            error = min(error.context, key=jsonschema.exceptions.relevance)
        message = error.message
        if error.validator == "enum" and len(error.validator_value) > 8:
            message = f"{error.instance!r} is not a known name (the schema lists them)"
        found.append(f"{where(error)}: {message}")
    return found


def check(path, validators, as_report):
    try:
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
    except (OSError, ValueError) as e:
        return [f"/: cannot be read: {e}"]
    kind = "report" if as_report else kind_of(doc)
    if kind == "other":
        return []
    if kind is None:
        return ["/: not a scene, variant, template or asset file "
                "(expected a key scene, variantOf, template or assets)"]
    named = doc.get("$schema") if isinstance(doc, dict) and kind != "report" else None
    if isinstance(named, str) and os.path.basename(named) != kind + ".schema.json":
        return [f"/$schema: names {named}, but the file is a {kind} ({kind}.schema.json)"]
    return faults(validators[kind], doc)


def expand(paths):
    """Files as given; a directory stands for every *.json under it, in name order."""
    files = []
    for path in paths:
        if os.path.isdir(path):
            found = []
            for root, _, names in os.walk(path):
                found += [os.path.join(root, n) for n in names if n.endswith(".json")]
            files += sorted(found)
        else:
            files.append(path)
    return files


def main(argv):
    args = argv[1:]
    if len(args) < 2:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    schema_dir, files = args[0], args[1:]
    as_report = files[0] == "--report"
    if as_report:
        files = files[1:]
    try:
        validators = load_schemas(schema_dir)
    except (OSError, ValueError, jsonschema.SchemaError) as e:
        print(f"validate_content: {schema_dir}: {e}", file=sys.stderr)
        return 2
    failed = False
    for path in expand(files):
        found = check(path, validators, as_report)
        for line in found[:MAX_FAULTS_PER_FILE]:
            print(f"{path}: {line}")
        if len(found) > MAX_FAULTS_PER_FILE:
            print(f"{path}: ... and {len(found) - MAX_FAULTS_PER_FILE} more")
        failed = failed or bool(found)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
