"""Finding the programs a build produced."""

import os


def find_in_build(build_directory, program_name):
    """Path of the executable `program_name` anywhere in the build tree, or None."""
    for directory, subdirectories, names in os.walk(build_directory):
        subdirectories[:] = [name for name in subdirectories if name != "CMakeFiles"]
        if program_name in names:
            path = os.path.join(directory, program_name)
            if os.access(path, os.X_OK):
                return path
    return None
