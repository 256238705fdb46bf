#!/usr/bin/python
# -*- coding: utf-8 -*-
# Copyright: 2026 dtuconf developers
# No licence has been chosen yet; the copyright holders reserve all rights (see COPYING).

from __future__ import (absolute_import, division, print_function)
__metaclass__ = type

DOCUMENTATION = r"""
---
module: dtu_apply
short_description: Bring a DTU's parameters to the values of a definition file
description:
  - Reads the unit over its TCP maintenance port or a serial port, compares it with the values
    of a definition file (a file saved by dtuconf or C(dtuctl save)), writes only the rows that
    differ and reads them back.
  - "Runs C(dtuctl --json apply) on the host the task runs on, so use C(connection: local) or
    C(delegate_to) the machine that reaches the units."
  - A unit that already holds the file's values is left alone and reported unchanged.
version_added: "1.0.0"
options:
  file:
    description: Definition file with the wanted values; its extended file is loaded with it.
    type: path
    required: true
  table:
    description:
      - The table to bring in line.
      - C(ext) needs a serial link; the TCP link cannot switch the unit's channel.
    type: str
    choices: [main, ext]
    default: main
  skip:
    description: Ids never written (the unit's own number, fields bound to its IMEI).
    type: list
    elements: str
    default: []
  backup:
    description:
      - Save the unit's values to a file before anything is written.
      - The main table is saved as a definition file (C(dtuctl save)), which this module can
        apply again to restore it; the extended table as the JSON of C(dtuctl read).
      - Not in check mode, which writes nothing anywhere.
    type: bool
    default: false
  backup_options:
    description: Where I(backup) saves to.
    type: dict
    suboptions:
      dir_path:
        description: Folder of the backup, made when missing; a C(backup) folder beside I(file) when left out.
        type: path
      filename:
        description: File name of the backup; C(UNIT_YYYY-MM-DD@HH:MM:SS.txt) when left out.
        type: str
attributes:
  check_mode:
    support: full
    description: Reads the unit and reports the rows it would write; nothing is written.
  diff_mode:
    support: full
    description: Shows each differing row's value on the unit and in the file.
extends_documentation_fragment:
  - dtuconf.dtu.link
notes:
  - Failures carry dtuctl's result text as the message and its stable outcome word as C(code),
    the same in every language, for a play to branch on.
author:
  - dtuconf developers (@dtuconf)
"""

EXAMPLES = r"""
- name: Apply the master file, keeping each unit's own id, after a backup
  dtuconf.dtu.dtu_apply:
    file: /srv/dtu/master.txt
    script: /srv/dtu/script.js
    tcp: "{{ dtu_address }}"
    password: "{{ dtu_password }}"
    skip: ["0030"]
    backup: true
    backup_options:
      dir_path: /srv/dtu/backup

- name: The extended table of a unit on a serial fixture
  dtuconf.dtu.dtu_apply:
    file: master.txt
    serial: /dev/ttyUSB0
    table: ext
  delegate_to: localhost
"""

RETURN = r"""
changed_ids:
  description: Ids written (in check mode, the ids that would be written).
  returned: always
  type: list
  elements: str
  sample: ["0041", "0042"]
differences:
  description: The rows that differed before the run, with the unit's and the file's value.
  returned: always
  type: list
  elements: dict
  sample: [{"id": "0042", "name": "Data centre port", "device": "HEX:1F90 (8080)", "file": "HEX:1F91 (8081)"}]
backup_path:
  description: The file the unit's values were saved to.
  returned: when backup is true and not in check mode
  type: str
  sample: /srv/dtu/backup/10.8.0.17_8888_2026-12-13@20:15:02.txt
result:
  description: dtuctl's result text.
  returned: always
  type: str
code:
  description: dtuctl's stable outcome word (ok, no-reply, refused, link, usage, file, ...).
  returned: always
  type: str
rc:
  description: dtuctl's exit status.
  returned: when dtuctl ran
  type: int
"""

import io
import json
import os
import time

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.dtuconf.dtu.plugins.module_utils.dtuctl import (
    LINK_ARGUMENTS, base_command, check_link, run_dtuctl)


def apply_command(base, params, check_mode):
    """The dtuctl apply invocation for the task's parameters."""
    cmd = base + ["--table", params["table"], "apply", params["file"]]
    if params["skip"]:
        cmd += ["--skip", ",".join(params["skip"])]
    if check_mode:
        cmd.append("--check")
    return cmd


def diff_of(differences, changed_ids):
    """Ansible's before/after texts: one line per row that is (or would be) written."""
    rows = [d for d in differences if d.get("id") in changed_ids]
    before = "".join("%s %s: %s\n" % (d["id"], d["name"], d.get("device") or "") for d in rows)
    after = "".join("%s %s: %s\n" % (d["id"], d["name"], d.get("file") or "") for d in rows)
    return {"before": before, "after": after, "before_header": "unit", "after_header": "file"}


def backup_path(params, now):
    """Where the backup goes: the options' folder and name, else beside the definition file."""
    options = params.get("backup_options") or {}
    folder = options.get("dir_path") or os.path.join(os.path.dirname(os.path.abspath(params["file"])), "backup")
    unit = (params.get("tcp") or "").strip() or os.path.basename((params.get("serial") or "").strip())
    stamp = time.strftime("%Y-%m-%d@%H:%M:%S", now)
    name = options.get("filename") or "%s_%s.txt" % (unit.replace(":", "_").replace("/", "_"), stamp)
    return os.path.join(folder, name)


def take_backup(module, base):
    """Saves the unit's values of the task's table to the backup file; its path."""
    params = module.params
    path = backup_path(params, time.localtime())
    folder = os.path.dirname(path)
    try:
        if not os.path.isdir(folder):
            os.makedirs(folder)
    except OSError as e:
        module.fail_json(msg="the backup folder %s cannot be made: %s" % (folder, e), code="file")
    if params["table"] == "main":
        answer, rc, err = run_dtuctl(module, base + ["--defs", params["file"], "save", path])
    else:
        answer, rc, err = run_dtuctl(module, base + ["--defs", params["file"], "--table", "ext", "read"])
    if not answer.get("ok", False):
        module.fail_json(msg="backup failed, nothing was written: %s" % answer.get("result", ""),
                         code=answer.get("code", ""), rc=rc, stderr=err)
    if params["table"] == "ext":
        try:
            with io.open(path, "w", encoding="utf-8") as f:
                json.dump(answer.get("params", []), f, ensure_ascii=False, indent=1)
        except (IOError, OSError) as e:
            module.fail_json(msg="the backup %s cannot be written: %s" % (path, e), code="output-failed")
    return path


def main():
    """Backs the unit up when asked, then applies the file (or, in check mode, compares)."""
    argument_spec = dict(LINK_ARGUMENTS)
    argument_spec.update(
        file=dict(type="path", required=True),
        table=dict(type="str", choices=["main", "ext"], default="main"),
        skip=dict(type="list", elements="str", default=[]),
        backup=dict(type="bool", default=False),
        backup_options=dict(type="dict", options=dict(
            dir_path=dict(type="path"),
            filename=dict(type="str"),
        )),
    )
    module = AnsibleModule(argument_spec=argument_spec, supports_check_mode=True)
    check_link(module)
    if module.params["table"] == "ext" and (module.params.get("tcp") or "").strip():
        module.fail_json(msg="table ext needs a serial link: the TCP link cannot switch the unit's channel",
                         code="usage")

    base = base_command(module)
    result = dict(changed=False)
    if module.params["backup"] and not module.check_mode:
        result["backup_path"] = take_backup(module, base)

    answer, rc, err = run_dtuctl(module, apply_command(base, module.params, module.check_mode))
    changed_ids = [str(i) for i in answer.get("changed", [])]
    differences = answer.get("differences", [])
    result.update(
        changed=bool(changed_ids),
        changed_ids=changed_ids,
        differences=differences,
        result=answer.get("result", ""),
        code=answer.get("code", ""),
        rc=rc,
    )
    if module._diff and changed_ids:
        result["diff"] = diff_of(differences, changed_ids)
    if not answer.get("ok", False):
        module.fail_json(msg=answer.get("result") or "dtuctl failed (exit %d)" % rc, stderr=err, **result)
    module.exit_json(**result)


if __name__ == "__main__":
    main()
