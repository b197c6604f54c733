import os
import sys

# The tests run against the built module: $KRELO_BUILD_DIR, or build/.
_root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.environ.get("KRELO_BUILD_DIR", os.path.join(_root, "build")))
