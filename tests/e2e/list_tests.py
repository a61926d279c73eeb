# SPDX-License-Identifier: MIT
"""Prints the id of every test in a test module, one a line, for CTest to register."""
import sys
import unittest


def test_ids(suite):
    for item in suite:
        if isinstance(item, unittest.TestSuite):
            yield from test_ids(item)
        else:
            yield item.id()


if __name__ == "__main__":
    suite = unittest.defaultTestLoader.loadTestsFromName(sys.argv[1])
    for test_id in test_ids(suite):
        print(test_id)
