# -*- coding: utf-8 -*-
# Copyright: 2026 dtuconf developers
# No licence has been chosen yet; the copyright holders reserve all rights (see COPYING).

from __future__ import (absolute_import, division, print_function)
__metaclass__ = type


class ModuleDocFragment(object):  # pylint: disable=useless-object-inheritance,too-few-public-methods
    """The options of the link to a unit and of dtuctl that every module of this collection takes
    (module_utils/dtuctl.py LINK_ARGUMENTS)."""

    DOCUMENTATION = r"""
options:
  tcp:
    description:
      - The unit's TCP maintenance address, C(HOST) or C(HOST:PORT) (port 8888 when left out); IPv6 as C([::1]:8888).
      - Exactly one of I(tcp) and I(serial) is given, and it is not empty.
    type: str
  password:
    description:
      - Password sent first on the TCP connection; dtuctl's C(DTUCTL_PASSWORD) or its default when left out.
      - It reaches dtuctl through the environment, never on its command line.
    type: str
  serial:
    description: Serial device of the unit, e.g. C(/dev/ttyUSB0).
    type: str
  baud:
    description: Serial rate; the definition file's when left out.
    type: str
  format:
    description: Serial frame format such as C(8N1); the definition file's when left out.
    type: str
  script:
    description: The script.js that belongs to the definition file; dtuctl's search order when left out.
    type: path
  fast:
    description: End a reply as soon as it forms one whole frame (dtuctl --fast).
    type: bool
    default: false
  lang:
    description:
      - Language of the result texts. The returned C(code) is the same in both.
      - "When left out, C(zh) if the locale the module runs in (the controller's, with
        C(connection: local)) names Chinese first, else C(en)."
    type: str
    choices: [en, zh]
  dtuctl:
    description: The dtuctl program to run.
    type: path
    default: dtuctl
"""
