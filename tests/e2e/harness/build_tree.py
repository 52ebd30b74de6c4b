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


def program_from_arguments(parser, given, build_directory, program_name, option):
    """Absolute path of the program given as --`option`, else found in `build_directory`; stops
    the command line `parser` with a clear error when there is none or it cannot be run."""
    path = given
    if path is None and build_directory:
        path = find_in_build(build_directory, program_name)
    if path is None:
        parser.error(f"{program_name} not found: give --build or --{option}")
    if not os.access(path, os.X_OK):
        parser.error(f"not an executable program: {path}")
    return os.path.abspath(path)
